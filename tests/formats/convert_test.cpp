// The converter: conversions both ways, batches, the facts, and its exit codes and messages.
#include <gtest/gtest.h>

#include <sstream>

#include "files/spectrum_file.h"
#include "formats/convert_command.h"
#include "formats/exchange_fixture.h"

namespace ztmca::testing {
namespace {

// Each test gets a fresh TempDir holding brass.dat, the 1024-channel sample spectrum with ROI 0
// set to channels 100 to 140.
class ConvertTest : public ::testing::Test {
protected:
    void SetUp() override {
        const SpectrumSnapshot s = SampleSpectrum(1024);
        SpectrumHeader h = s.Header;
        h.RoiLch[0] = 100;
        h.RoiHch[0] = 140;
        WriteBytes(dir / "brass.dat", EncodeSpectrumFile(h, s.Channels()));
    }
    // Gives the full path of a name inside the temporary directory.
    std::string P(const std::string& name) const { return (dir / name).string(); }
    TempDir dir;
};

TEST_F(ConvertTest, ConvertsTheSpectrumFileBothWays) {
    // The file goes out as SPE, then comes back as a spectrum file, so that every field checked
    // below has crossed both codecs.
    ASSERT_EQ(Convert({P("brass.dat"), P("brass.spe")}).Status, 0);
    const Outcome back = Convert({P("brass.spe"), P("again.dat")});
    ASSERT_EQ(back.Status, 0) << back.Err;
    SpectrumLoadBuffer buffer;
    const std::vector<std::uint8_t> bytes = ReadBytes(dir / "again.dat");
    // ReadSpectrumBlocks fills the buffer's counts and returns the header with the verdict on the
    // file.
    const SpectrumBlocks file = ReadSpectrumBlocks(bytes, buffer.Counts);
    ASSERT_TRUE(file.Accepted());
    const SpectrumSnapshot want = SampleSpectrum(1024);
    EXPECT_TRUE(std::equal(want.Counts.begin(), want.Counts.begin() + 1024, buffer.Counts.begin()));
    EXPECT_EQ(file.Header.CalibrationGain, 0.0125f);
    EXPECT_EQ(file.Header.RealTime, 1205);
    EXPECT_EQ(file.Header.RoiHch[0], 140);
    EXPECT_EQ(HeaderComment(file.Header), "brass sample");
}

TEST_F(ConvertTest, InfoPrintsTheFactsOnePerLine) {
    ASSERT_EQ(Convert({P("brass.dat"), P("brass.n42")}).Status, 0);
    const Outcome info = Convert({"--info", P("brass.n42")});
    EXPECT_EQ(info.Status, 0);
    std::int64_t sum = 0;
    const SpectrumSnapshot sample = SampleSpectrum(1024);
    // The sum is kept in 64 bits so that large counts cannot overflow it.
    for (const std::int32_t c : sample.Channels()) sum += c;
    EXPECT_EQ(info.Out, "format: n42\nchannels: 1024\nsum: " + std::to_string(sum) +
                            "\nreal_time_s: 120.5\nlive_time_s: 118.2\nstart: 2024-03-05T14:07:09\n"
                            "calibration: offset -0.0625 gain 0.0125 keV\ncomment: brass sample\n");
    // --unit eV reads the file's calibration in eV, and the info line names that unit.
    const Outcome ev = Convert({"--unit", "eV", "--info", P("brass.dat")});
    EXPECT_NE(ev.Out.find("calibration: offset -0.0625 gain 0.0125 eV\n"), std::string::npos);
    const Outcome example = Convert({"--info", DataPath("example.csv").string()});
    // The example CSV holds no times or start, so both times are 0 and the start is "none".
    EXPECT_NE(example.Out.find("channels: 8\nsum: 371\nreal_time_s: 0\nlive_time_s: 0\nstart: none\n"), std::string::npos);
}

// --unit eV: the calibration of a spectrum file in eV comes out in keV.
TEST_F(ConvertTest, TakesTheSpectrumFilesCalibrationInTheGivenUnit) {
    ASSERT_EQ(Convert({"--unit", "eV", P("brass.dat"), P("ev.csv")}).Status, 0);
    const std::vector<std::uint8_t> csv = ReadBytes(dir / "ev.csv");
    EXPECT_TRUE(std::string(csv.begin(), csv.end()).starts_with("Channel,Energy (keV),Counts\r\n"));
    // 0.0125 eV per channel is 0.0125e-3 keV per channel.
    EXPECT_NEAR(Decoded(Format("csv"), csv).Spectrum.Gain, 0.0125e-3, 1e-11);
}

TEST_F(ConvertTest, BatchConvertsEveryGoodFileAndNamesTheBadOnes) {
    WriteBytes(dir / "bad.spe", TextBytes("$DATA:\r\n0 1\r\n5\r\n"));
    WriteBytes(dir / "short.dat", TextBytes("short"));
    ASSERT_EQ(Convert({P("brass.dat"), P("brass.chn")}).Status, 0);
    // With --to and --out-dir each input goes to out/sub under its own stem; the missing
    // subdirectory is created, as the exists check on brass.n42 shows.
    const Outcome run = Convert({"--to", "n42", "--out-dir", P("out/sub"), P("brass.dat"), P("bad.spe"), P("short.dat"),
                             P("missing.msa"), P("brass.chn")});
    // One or more failed files give status 1, while the good file is still written.
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "out/sub/brass.n42"));
    EXPECT_NE(run.Err.find(P("bad.spe") + ": line 4: $DATA: 1 counts for 2 channels\n"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find(P("short.dat") + ": not a spectrum file: the header declares 0 channels, the file holds 0"),
              std::string::npos);
    EXPECT_NE(run.Err.find(P("missing.msa") + ": cannot be opened"), std::string::npos);
    // brass.chn would map to the same out/sub/brass.n42 that brass.dat already wrote, so it is
    // refused.
    EXPECT_NE(run.Err.find(P("brass.chn") + ": would overwrite"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "out/sub/bad.n42"));
}

// Each argument list is wrong: too few or too many paths, --to without --out-dir, an unknown
// format, unit or option, --info mixed with a batch, or an unsupported extension.
TEST_F(ConvertTest, WrongUsageExitsWithTwoAndTheUsage) {
    const std::vector<std::vector<std::string>> wrong = {
        {},
        {P("brass.dat")},
        {P("brass.dat"), P("a.spe"), P("b.spe")},
        {"--to", "n42", P("brass.dat")},
        {"--to", "xyz", "--out-dir", P("o"), P("brass.dat")},
        {"--unit", "mm", P("brass.dat"), P("a.spe")},
        {"--bogus", P("brass.dat"), P("a.spe")},
        {"--info"},
        {"--info", "--to", "spe", "--out-dir", P("o"), P("brass.dat")},
        {P("brass.dat"), P("brass.txt")},
        {"--to"},
    };
    // Every wrong call exits with 2 and prints the usage on stderr.
    for (const auto& args : wrong) {
        const Outcome run = Convert(args);
        EXPECT_EQ(run.Status, 2) << ::testing::PrintToString(args);
        EXPECT_NE(run.Err.find("usage: ztmca-convert"), std::string::npos);
    }
    // --help alone is no error.
    EXPECT_EQ(Convert({"--help"}).Status, 0);
}

TEST_F(ConvertTest, AFailedFileExitsWithOneAndNoOutput) {
    SpectrumSnapshot s = SampleSpectrum(512);
    // A year of 0 means the spectrum has no start date, which N42 output cannot do without.
    s.Header.Year = 0;
    WriteBytes(dir / "nodate.dat", EncodeSpectrumFile(s.Header, s.Channels()));
    const Outcome run = Convert({P("nodate.dat"), P("nodate.n42")});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "ztmca-convert: " + P("nodate.n42") +
                           ": N42 needs a start date and a real time: this spectrum has no start date\n");
    // The failed conversion leaves no partial output file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "nodate.n42"));
}

}  // namespace
}  // namespace ztmca::testing
