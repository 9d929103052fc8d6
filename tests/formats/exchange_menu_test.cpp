// File -> Export... and Import... on the main form with a fake desktop.
#include <gtest/gtest.h>

#include <memory>

#include "formats/exchange_fixture.h"
#include "main_form/main_form.h"
#include "support/fake_host.h"
#include "support/recording_transport.h"

namespace ztmca::testing {
namespace {

class ExchangeMenu : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<MainForm>(host, transport);
        SpectrumMemory& m = form->State.Memory;
        for (int i = 0; i < 1024; ++i) m.MainCounts[static_cast<std::size_t>(i)] = i % 97;
        m.CurrentName = "shown.dat";
        m.CurrentHeader.Year = 2025, m.CurrentHeader.Month = 1, m.CurrentHeader.Day = 2;
        form->State.Acq.RealTime = 100;
        form->State.Acq.LiveTime = 90;
        form->Calibration = {1, {'k', 'e', 'V'}, 0.01f, 0.5f};
    }
    void Export(const std::string& path, int filter) {
        host.paths.push_back(path);
        host.chosenFilters.push_back(filter);
        form->Click("Export1");
    }
    void Import(const std::string& path, int filter = 0) {
        host.paths.push_back(path);
        host.chosenFilters.push_back(filter);
        form->Click("Import1");
    }
    std::string Text(const char* name) const { return (*form)[name].Text; }

    TempDir dir;
    FakeHost host;
    RecordingTransport transport;
    std::unique_ptr<MainForm> form;
};

// The chosen filter decides the format; a typed extension of another exchange format wins; export
// changes nothing on display.
TEST_F(ExchangeMenu, FilterOrTypedExtensionDecidesTheFormat) {
    const SpectrumHeader before = form->State.Memory.CurrentHeader;
    Export((dir / "a").string(), 2);
    Export((dir / "b.spe").string(), 4);
    Export((dir / "c.txt").string(), 3);
    EXPECT_EQ(ReadBytes(dir / "a.chn").size(), 32u + 4 * 1024 + 512);
    const std::vector<std::uint8_t> spe = ReadBytes(dir / "b.spe");
    EXPECT_TRUE(std::string(spe.begin(), spe.end()).starts_with("$SPEC_ID:\r\nshown.dat\r\n"));
    EXPECT_TRUE(std::filesystem::exists(dir / "c.txt.msa"));
    EXPECT_EQ(host.fileDialogs[0].Filter,
              "N42 XML(*.n42)|*.n42|IAEA SPE(*.spe)|*.spe|CHN integer(*.chn)|*.chn|EMSA/MAS(*.msa)|*.msa|CSV(*.csv)|*.csv");
    EXPECT_EQ(form->State.Memory.CurrentName, "shown.dat");
    EXPECT_EQ(HeaderComment(form->State.Memory.CurrentHeader), HeaderComment(before));
    EXPECT_EQ(form->State.Memory.CurrentHeader.LiveTime, before.LiveTime);
}

TEST_F(ExchangeMenu, RefusalsAndUnreadableFilesShowInTheStatusLineAndChangeNothing) {
    form->State.Memory.CurrentHeader.Year = 0;
    Export((dir / "x.n42").string(), 0);
    EXPECT_EQ(Text("Edit1"), "Export x.n42: N42 needs a start date and a real time: this spectrum has no start date");
    EXPECT_FALSE(std::filesystem::exists(dir / "x.n42"));

    WriteBytes(dir / "bad.msa", TextBytes("#FORMAT : EMSA/MAS\r\n#XPERCHAN : 1,5\r\n"));
    const ChannelArray counts = form->State.Memory.MainCounts;
    Import((dir / "bad.msa").string());
    EXPECT_EQ(Text("Edit1"), "Import bad.msa: line 2: #XPERCHAN is not a number");
    EXPECT_EQ(form->State.Memory.MainCounts, counts);
    EXPECT_EQ(form->State.Memory.CurrentName, "shown.dat");
    Import((dir / "none.xyz").string(), 0);
    EXPECT_EQ(Text("Edit1"), "Import none.xyz: unknown format (use a format's extension or filter)");
}

// An import goes where a spectrum file would: the display and the checked work memory, with its
// times, start, calibration, comment and name, and the padding said in the status line.
TEST_F(ExchangeMenu, ImportTakesTheSpectrumInLikeASpectrumFile) {
    form->Calibration = {};
    form->Click("Mem2Spec");
    Import(DataPath("example.spe").string());
    const SpectrumMemory& m = form->State.Memory;
    EXPECT_EQ(m.MemorySize, 512);
    EXPECT_EQ(m.MainCounts[4], 230);
    EXPECT_EQ(m.MainCounts[300], 0);
    EXPECT_EQ(m.WorkCounts[1][4], 230);
    EXPECT_EQ(m.WorkNames[1], "example.spe");
    EXPECT_EQ(m.CurrentName, "example.spe");
    EXPECT_EQ(form->State.Acq.LiveTime, 1182);
    EXPECT_EQ(form->State.Acq.RealTime, 1205);
    EXPECT_EQ(form->Calibration.Valid, 1);
    EXPECT_EQ(form->Calibration.Gain, 0.75f);
    EXPECT_EQ(FieldText(form->Calibration.Unit), "keV");
    EXPECT_EQ(form->Rois.Entries[0].RoiHch, 5);
    EXPECT_EQ(Text("Edit9"), "512");
    EXPECT_EQ(Text("Edit10"), "2024/ 3/ 5, 14: 7: 9\n");
    EXPECT_EQ(Text("Edit14"), "hand-made by make_examples.py");
    EXPECT_EQ(Text("Edit1"), "Import example.spe: 8 channels padded with zeros to 512");
}

}  // namespace
}  // namespace ztmca::testing
