/*
 * Drives the main form's ROI page as a user would: it selects list items, types into edit boxes
 * and clicks, against a fake host and a transport that records each command written. The fixture
 * builds a form with the device marked open, so switching a ROI on can send its window. The tests
 * then read back the stored ROI table, the edit box texts and the Edit1 message. A derived fixture
 * runs the redraw's ROI step directly on a fixed plot, so the sums, the shaded pixels and each
 * drawn text with its position can be checked exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "main_form/main_form.h"
#include "support/fake_host.h"
#include "support/recording_transport.h"

namespace ztmca {
namespace {

using testing::FakeHost;
using testing::RecordingTransport;

class RoiForm : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<MainForm>(host, t);
        // With DeviceOpened cleared, switching a valid ROI on writes no command, as the first test
        // shows.
        form->State().Acq.DeviceOpened = 1;
        form->Link().HandleSlots[0] = 1;
    }

    // Standard colour box items: 9 red, 10 lime, 12 blue (the start selection).
    void SwitchOn(int roi, const char* low, const char* high, const char* element = "Fe-Ka", int colourItem = 12) {
        // Fills the page in a user's order, ROI number first, because selecting a ROI reloads
        // every box from the table and would overwrite anything typed before it.
        form->SelectItem("ROINoSelect", roi);
        form->SelectItem("ROIColor", colourItem);
        form->EnterText("EditROILow", low);
        form->EnterText("EditROIHigh", high);
        form->EnterText("Element", element);
        // The check box toggles on each click, so a checked box is unchecked first; the final
        // click then always switches the ROI on and runs the window's checks.
        if ((*form)["ROIOnCheck"].Checked) form->Click("ROIOnCheck");
        form->Click("ROIOnCheck");
    }

    // Edit1 holds the error text a refused entry leaves, and stays empty when every step passed.
    std::string Edit1() { return (*form)["Edit1"].Text; }

    FakeHost host;
    RecordingTransport t;
    std::unique_ptr<MainForm> form;
};

TEST_F(RoiForm, SwitchingOnStoresTheWindowAndSendsOnlyRoiOne) {
    // Colour item 9 is stored as 0x0000FF, red in the 0x00BBGGRR order that the .roi file test
    // also shows.
    SwitchOn(1, "100", "200", "Fe-Ka", 9);
    const RoiEntry& roi = form->Rois().Entries[1];
    EXPECT_EQ(roi.RoiLch, 100);
    EXPECT_EQ(roi.RoiHch, 200);
    EXPECT_EQ(ElementText(roi), "Fe-Ka");
    EXPECT_EQ(roi.Color, 0x0000FF);
    EXPECT_EQ(roi.Defined, 1);
    EXPECT_EQ(roi.On, 1);
    EXPECT_EQ(form->Rois().SelectedRoi, 1);
    EXPECT_EQ(roi.GrossSum, 14950);  // the full redraw integrated the ramp's channels 100..199
    // Only ROI # 1's window goes to the instrument, with low and high channels as four digits.
    EXPECT_EQ(t.writes, std::vector<std::string>{"$@R1,0100,0200;"});

    t.writes.clear();
    // ROI # 2 is stored but writes nothing, because only ROI # 1 has a command.
    SwitchOn(2, "100", "200");
    SwitchOn(1, "100", "10000");  // past the memory: refused, nothing sent
    EXPECT_TRUE(t.writes.empty());
    // The refused high channel leaves the earlier 200 in place.
    EXPECT_EQ(form->Rois().Entries[1].RoiHch, 200);

    // With the device closed, the same valid window writes nothing either.
    form->State().Acq.DeviceOpened = 0;
    SwitchOn(1, "100", "200");
    EXPECT_TRUE(t.writes.empty());

    // One more click unchecks the box: the ROI goes off but keeps its definition.
    form->Click("ROIOnCheck");
    EXPECT_EQ(form->Rois().Entries[1].On, 0);
    EXPECT_EQ(form->Rois().Entries[1].Defined, 1);
}

TEST_F(RoiForm, FailedConversionsStoreNothingMore) {
    // The edit boxes still show their start texts.
    form->Click("ROIOnCheck");
    // The start texts are not numbers, so the low channel fails first and ROI # 0 is neither
    // defined nor switched on.
    EXPECT_EQ(Edit1(), "Error ! ROI LowCh");
    EXPECT_EQ(form->Rois().Entries[0].Defined, 0);
    EXPECT_EQ(form->Rois().Entries[0].On, 0);

    form->Click("ROIOnCheck");
    form->EnterText("EditROILow", "50");
    form->Click("ROIOnCheck");
    EXPECT_EQ(Edit1(), "Error ! ROI HighCh");
    EXPECT_EQ(form->Rois().Entries[0].RoiLch, 50);  // the low channel stays
    EXPECT_EQ(form->Rois().Entries[0].On, 0);

    // Typing alone runs the conversion: a trailing letter fails the low channel without any click.
    form->EnterText("EditROILow", "5x");
    EXPECT_EQ(Edit1(), "Error ! ROI LowCh");
    // Eleven digits are too large to convert to a channel, so the high channel fails.
    form->EnterText("EditROIHigh", "99999999999");
    EXPECT_EQ(Edit1(), "Error ! ROI HighCh");
}

TEST_F(RoiForm, ElementTextIsCutToSevenCharacters) {
    SwitchOn(3, "1", "2", "Element");
    EXPECT_EQ(ElementText(form->Rois().Entries[3]), "Element");
    SwitchOn(3, "1", "2", "Molybdenum-Ka");
    // A thirteen-character name keeps its first seven characters, and ElementName[7] holds the
    // terminating zero.
    EXPECT_EQ(ElementText(form->Rois().Entries[3]), "Molybde");
    EXPECT_EQ(form->Rois().Entries[3].ElementName[7], '\0');
}

TEST_F(RoiForm, SelectingShowsADefinedRoiAndClearsAnUndefinedOne) {
    // Colour item 10 is lime, which reads back as colours::kGreen when ROI # 4 is selected again.
    SwitchOn(4, "300", "340", "Cu", 10);
    ASSERT_TRUE((*form)["ROIOnCheck"].Checked);
    form->SelectItem("ROINoSelect", 5);  // never defined
    EXPECT_FALSE((*form)["ROIOnCheck"].Checked);
    // An undefined ROI resets the boxes to 0, 0 and an empty name, and resets the colour to the
    // blue start selection.
    EXPECT_EQ((*form)["EditROILow"].Text, "0");
    EXPECT_EQ((*form)["EditROIHigh"].Text, "0");
    EXPECT_EQ((*form)["Element"].Text, "");
    EXPECT_EQ((*form)["ROIColor"].Color, colours::kBlue);
    // Showing an undefined ROI leaves SelectedRoi at 4.
    EXPECT_EQ(form->Rois().SelectedRoi, 4);
    EXPECT_EQ(form->Rois().Entries[4].On, 1);  // clearing the box switched ROI # 5 off, not # 4

    form->SelectItem("ROINoSelect", 4);
    EXPECT_EQ((*form)["EditROILow"].Text, "300");
    EXPECT_EQ((*form)["EditROIHigh"].Text, "340");
    EXPECT_EQ((*form)["Element"].Text, "Cu");
    EXPECT_EQ((*form)["ROIColor"].Color, colours::kGreen);
    EXPECT_EQ(form->Rois().SelectedRoi, 4);
}

TEST_F(RoiForm, TheEmptyLastEntryActsAsNoSelection) {
    // A copy of the whole table, so the loop below can show that nothing here touched any entry.
    const RoiTable before = form->Rois();
    // Item 16 is the empty last entry of the list; the low box keeps its start text.
    form->SelectItem("ROINoSelect", 16);
    EXPECT_EQ((*form)["EditROILow"].Text, "RoiLch");
    form->Click("ROIOnCheck");
    // Switching on with no ROI selected is refused with its own message and defines nothing.
    EXPECT_EQ(Edit1(), "Error ! ROI # Unknown");
    form->Rois().CaptureLow = true;
    // Even with CaptureLow set, a plot capture with no ROI selected leaves the low box at its
    // start text.
    form->Roi.Capture(77);
    EXPECT_EQ((*form)["EditROILow"].Text, "RoiLch");
    for (int i = 0; i < kRoiCount; ++i) {
        EXPECT_EQ(form->Rois().Entries[i].Defined, before.Entries[i].Defined);
        EXPECT_EQ(form->Rois().Entries[i].RoiLch, before.Entries[i].RoiLch);
    }
}

TEST_F(RoiForm, CursorAndPlotCaptureFillTheWindow) {
    form->Display().CursorCh = 432;
    // Clicking ROILowCh copies the plot cursor's channel into the low box and unchecks the button
    // again, ready for the next capture.
    form->Click("ROILowCh");
    EXPECT_EQ((*form)["EditROILow"].Text, "432");
    EXPECT_FALSE((*form)["ROILowCh"].Checked);
    form->Display().CursorCh = 480;
    form->Click("ROIHighCh");
    EXPECT_EQ((*form)["EditROIHigh"].Text, "480");
    EXPECT_FALSE((*form)["ROIHighCh"].Checked);
    // Both captures passed, so no error text is left.
    EXPECT_EQ(Edit1(), "");

    form->SelectItem("ROINoSelect", 2);
    form->Rois().CaptureHigh = true;
    // With CaptureHigh set, Capture puts channel 612 into the high box and into ROI # 2's RoiHch.
    // The low channel stays 0 and the ROI stays undefined, because capture alone never switches it
    // on.
    form->Roi.Capture(612);
    EXPECT_EQ((*form)["EditROIHigh"].Text, "612");
    EXPECT_EQ(form->Rois().Entries[2].RoiHch, 612);
    EXPECT_EQ(form->Rois().Entries[2].RoiLch, 0);
    EXPECT_EQ(form->Rois().Entries[2].Defined, 0);
}

// The redraw's ROI step on a plot of 512 columns, two channels per column, all columns at
// row 250 unless a test raises some.
class RoiStepTest : public RoiForm {
protected:
    void SetUp() override {
        RoiForm::SetUp();
        // The device is closed, so switching ROIs on in these tests writes nothing to the
        // transport.
        form->State().Acq.DeviceOpened = 0;
        form->State().Memory.MemorySize = 1024;
        // The 1024 channels in use each hold 10 counts, a flat background on which a window
        // without a peak has zero net.
        std::fill_n(form->State().Memory.MainCounts.begin(), 1024, 10);
        // Width 512, height 300 and two channels per column; rows count downwards, so row 299 is
        // the bottom of the plot.
        form->Geometry() = {512, 300, 2, 0};
        form->Display().DispStartCh = 0;
        // Every column top is at row 250, so a shaded window covers rows 251 to 299.
        form->Plot().ColumnTop.fill(250);
    }

    // Returns the text the fake host recorded at exactly these coordinates, or nullptr, so the
    // tests check placement as well as content.
    const testing::DrawnText* TextAt(int x, int y) {
        for (const auto& text : host.texts)
            if (text.X == x && text.Y == y) return &text;
        return nullptr;
    }

    Colour Pixel(int x, int y) { return form->Bitmaps().PlotBitmap.Pixel(x, y); }
    // The redraw's ROI step: the sums, then the marks.
    void RoiStep() {
        // The counts span only the channels in use that ChannelsInUse gives for MemorySize, so
        // counts past that never reach the sums.
        const std::span<const std::int32_t> counts(
            form->State().Memory.MainCounts.data(), static_cast<std::size_t>(ChannelsInUse(form->State().Memory.MemorySize)));
        RoiFrameSums sums;
        // Same order as the redraw: the sums are worked out into a frame, taken into the ROI
        // table, then drawn onto the plot bitmap through the host.
        form->Roi.WorkOutSums(counts, sums);
        form->Roi.TakeSums(sums);
        form->Roi.DrawMarks(form->Bitmaps().PlotBitmap, host, form->Plot(), form->Geometry(), form->Display().DispStartCh);
    }
};

TEST_F(RoiStepTest, WritesSumsShadesAndLabels) {
    // Channel 105 at 1000 on a flat 10 gives a gross over channels 100 to 109 of 9 × 10 + 1000 =
    // 1090, since channel 110 (R) is background. The net is 1090 − 10 × 10 = 990.
    form->State().Memory.MainCounts[105] = 1000;
    SwitchOn(0, "100", "110", "Fe-Ka", 9);
    // At two channels per column the window covers columns 50 to 54; raising 52 and 53 to row 100
    // makes them the two equal highest.
    form->Plot().ColumnTop[52] = 100;
    form->Plot().ColumnTop[53] = 100;
    host.texts.clear();
    RoiStep();

    EXPECT_EQ(form->Rois().Entries[0].GrossSum, 1090);
    // The name is drawn at x 420 on text row 5, in the ROI's own colour.
    const auto* name = TextAt(420, 5);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->Text, "Fe-Ka");
    EXPECT_EQ(name->Colour, colours::kRed);
    // Gross and net are right-aligned twelve-character fields ending at x 510: gross in cyan on
    // row 5, net 13 rows lower.
    const auto* gross = TextAt(510 - 12 * FakeHost::kGlyphWidth, 5);
    ASSERT_NE(gross, nullptr);
    EXPECT_EQ(gross->Text, "      1090.0");
    EXPECT_EQ(gross->Colour, colours::kCyan);
    const auto* net = TextAt(510 - 12 * FakeHost::kGlyphWidth, 18);
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(net->Text, "       990.0");

    // Columns 50..54 shaded from row 299 up to, not onto, the column top.
    for (int x = 50; x < 55; ++x) {
        EXPECT_EQ(Pixel(x, 299), colours::kRed) << x;
        EXPECT_EQ(Pixel(x, form->Plot().ColumnTop[x] + 1), colours::kRed) << x;
        EXPECT_NE(Pixel(x, form->Plot().ColumnTop[x]), colours::kRed) << x;
    }
    EXPECT_NE(Pixel(49, 299), colours::kRed);
    EXPECT_NE(Pixel(55, 299), colours::kRed);
    // Label over the highest column, the last of equal ones.
    const auto* label = TextAt(53 - 6, 100 - 18);
    ASSERT_NE(label, nullptr);
    // The label is the first two characters of the name, drawn 6 pixels left of column 53 and 18
    // rows above its top.
    EXPECT_EQ(label->Text, "Fe");
}

TEST_F(RoiStepTest, TheTwoCharacterLabelNeverCutsACharacter) {
    const struct {
        const char* name;
        const char* label;
    } cases[] = {
        {"F\xC3\xBC" "nf", "F\xC3\xBC"},      // a two-byte letter second
        {"\xE2\x82\xAC" "uro", "\xE2\x82\xAC" "u"},
    };
    // Each name puts a multi-byte UTF-8 character first or second; the label keeps two whole
    // characters, so it can be longer than two bytes.
    for (const auto& c : cases) {
        SwitchOn(0, "100", "110", c.name);
        form->Plot().ColumnTop.fill(250);  // the switch's own redraw drew the columns anew
        host.texts.clear();
        RoiStep();
        const auto* label = TextAt(54 - 6, 250 - 18);  // over the last of the equal columns
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_EQ(label->Text, c.label);
    }
}

TEST_F(RoiStepTest, OnlyTheFirstTenThatAreOnAndOnlyInPhaModes) {
    SwitchOn(9, "100", "110");
    SwitchOn(10, "100", "110");
    // ROI # 10 is past the first ten and ROI # 2 is switched off below, so ROI # 9 is the only one
    // drawn.
    SwitchOn(2, "100", "110");
    form->Click("ROIOnCheck");  // ROI # 2 off again
    host.texts.clear();
    RoiStep();
    ASSERT_EQ(host.texts.size(), 4u);  // name, gross, net and label of ROI # 9
    // A text at y 288 shows that ROI # 9 is drawn on its own rows, below ROI # 0's rows 5 and 18.
    EXPECT_NE(TextAt(510 - 12 * FakeHost::kGlyphWidth, 288), nullptr);

    host.texts.clear();
    // In acquisition mode 2 the step draws no text at all, not even for ROI # 9.
    form->State().Acq.AcquisitionMode = 2;
    RoiStep();
    EXPECT_TRUE(host.texts.empty());
}

TEST_F(RoiStepTest, WindowsAtTheEdgesOfThePlotAndTheMemory) {
    struct Case {
        const char* low;
        const char* high;
        int firstShaded;  // -1: no shading and no label
        const char* gross;
    } cases[] = {
        {"1000", "1024", -1, "       240.0"},  // ends on the memory's end, past the plot's right edge
        {"0", "10", 0, "       100.0"},
    };
    // Channels past the memory in use must never count.
    std::fill(form->State().Memory.MainCounts.begin() + 1024, form->State().Memory.MainCounts.end(), 1000000);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.low << ".." << c.high);
        // The bitmap is cleared on each pass, so pixels left by the previous case cannot pass the
        // colour check.
        form->Bitmaps().PlotBitmap.Fill(colours::kBlack);
        SwitchOn(0, c.low, c.high, "Ag");
        host.texts.clear();
        RoiStep();
        ASSERT_GE(host.texts.size(), 3u);
        // texts[1] is the gross: for 1000 to 1024 it covers channels 1000 to 1023, 24 × 10 = 240,
        // and for 0 to 10 it is 10 × 10 = 100.
        EXPECT_EQ(host.texts[1].Text, c.gross);
        // The 1000 to 1024 window lands on columns 500 to 512, past the 512-column plot, so only
        // name, gross and net are drawn. The 0 to 10 window also gets a label.
        EXPECT_EQ(host.texts.size(), c.firstShaded < 0 ? 3u : 4u);
        if (c.firstShaded >= 0) {
            // The default colour item 12 shades in blue from column 0.
            EXPECT_EQ(Pixel(c.firstShaded, 299), colours::kBlue);
        }
    }
}

TEST_F(RoiStepTest, ImpossibleWindowsAreRefusedNamingTheRoiAndNeverShowSums) {
    const struct {
        int roi;
        const char* low;
        const char* high;
        const char* edit1;
        const char* why;
    } cases[] = {
        {1, "1500", "100", "Error ! ROI # 1", "ROI # 1: low channel 1500 is above high channel 100"},
        {3, "1000", "1030", "Error ! ROI # 3", "ROI # 3: window 1000..1030 reaches outside the 1024 channels in use"},
        {0, "-20", "10", "Error ! ROI # 0", "ROI # 0: window -20..10 reaches outside the 1024 channels in use"},
        {12, "2000", "2100", "Error ! ROI #12", "ROI #12: window 2000..2100 reaches outside the 1024 channels in use"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A one-digit ROI number is shown as "# 1", while ROI # 12 fills both places after the
        // "#".
        SwitchOn(c.roi, c.low, c.high, "Ag");
        EXPECT_EQ(Edit1(), c.edit1);
        EXPECT_EQ(form->Why(), c.why);
        // A refused window leaves the ROI off and the box unchecked, so the step draws nothing for
        // it.
        EXPECT_EQ(form->Rois().Entries[c.roi].On, 0);
        EXPECT_FALSE((*form)["ROIOnCheck"].Checked);
        host.texts.clear();
        RoiStep();
        EXPECT_TRUE(host.texts.empty());
    }
    // A window switched on before the memory shrank keeps its name but shows no sums.
    form->State().Memory.MemorySize = 2048;
    // The window 1900 to 2000 fits in 2048 channels and is accepted; shrinking to 1024 afterwards
    // leaves it switched on.
    SwitchOn(2, "1900", "2000", "Cu");
    ASSERT_EQ(form->Rois().Entries[2].On, 1);
    form->State().Memory.MemorySize = 1024;
    host.texts.clear();
    RoiStep();
    // Only the name is drawn, with no gross, net or label for a window now outside the memory.
    ASSERT_EQ(host.texts.size(), 1u);
    EXPECT_EQ(host.texts[0].Text, "Cu");
}

TEST_F(RoiStepTest, ExpandedViewShadesWholeChannels) {
    SwitchOn(0, "110", "111");
    // The geometry of a 128-channel view from channel 100, as the redraw leaves it.
    form->Geometry() = {512, 300, -4, 4};
    form->Display().DispStartCh = 100;
    form->Bitmaps().PlotBitmap.Fill(colours::kBlack);
    // Step −4 with 4 pixels per channel puts channel 110, ten channels past the start, on columns
    // 40 to 47; channel 111 is R and is not shaded.
    RoiStep();
    EXPECT_NE(Pixel(39, 299), colours::kBlue);
    for (int x = 40; x < 48; ++x) EXPECT_EQ(Pixel(x, 299), colours::kBlue) << x;
    EXPECT_NE(Pixel(48, 299), colours::kBlue);
}

}  // namespace
}  // namespace ztmca
