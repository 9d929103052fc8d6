// File -> Export... and Import... on the main form with a fake desktop.
#include <gtest/gtest.h>

#include <memory>

#include <sstream>

#include "files/spectrum_file.h"
#include "formats/convert_command.h"
#include "formats/exchange_fixture.h"
#include "main_form/main_form.h"
#include "support/fake_host.h"
#include "support/recording_transport.h"

namespace ztmca::testing {
namespace {

// The form is created in SetUp from the host and transport members. It is declared last, so it is
// destroyed first and never outlives the objects it was given.
class ExchangeMenu : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<MainForm>(host, transport);
        SpectrumMemory& m = form->State().Memory;
        // Channel i holds i mod 97, so every count lies between 0 and 96.
        for (int i = 0; i < 1024; ++i) m.MainCounts[static_cast<std::size_t>(i)] = i % 97;
        m.CurrentName = "shown.dat";
        // A start date is set because N42 export needs one; the refusal test clears Year to
        // trigger that check.
        m.CurrentHeader.Year = 2025, m.CurrentHeader.Month = 1, m.CurrentHeader.Day = 2;
        form->State().Acq.RealTime = 100;
        form->State().Acq.LiveTime = 90;
        form->Calibration() = {1, {'k', 'e', 'V'}, 0.01f, 0.5f};
    }
    void Export(const std::string& path, int filter) {
        // Queues the path and the filter index that the fake host's file dialog will answer with,
        // then clicks the menu item.
        host.paths.push_back(path);
        host.chosenFilters.push_back(filter);
        form->Click("Export1");
    }
    // Filter 0 is used when a test gives none.
    void Import(const std::string& path, int filter = 0) {
        host.paths.push_back(path);
        host.chosenFilters.push_back(filter);
        form->Click("Import1");
    }
    // Returns the text of the control with the given name.
    std::string Text(const char* name) const { return (*form)[name].Text; }

    TempDir dir;
    FakeHost host;
    RecordingTransport transport;
    std::unique_ptr<MainForm> form;
};

// The chosen filter decides the format; a typed extension of another exchange format wins; export
// changes nothing on display.
TEST_F(ExchangeMenu, FilterOrTypedExtensionDecidesTheFormat) {
    // A copy of the header is kept so the checks below can prove that export left the display
    // unchanged.
    const SpectrumHeader before = form->State().Memory.CurrentHeader;
    // Filter indices follow the filter string checked below: 0 is N42, 1 SPE, 2 CHN, 3 MSA and 4
    // CSV. "a" has no extension, so filter 2 makes it "a.chn". "b.spe" with filter 4 stays SPE
    // because the typed extension wins. ".txt" is not an exchange extension, so filter 3 turns
    // "c.txt" into "c.txt.msa".
    Export((dir / "a").string(), 2);
    Export((dir / "b.spe").string(), 4);
    Export((dir / "c.txt").string(), 3);
    // Expected CHN size: a 32-byte header, 4 bytes for each of the 1024 channels and a 512-byte
    // trailer, 4640 bytes in all.
    EXPECT_EQ(ReadBytes(dir / "a.chn").size(), 32u + 4 * 1024 + 512);
    const std::vector<std::uint8_t> spe = ReadBytes(dir / "b.spe");
    EXPECT_TRUE(std::string(spe.begin(), spe.end()).starts_with("$SPEC_ID:\r\nshown.dat\r\n"));
    EXPECT_TRUE(std::filesystem::exists(dir / "c.txt.msa"));
    EXPECT_EQ(host.fileDialogs[0].Filter,
              "N42 XML(*.n42)|*.n42|IAEA SPE(*.spe)|*.spe|CHN integer(*.chn)|*.chn|EMSA/MAS(*.msa)|*.msa|CSV(*.csv)|*.csv");
    EXPECT_EQ(form->State().Memory.CurrentName, "shown.dat");
    EXPECT_EQ(HeaderComment(form->State().Memory.CurrentHeader), HeaderComment(before));
    EXPECT_EQ(form->State().Memory.CurrentHeader.LiveTime, before.LiveTime);
}

TEST_F(ExchangeMenu, RefusalsAndUnreadableFilesShowInTheStatusLineAndChangeNothing) {
    // Year 0 means there is no start date, which N42 export refuses.
    form->State().Memory.CurrentHeader.Year = 0;
    Export((dir / "x.n42").string(), 0);
    EXPECT_EQ(Text("Edit1"), "Error ! Export");
    EXPECT_EQ(form->Why(), "Export x.n42: N42 needs a start date and a real time: this spectrum has no start date");
    // A refused export creates no file.
    EXPECT_FALSE(std::filesystem::exists(dir / "x.n42"));

    WriteBytes(dir / "bad.msa", TextBytes("#FORMAT : EMSA/MAS\r\n#XPERCHAN : 1,5\r\n"));
    // The counts are copied so the test can show that a failed import leaves them unchanged.
    const ChannelArray counts = form->State().Memory.MainCounts;
    Import((dir / "bad.msa").string());
    EXPECT_EQ(Text("Edit1"), "Error ! Import");
    EXPECT_EQ(form->Why(), "Import bad.msa: line 2: #XPERCHAN is not a number");
    EXPECT_EQ(form->State().Memory.MainCounts, counts);
    EXPECT_EQ(form->State().Memory.CurrentName, "shown.dat");
    Import((dir / "none.xyz").string(), 0);
    EXPECT_EQ(form->Why(), "Import none.xyz: unknown format (use a format's extension or filter)");
}

// An import goes where a spectrum file would: the display and the checked work memory, with its
// times, start, calibration, comment and name, and the padding said in the status line.
TEST_F(ExchangeMenu, ImportTakesTheSpectrumInLikeASpectrumFile) {
    // The calibration is cleared so the checked calibration values can only come from the file.
    form->Calibration() = {};
    form->Click("Mem2Spec");
    Import(DataPath("example.spe").string());
    const SpectrumMemory& m = form->State().Memory;
    EXPECT_EQ(m.MemorySize, 512);
    // example.spe holds 8 channels and is padded to 512, so channel 300 is 0.
    EXPECT_EQ(m.MainCounts[4], 230);
    EXPECT_EQ(m.MainCounts[300], 0);
    EXPECT_EQ(m.WorkCounts[1][4], 230);
    EXPECT_EQ(m.WorkNames[1], "example.spe");
    EXPECT_EQ(m.CurrentName, "example.spe");
    // 1182 and 1205 are tenths of a second, the same times that SampleSpectrum holds.
    EXPECT_EQ(form->State().Acq.LiveTime, 1182);
    EXPECT_EQ(form->State().Acq.RealTime, 1205);
    EXPECT_EQ(form->Calibration().Valid, 1);
    EXPECT_EQ(form->Calibration().Gain, 0.75f);
    EXPECT_EQ(FieldText(form->Calibration().Unit), "keV");
    EXPECT_EQ(form->Rois().Entries[0].RoiHch, 5);
    EXPECT_EQ(Text("Edit9"), "512");
    EXPECT_EQ(Text("Edit10"), "2024/ 3/ 5, 14: 7: 9\n");
    EXPECT_EQ(Text("Edit14"), "hand-made by make_examples.py");
    EXPECT_EQ(form->Why(), "Import example.spe: 8 channels padded with zeros to 512");
}

// An imported spectrum keeps its own channel count on export; the memory it is shown in pads it.
// Once the memory holds something else (a clear), the memory size is written again.
TEST_F(ExchangeMenu, ExportWritesAnImportedSpectrumsOwnChannels) {
    // An SPE file with channels 0 to 79 and counts 1 to 80.
    std::string spe = "$SPEC_ID:\r\neighty\r\n$DATE_MEA:\r\n01/12/2014 3:12:28 PM\r\n$MEAS_TIM:\r\n10 11\r\n$DATA:\r\n0 79\r\n";
    for (int i = 0; i < 80; ++i) spe += std::to_string(i + 1) + "\r\n";
    WriteBytes(dir / "eighty.spe", TextBytes(spe));
    Import((dir / "eighty.spe").string());
    EXPECT_EQ(form->State().Memory.MemorySize, 512);
    EXPECT_EQ(form->Why(), "Import eighty.spe: 80 channels padded with zeros to 512");
    Export((dir / "eighty.n42").string(), 0);
    // The export writes the file's own 80 channels, not the 512 the memory holds.
    EXPECT_EQ(Decoded(Format("n42"), ReadBytes(dir / "eighty.n42")).ChannelsInFile, 80);
    Export((dir / "eighty.csv").string(), 4);
    EXPECT_EQ(Decoded(Format("csv"), ReadBytes(dir / "eighty.csv")).ChannelsInFile, 80);

    // After the clear, the memory no longer holds the imported spectrum, so the export writes the
    // full memory size of 512.
    ClearMainCounts(form->State().Memory);
    form->State().Memory.MainCounts[300] = 5;
    Export((dir / "cleared.n42").string(), 0);
    EXPECT_EQ(Decoded(Format("n42"), ReadBytes(dir / "cleared.n42")).ChannelsInFile, 512);
}

// The window's Import and the converter's .dat file take a file in alike: counts, times and
// calibration; a CSV named .txt is read by its content in both.
TEST_F(ExchangeMenu, ImportAndConverterTakeFilesInAlike) {
    // The file has 16384 channels whose counts are i mod 50, with a three-coefficient calibration
    // that includes a small square term.
    std::string wide = "$MEAS_TIM:\r\n100 110\r\n$MCA_CAL:\r\n3\r\n0.5 0.25 1e-06 keV\r\n$DATA:\r\n0 16383\r\n";
    for (int i = 0; i < 16384; ++i) wide += std::to_string(i % 50) + "\r\n";
    WriteBytes(dir / "wide.spe", TextBytes(wide));
    // CSV content under a .txt name, so the format has to be found from the content.
    WriteBytes(dir / "table.txt", ReadBytes(DataPath("example.csv")));
    for (const std::filesystem::path& file : {DataPath("n42-2006.n42"), DataPath("counted-attribute.n42"),
                                              DataPath("energy-loss.msa"), dir / "wide.spe", dir / "table.txt"}) {
        Import(file.string());
        const SpectrumMemory& m = form->State().Memory;
        // ASSERT ends the loop at the first failed import and prints the status line.
        ASSERT_EQ(m.CurrentName, file.filename().string()) << form->Why();
        std::ostringstream out, err;
        const std::string target = (dir / "converted.dat").string();
        // The same file is converted to the .dat format, and the result is compared with what the
        // form took in.
        ASSERT_EQ(RunConvert(std::vector<std::string>{file.string(), target}, out, err), 0) << err.str();
        SpectrumLoadBuffer buffer;
        const std::vector<std::uint8_t> bytes = ReadBytes(target);
        // Parses the .dat file, putting its counts into buffer.Counts.
        const SpectrumBlocks dat = ReadSpectrumBlocks(bytes, buffer.Counts);
        ASSERT_TRUE(dat.Accepted());
        EXPECT_EQ(dat.Channels, m.MemorySize) << file;
        // Counts are compared only up to the form's memory size, because that is the number of
        // channels the .dat file must hold.
        EXPECT_TRUE(std::equal(m.MainCounts.begin(), m.MainCounts.begin() + m.MemorySize, buffer.Counts.begin())) << file;
        EXPECT_EQ(dat.Header.RealTime, form->State().Acq.RealTime) << file;
        EXPECT_EQ(dat.Header.LiveTime, form->State().Acq.LiveTime) << file;
        EXPECT_EQ(dat.Header.CalibrationGain, form->Calibration().Gain) << file;
        EXPECT_EQ(dat.Header.CalibrationOffset, form->Calibration().Offset) << file;
        // The converter's notice is the status line's.
        EXPECT_NE(form->Why().find(": "), std::string::npos);
        // The text after "note: " in the converter's error output is the notice, ending in a
        // newline. It must equal the status line, which the test compares with a "\n" appended.
        EXPECT_EQ("Import " + file.filename().string() + ": " + err.str().substr(err.str().find("note: ") + 6, std::string::npos),
                  form->Why() + "\n")
            << file;
    }
}

}  // namespace
}  // namespace ztmca::testing
