// ROI sets in .roi files: the text written and read back, every line checked as typing checks
// it, a file with one bad line taken not at all, and "Load ROIs..." on the form.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "main_form/main_form.h"
#include "roi/roi_set_file.h"
#include "support/fake_host.h"
#include "support/recording_transport.h"

namespace ztmca {
namespace {

using testing::FakeHost;
using testing::RecordingTransport;

TEST(RoiSetFile, EachBadLineIsNamedAndNothingIsTaken) {
    struct Case {
        const char* Line;
        const char* Why;  // part of the reason
    };
    // Each case is one bad line appended to a valid set, and every one must fail the whole decode.
    const Case cases[] = {
        {"ROJ 1 100 200 on #FF0000 Fe", "must start with \"ROI\""},
        {"ROI 16 100 200 on #FF0000 Fe", "not 0 to 15"},
        {"ROI -1 100 200 on #FF0000 Fe", "not 0 to 15"},
        {"ROI 1 1O0 200 on #FF0000 Fe", "low channel \"1O0\""},
        {"ROI 1 100 2.5 on #FF0000 Fe", "high channel \"2.5\""},
        {"ROI 1 300 200 on #FF0000 Fe", "above high channel"},
        {"ROI 1 100 1025 on #FF0000 Fe", "outside the 1024 channels"},
        {"ROI 1 100 200 yes #FF0000 Fe", "neither on nor off"},
        {"ROI 1 100 200 on FF0000 Fe", "#RRGGBB"},
        {"ROI 1 100 200 on #FF00G0 Fe", "#RRGGBB"},
        {"ROI 1 100 200 on", "#RRGGBB"},
        {"ROI 1 100 200 on #FF0000 F\xe9", "not UTF-8"},
        {"ROI 2 10 20 off #000000 twice", "named twice"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("# a set\n\nROI 2 1 5 on #00FF00 Cu\n") + c.Line + "\n";
        std::vector<RoiSetLine> lines;
        int bad = 0;
        std::string why;
        // 1024 is the number of channels in use that each window is checked against.
        EXPECT_FALSE(DecodeRoiSet(text, 1024, lines, bad, why)) << c.Line;
        EXPECT_EQ(bad, 4) << c.Line;
        EXPECT_NE(why.find(c.Why), std::string::npos) << c.Line << ": " << why;
        // The good ROI 2 line is not kept either: a failed decode leaves lines empty.
        EXPECT_TRUE(lines.empty());
    }
}

TEST(RoiSetFile, LinesWithBlanksCommentsWindowsEndsAndNamesWithSpaces) {
    // CRLF and LF endings, whitespace-only and indented comment lines, a leading tab, runs of
    // spaces, lower-case hex, and a last line with neither newline nor name are all accepted.
    const std::string text = "# ROI set\r\n   \r\n\tROI  0   0 1024 off   #0000ff  Fe K alpha \r\n  # ROI 1\nROI 15 7 7 on #FFFFFF";
    std::vector<RoiSetLine> lines;
    int bad = 0;
    std::string why;
    ASSERT_TRUE(DecodeRoiSet(text, 1024, lines, bad, why)) << why;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Number, 0);
    EXPECT_EQ(lines[0].High, 1024) << "the window's high end may stand on the memory's end";
    EXPECT_FALSE(lines[0].On);
    EXPECT_EQ(lines[0].Color, 0xFF0000u) << "#RRGGBB becomes 0x00BBGGRR";
    // The name keeps its inner and trailing spaces up to the line ending.
    EXPECT_EQ(lines[0].Name, "Fe K alpha ");
    EXPECT_EQ(lines[1].Number, 15);
    EXPECT_EQ(lines[1].Name, "");
}

class RoiSetFiles : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<MainForm>(host, t);
        form->State().Acq.DeviceOpened = 1;
        form->Link().HandleSlots[0] = 1;
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Unlike the ROI form test's helper, this one never unchecks a checked box. It calls
    // ROIOnCheckClick directly, so the handler runs again without toggling the ROI off.
    void SwitchOn(int roi, const char* low, const char* high, const char* element, int colourItem) {
        form->SelectItem("ROINoSelect", roi);
        form->SelectItem("ROIColor", colourItem);
        form->EnterText("EditROILow", low);
        form->EnterText("EditROIHigh", high);
        form->EnterText("Element", element);
        if (!(*form)["ROIOnCheck"].Checked) form->Click("ROIOnCheck");
        else form->Roi.ROIOnCheckClick();
    }
    // Binary mode writes the text byte for byte, so line endings reach the file unchanged.
    void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    FakeHost host;
    RecordingTransport t;
    std::unique_ptr<MainForm> form;
    // A directory named by process id keeps concurrent runs apart; TearDown removes it.
    std::string dir = (std::filesystem::temp_directory_path() / ("roi-sets-" + std::to_string(::getpid()))).string();
};

TEST_F(RoiSetFiles, RoundTripThroughTheFileRestoresTheTableAndTellsTheInstrumentRoi1) {
    SwitchOn(1, "100", "200", "Fe-Ka", 9);
    SwitchOn(4, "300", "340", "Cu", 10);
    // An empty name with colour item 12 checks that blank names survive the file.
    SwitchOn(7, "0", "10", "", 12);
    form->Click("ROIOnCheck");  // ROI # 7 off again, still defined
    const RoiTable saved = form->Rois();
    // The path the fake host hands to the save dialog.
    host.paths = {dir + "/set.roi"};
    form->Click("SaveRois1");
    EXPECT_EQ(host.fileDialogs.back().DefaultExt, "roi");

    // The table is cleared and ROI # 4 shown before loading, so the values must come from the file
    // and the page must refresh afterwards.
    form->Rois() = RoiTable{};
    form->SelectItem("ROINoSelect", 4);
    t.writes.clear();
    host.paths = {dir + "/set.roi"};
    form->Click("LoadRois1");
    for (int i = 0; i < kRoiCount; ++i) {
        const RoiEntry& a = saved.Entries[static_cast<std::size_t>(i)];
        const RoiEntry& b = form->Rois().Entries[static_cast<std::size_t>(i)];
        EXPECT_EQ(b.Defined, a.Defined) << i;
        EXPECT_EQ(b.On, a.On) << i;
        EXPECT_EQ(b.RoiLch, a.RoiLch) << i;
        EXPECT_EQ(b.RoiHch, a.RoiHch) << i;
        EXPECT_EQ(b.Color, a.Color) << i;
        EXPECT_EQ(ElementText(b), ElementText(a)) << i;
    }
    // Loading sends only ROI # 1's window, though three ROIs come back.
    EXPECT_EQ(t.writes, std::vector<std::string>{"$@R1,0100,0200;"});
    // The ROI page shows the listed ROI as loaded.
    EXPECT_EQ((*form)["EditROILow"].Text, "300");
    EXPECT_EQ((*form)["Element"].Text, "Cu");
    EXPECT_TRUE((*form)["ROIOnCheck"].Checked);
}

TEST_F(RoiSetFiles, OneBadLineChangesNothingAndNamesTheLine) {
    SwitchOn(3, "10", "20", "Ti", 9);
    const RoiTable before = form->Rois();
    Write(dir + "/bad.roi", "ROI 1 100 200 on #FF0000 Fe\nROI 2 300 200 on #00FF00 Cu\n");
    t.writes.clear();
    host.paths = {dir + "/bad.roi"};
    form->Click("LoadRois1");
    EXPECT_EQ((*form)["Edit1"].Text, "Error ! ROI File");
    EXPECT_NE(form->Why().find("bad.roi: line 2: low channel 300 is above high channel 200"), std::string::npos)
        << form->Why();
    for (int i = 0; i < kRoiCount; ++i) {
        EXPECT_EQ(form->Rois().Entries[static_cast<std::size_t>(i)].Defined, before.Entries[static_cast<std::size_t>(i)].Defined);
        EXPECT_EQ(form->Rois().Entries[static_cast<std::size_t>(i)].RoiLch, before.Entries[static_cast<std::size_t>(i)].RoiLch);
    }
    EXPECT_TRUE(t.writes.empty());

    // Not a regular file, or far too large for a set: refused before reading.
    host.paths = {dir};
    form->Click("LoadRois1");
    EXPECT_EQ((*form)["Edit1"].Text, "Error ! ROI File");
    // 100000 '#' characters would decode as comments alone, so the refusal comes from the size
    // before any parsing.
    Write(dir + "/large.roi", std::string(100000, '#'));
    host.paths = {dir + "/large.roi"};
    form->Click("LoadRois1");
    EXPECT_NE(form->Why().find("too large"), std::string::npos);
}

}  // namespace
}  // namespace ztmca
