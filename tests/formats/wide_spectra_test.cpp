// Spectra that do not fit a memory as they are: more than 8192 channels, a channel count that is
// no memory size, a quadratic calibration. The converter keeps them as the file holds them; a
// memory (the window, a .dat file) sums, pads or straightens them and says so.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <sstream>

#include "files/spectrum_file.h"
#include "formats/convert_command.h"
#include "formats/exchange_fixture.h"
#include "formats/exchange_text.h"
#include "formats/import_rules.h"

namespace ztmca::testing {
namespace {

// An SPE file of n channels (count i % 100 + 1), with E = c0 + c1 i + c2 i^2 keV.
std::string SpeText(std::size_t n, double c0, double c1, double c2) {
    std::string text = "$SPEC_ID:\r\nwide\r\n$DATE_MEA:\r\n01/12/2014 3:12:28 PM\r\n$MEAS_TIM:\r\n100 110\r\n";
    text += "$MCA_CAL:\r\n3\r\n" + FormatNumber(c0) + " " + FormatNumber(c1) + " " + FormatNumber(c2) + " keV\r\n";
    text += "$DATA:\r\n0 " + std::to_string(n - 1) + "\r\n";
    for (std::size_t i = 0; i < n; ++i) text += std::to_string(i % 100 + 1) + "\r\n";
    return text;
}

std::int64_t SumOf(std::span<const std::int32_t> counts) { return std::accumulate(counts.begin(), counts.end(), std::int64_t{0}); }

TEST(WideSpectra, SumsNeighboursIntoTheSmallestFactorThatFitsAndPads) {
    struct Case {
        std::size_t Channels;
        std::size_t Factor;
        std::int32_t Memory;
        const char* Notice;
    };
    for (const Case c : {Case{8192, 1, 8192, ""},
                         Case{16384, 2, 8192, "16384 channels summed 2 into one (8192 channels)"},
                         Case{24000, 4, 8192,
                              "24000 channels summed 4 into one (6000 channels); 6000 channels padded with zeros to 8192"},
                         Case{16385, 4, 8192,
                              "16385 channels summed 4 into one (4097 channels); 4097 channels padded with zeros to 8192"},
                         Case{65536, 8, 8192, "65536 channels summed 8 into one (8192 channels)"}}) {
        ForeignSpectrum s;
        for (std::size_t i = 0; i < c.Channels; ++i) s.Counts.push_back(static_cast<double>(i % 7));
        s.Coefficients = {1.0, 0.5};
        DecodedSpectrum d;
        std::string error;
        ASSERT_TRUE(TakeForeignSpectrum(s, d, error)) << error;
        EXPECT_EQ(SummingFactorFor(c.Channels), c.Factor);
        EXPECT_EQ(d.Spectrum.MemorySize, c.Memory);
        EXPECT_EQ(d.Notice, c.Notice);
        EXPECT_EQ(d.ReadNotice, "");
        EXPECT_EQ(d.ChannelsInFile, static_cast<std::int32_t>(c.Channels));
        EXPECT_EQ(d.File.Counts.size(), c.Channels);
        // Nothing is lost by summing; channel 1 is the second group.
        EXPECT_EQ(SumOf(d.Spectrum.Channels()), SumOf(d.File.Counts));
        std::int32_t second = 0;
        for (std::size_t i = c.Factor; i < 2 * c.Factor; ++i) second += static_cast<std::int32_t>(i % 7);
        EXPECT_EQ(d.Spectrum.Counts[1], second);
        // A summed channel sits at the mean energy of its channels.
        const double f = static_cast<double>(c.Factor);
        EXPECT_NEAR(d.Spectrum.Gain, 0.5 * f, 1e-6);
        EXPECT_NEAR(d.Spectrum.Offset, 1.0 + 0.5 * (f - 1.0) / 2.0, 1e-6);
    }
    ForeignSpectrum tooMany;
    tooMany.Counts.assign(65537, 1.0);
    DecodedSpectrum d;
    std::string error;
    EXPECT_FALSE(TakeForeignSpectrum(tooMany, d, error));
    EXPECT_EQ(error, "65537 channels: more than 65536 cannot be read");
    tooMany.Counts.assign(16384, 2e9);
    EXPECT_FALSE(TakeForeignSpectrum(tooMany, d, error));
    EXPECT_EQ(error, "channels 0 to 1: their sum is beyond 2147483647");
}

// The window's memory holds a straight line: it says what was dropped and by how much at worst.
TEST(WideSpectra, AReplacedSquareTermIsSaidWithTheLargestEnergyError) {
    ForeignSpectrum s;
    s.Counts.assign(1024, 1.0);
    s.Coefficients = {-2.76, 3.0, 0.00025};  // 0.00025 x 1023^2 = 262 keV of square term
    DecodedSpectrum d;
    std::string error;
    ASSERT_TRUE(TakeForeignSpectrum(s, d, error));
    double worst = 0.0;
    for (int i = 0; i < 1024; ++i) {
        const double x = i;
        worst = std::max(worst, std::abs(-2.76 + 3.0 * x + 0.00025 * x * x - (d.Spectrum.Offset + d.Spectrum.Gain * x)));
    }
    char expected[64];
    std::snprintf(expected, sizeof expected, "energies off by up to %.3g keV", worst);
    EXPECT_NE(d.Notice.find(std::string("quadratic energy term replaced by the least-squares line: ") + expected),
              std::string::npos)
        << d.Notice;
    EXPECT_NE(d.Notice.find("(square term 0.00025 keV per channel squared)"), std::string::npos);
    EXPECT_EQ(d.File.CoefficientsKeV, (std::vector<double>{-2.76, 3.0, 0.00025}));
}

class WideConvert : public ::testing::Test {
protected:
    std::string P(const std::string& name) const { return (dir / name).string(); }
    DecodedSpectrum Read(const std::string& name) {
        return Decoded(*ExchangeFormatOf(ReadBytes(dir / name), ExtensionOf(name)), ReadBytes(dir / name));
    }
    TempDir dir;
};

// The converter keeps every channel and the square term in each format that holds them.
TEST_F(WideConvert, KeepsTheFilesChannelsAndQuadraticInEveryExchangeFormat) {
    WriteBytes(dir / "hpge.spe", TextBytes(SpeText(16384, -0.5, 0.25, 2e-6)));
    for (const char* to : {"n42", "spe", "chn", "csv", "msa"}) {
        const std::string target = std::string("out.") + to;
        const Outcome run = Convert({P("hpge.spe"), P(target)});
        ASSERT_EQ(run.Status, 0) << run.Err;
        const DecodedSpectrum d = Read(target);
        EXPECT_EQ(d.ChannelsInFile, 16384) << to;
        EXPECT_EQ(d.File.Counts[16383], 16383 % 100 + 1) << to;
        ASSERT_EQ(d.File.CoefficientsKeV.size(), 3u) << to;
        if (std::string(to) == "msa") {
            // A straight line only: said, with the largest error.
            EXPECT_NE(run.Err.find("note: quadratic energy term replaced by the least-squares line: energies off by up to"),
                      std::string::npos)
                << run.Err;
            EXPECT_EQ(d.File.CoefficientsKeV[2], 0.0);
        } else {
            EXPECT_EQ(run.Err, "") << to;
            EXPECT_NEAR(d.File.CoefficientsKeV[2], 2e-6, to == std::string("csv") ? 1e-9 : 1e-12) << to;
            EXPECT_NEAR(d.File.CoefficientsKeV[1], 0.25, 1e-6) << to;
        }
    }
}

// A memory size is needed only by the .dat file: there the channels are summed and padded, and
// the converter says so on standard error.
TEST_F(WideConvert, TheSpectrumFileGetsSummedChannelsAndSaysSo) {
    WriteBytes(dir / "wide.spe", TextBytes(SpeText(24000, 0.0, 0.1, 0.0)));
    const Outcome run = Convert({P("wide.spe"), P("wide.dat")});
    ASSERT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "ztmca-convert: " + P("wide.spe") +
                           ": note: 24000 channels summed 4 into one (6000 channels); 6000 channels padded with zeros "
                           "to 8192\n");
    SpectrumLoadBuffer buffer;
    const std::vector<std::uint8_t> bytes = ReadBytes(dir / "wide.dat");
    const SpectrumBlocks file = ReadSpectrumBlocks(bytes, buffer.Counts);
    ASSERT_TRUE(file.Accepted());
    EXPECT_EQ(file.Channels, 8192);
    EXPECT_EQ(buffer.Counts[0], 1 + 2 + 3 + 4);
    EXPECT_NEAR(file.Header.CalibrationGain, 0.4, 1e-6);
    EXPECT_NEAR(file.Header.CalibrationOffset, 0.15, 1e-6);
}

// 80, 1001 and 4094 channels stay what they are in every exchange format; a .dat file pads.
TEST_F(WideConvert, ExportsKeepTheSpectrumsOwnChannelCount) {
    for (const std::size_t n : {80u, 1001u, 4094u}) {
        WriteBytes(dir / "own.spe", TextBytes(SpeText(n, 0.0, 0.5, 0.0)));
        for (const char* to : {"n42", "chn", "csv", "msa", "spe"}) {
            const std::string target = std::string("own-out.") + to;
            ASSERT_EQ(Convert({P("own.spe"), P(target)}).Status, 0);
            EXPECT_EQ(static_cast<std::size_t>(Read(target).ChannelsInFile), n) << to;
        }
        const Outcome dat = Convert({P("own.spe"), P("own.dat")});
        EXPECT_NE(dat.Err.find(std::to_string(n) + " channels padded with zeros to"), std::string::npos) << dat.Err;
    }
}

// --info shows the file's own facts and says what taking it into a memory would change.
TEST_F(WideConvert, InfoShowsTheSquareTermAndTheNotices) {
    WriteBytes(dir / "handheld.spe", TextBytes(SpeText(1024, -2.76, 3.0, 0.00025)));
    const Outcome info = Convert({"--info", P("handheld.spe")});
    EXPECT_EQ(info.Status, 0);
    EXPECT_NE(info.Out.find("channels: 1024\n"), std::string::npos);
    EXPECT_NE(info.Out.find("start: 2014-01-12T15:12:28\n"), std::string::npos);
    EXPECT_NE(info.Out.find("calibration: offset -2.76 gain 3 square 0.00025 keV\n"), std::string::npos) << info.Out;
    EXPECT_NE(info.Err.find(P("handheld.spe") + ": note: quadratic energy term replaced by the least-squares line: energies off by up to"),
              std::string::npos)
        << info.Err;
    // The same notice a conversion to a .dat file gives.
    const Outcome dat = Convert({P("handheld.spe"), P("handheld.dat")});
    EXPECT_EQ(dat.Err, info.Err);

    WriteBytes(dir / "wide.spe", TextBytes(SpeText(16384, 0.0, 0.1, 0.0)));
    const Outcome wide = Convert({"--info", P("wide.spe")});
    EXPECT_NE(wide.Out.find("channels: 16384\nsum: 826720\n"), std::string::npos) << wide.Out;
}

// A CSV file named .txt (and any text format under any name) is read by its content.
TEST_F(WideConvert, ReadsTextFormatsWhateverTheExtension) {
    WriteBytes(dir / "table.txt", ReadBytes(DataPath("example.csv")));
    WriteBytes(dir / "spectrum.xml", ReadBytes(DataPath("n42-2006.n42")));
    const Outcome info = Convert({"--info", P("table.txt"), P("spectrum.xml")});
    EXPECT_EQ(info.Status, 0) << info.Err;
    EXPECT_NE(info.Out.find("format: csv\nchannels: 8\nsum: 371\n"), std::string::npos) << info.Out;
    EXPECT_NE(info.Out.find("format: n42\nchannels: 8\nsum: 22\n"), std::string::npos) << info.Out;
    ASSERT_EQ(Convert({P("table.txt"), P("table.spe")}).Status, 0);
    EXPECT_EQ(Read("table.spe").ChannelsInFile, 8);
}

}  // namespace
}  // namespace ztmca::testing
