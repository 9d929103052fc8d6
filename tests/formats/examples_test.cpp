// The example file of each format imports with the facts it was made with: 8 channels
// "7 0 12 57 230 61 3 1" padded to 512, started 2024-03-05 14:07:09, real 120.5 s, live 118.24 s,
// E(i) = -1.5 + 0.75 i + 2e-05 i^2 keV, whose square term moves no channel by half a channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "formats/exchange_fixture.h"

namespace ztmca::testing {
namespace {

struct Example {
    const char* File;
    bool Times;
    int StartSecond;  // -1: no start in the file
    const char* Comment;
    std::array<std::int32_t, 8> Counts;
};

// The CHN example holds zeros in channels 0, 1, 6 and 7 (the edge channels its maker's reader
// clears); the others hold all eight counts.
constexpr std::array<std::int32_t, 8> kCounts{7, 0, 12, 57, 230, 61, 3, 1};
constexpr std::array<std::int32_t, 8> kChnCounts{0, 0, 12, 57, 230, 61, 0, 0};

constexpr Example kExamples[] = {
    {"example.n42", true, 9, "", kCounts},
    {"example-countedzeroes.n42", true, 9, "", kCounts},
    {"example.spe", true, 9, "hand-made by make_examples.py", kCounts},
    {"example-calfirst.spe", true, 9, "hand-made by make_examples.py", kCounts},
    {"example.chn", true, 9, "Sample sample", kChnCounts},
    {"example.msa", true, 0, "Sample example EMSA", kCounts},
    {"example.csv", false, -1, "", kCounts},
};

class Examples : public ::testing::TestWithParam<Example> {};

TEST_P(Examples, ImportWithTheFactsTheyWereMadeWith) {
    const Example e = GetParam();
    const std::filesystem::path path = DataPath(e.File);
    const DecodedSpectrum d = Decoded(Format(ExtensionOf(e.File)), ReadBytes(path));
    const SpectrumSnapshot& s = d.Spectrum;
    EXPECT_EQ(d.ChannelsInFile, 8);
    EXPECT_EQ(s.MemorySize, 512);
    EXPECT_EQ(s.Header.MemorySize, 512);
    EXPECT_EQ(d.Notice, "8 channels padded with zeros to 512");
    EXPECT_TRUE(std::equal(e.Counts.begin(), e.Counts.end(), s.Counts.begin()));
    EXPECT_TRUE(std::all_of(s.Counts.begin() + 8, s.Counts.end(), [](std::int32_t c) { return c == 0; }));
    EXPECT_EQ(s.Header.RealTime, e.Times ? 1205 : 0);
    EXPECT_EQ(s.Header.LiveTime, e.Times ? 1182 : 0);
    if (e.StartSecond < 0) {
        EXPECT_FALSE(s.HasStartDate());
    } else {
        const SpectrumHeader& h = s.Header;
        EXPECT_EQ((std::array{h.Year, h.Month, h.Day, h.Hour, h.Minute, h.Second}),
                  (std::array<std::int16_t, 6>{2024, 3, 5, 14, 7, static_cast<std::int16_t>(e.StartSecond)}));
    }
    ASSERT_TRUE(s.Calibrated);
    EXPECT_EQ(s.Unit, "keV");
    // The CSV's energies have five decimals, so its fitted line is that close.
    EXPECT_NEAR(s.Offset, -1.5, 1e-5);
    EXPECT_NEAR(s.Gain, 0.75, 1e-5);
    EXPECT_EQ(s.Header.CalibrationGain, s.Gain);
    EXPECT_EQ(s.CommentBox, e.Comment);
}

INSTANTIATE_TEST_SUITE_P(Files, Examples, ::testing::ValuesIn(kExamples), [](const auto& info) {
    std::string name = info.param.File;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST(Examples, CarryTheirRoiInstrumentAndTitle) {
    const DecodedSpectrum spe = Decoded(Format("spe"), ReadBytes(DataPath("example.spe")));
    EXPECT_TRUE(spe.Spectrum.Rois[0].On);
    EXPECT_EQ(spe.Spectrum.Header.RoiLch[0], 3);
    EXPECT_EQ(spe.Spectrum.Header.RoiHch[0], 5);
    EXPECT_FALSE(spe.Spectrum.Rois[1].On);
    EXPECT_EQ(Decoded(Format("chn"), ReadBytes(DataPath("example.chn"))).Spectrum.Instrument, "Sample detector");
    EXPECT_EQ(Decoded(Format("n42"), ReadBytes(DataPath("example.n42"))).Spectrum.Instrument, "Example MCA");
}

}  // namespace
}  // namespace ztmca::testing
