// The rules of taking a foreign spectrum in: memory size, counts, calibration, times.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "formats/import_rules.h"

namespace ztmca::testing {
namespace {

// Every channel gets 1.0, so padding zeros can be told apart from data.
ForeignSpectrum WithChannels(std::size_t n) {
    ForeignSpectrum s;
    s.Counts.assign(n, 1.0);
    return s;
}

TEST(ImportRules, PadsToTheSmallestMemorySize) {
    struct Case {
        std::size_t Channels;
        std::int32_t Size;
        const char* Notice;
    };
    // Each spectrum is padded to the smallest memory size that is not below its channel count: 1
    // becomes 512, 513 becomes 1024 and 4097 becomes 8192. Exact sizes such as 512 and 8192 give
    // no notice.
    for (const Case c : {Case{1, 512, "1 channels padded with zeros to 512"}, Case{512, 512, ""},
                         Case{513, 1024, "513 channels padded with zeros to 1024"},
                         Case{4097, 8192, "4097 channels padded with zeros to 8192"}, Case{8192, 8192, ""}}) {
        DecodedSpectrum d;
        std::string error;
        ASSERT_TRUE(TakeForeignSpectrum(WithChannels(c.Channels), d, error)) << error;
        EXPECT_EQ(d.Spectrum.MemorySize, c.Size);
        EXPECT_EQ(d.Spectrum.Header.MemorySize, c.Size);
        EXPECT_EQ(d.Notice, c.Notice);
        EXPECT_EQ(d.Spectrum.Counts[c.Channels - 1], 1);
        // At 8192 channels no padding channel follows, so that case has nothing to check here.
        if (c.Channels < 8192) {
            EXPECT_EQ(d.Spectrum.Counts[c.Channels], 0);
        }
    }
    DecodedSpectrum d;
    std::string error;
    // A spectrum with no channels is refused.
    EXPECT_FALSE(TakeForeignSpectrum(WithChannels(0), d, error));
    EXPECT_EQ(error, "no channel data");
}

// Fractional counts (a processed spectrum) are rounded and the operator told how many; negative or
// non-finite counts are refused, naming the channel: they are no measurement to compare against.
TEST(ImportRules, RoundsFractionalCountsAndRefusesNegativeOnes) {
    ForeignSpectrum s = WithChannels(4);
    // 2.5 rounds to 3 and 3.49 rounds to 3, so two counts are fractional. 1e3 is already whole and
    // is not counted.
    s.Counts = {7.0, 2.5, 3.49, 1e3};
    DecodedSpectrum d;
    std::string error;
    ASSERT_TRUE(TakeForeignSpectrum(s, d, error));
    EXPECT_EQ((std::array{d.Spectrum.Counts[0], d.Spectrum.Counts[1], d.Spectrum.Counts[2], d.Spectrum.Counts[3]}),
              (std::array<std::int32_t, 4>{7, 3, 3, 1000}));
    EXPECT_EQ(d.Notice, "4 channels padded with zeros to 512; 2 fractional counts rounded to whole counts");

    // A negative count, a NaN and 3e9 (above the int32 range) are each refused, and the error
    // names channel 2, the zero-based index of the third value.
    for (const double bad : {-1.0, std::numeric_limits<double>::quiet_NaN(), 3e9}) {
        s.Counts = {1.0, 2.0, bad};
        EXPECT_FALSE(TakeForeignSpectrum(s, d, error)) << bad;
        EXPECT_TRUE(error.starts_with("channel 2: ")) << error;
    }
}

TEST(ImportRules, DropsASmallSquareTermAndReplacesALargeOneByTheLeastSquaresLine) {
    double offset = 0, gain = 0;
    // replaced starts as true so the test shows that the call sets it to false.
    bool replaced = true;
    // 1000 channels: 2e-7 x 999^2 = 0.1996 keV against 0.5 x 0.75 keV: dropped.
    StraightCalibration(-1.5, 0.75, 2e-7, 1000, offset, gain, replaced);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(offset, -1.5);
    EXPECT_EQ(gain, 0.75);
    // Pure square term over 0..2: points 0, 1, 4; the least-squares line is -1/3 + 2x.
    StraightCalibration(0.0, 1.0, 1.0, 3, offset, gain, replaced);
    EXPECT_TRUE(replaced);
    // With the linear term 1 added, the points are 0, 2 and 6, which gives slope 3 and intercept
    // 8/3 - 3 = -1/3.
    EXPECT_NEAR(gain, 1.0 + 2.0, 1e-12);
    EXPECT_NEAR(offset, -1.0 / 3.0, 1e-12);

    ForeignSpectrum s = WithChannels(1000);
    s.Coefficients = {0.0, 0.01, 1e-5};  // 10 keV of square term at the end: replaced
    DecodedSpectrum d;
    std::string error;
    ASSERT_TRUE(TakeForeignSpectrum(s, d, error));
    EXPECT_NE(d.Notice.find("quadratic energy term replaced by the least-squares line"), std::string::npos);
    // Over channels 0 to n-1, the least-squares slope of a square term a*x^2 is a*(n-1), here 1e-5
    // * 999, which is added to the linear 0.01.
    EXPECT_NEAR(d.Spectrum.Gain, 0.01 + 1e-5 * 999, 1e-6);
}

TEST(ImportRules, ConvertsEnergyUnitsAndIgnoresOthers) {
    struct Case {
        const char* Unit;
        bool Calibrated;
        float Gain;
    };
    // The coefficients {0, 10} are given in the stated unit. eV becomes a gain of 0.01 keV, "KEV"
    // (case does not matter) becomes 10, and MeV becomes 10000. "Channel" and an empty unit leave
    // the spectrum uncalibrated with gain 0.
    for (const Case c : {Case{"eV", true, 0.01f}, Case{"KEV", true, 10.0f}, Case{"MeV", true, 10000.0f},
                         Case{"Channel", false, 0.0f}, Case{"", false, 0.0f}}) {
        ForeignSpectrum s = WithChannels(8);
        s.Coefficients = {0.0, 10.0};
        s.Unit = c.Unit;
        DecodedSpectrum d;
        std::string error;
        ASSERT_TRUE(TakeForeignSpectrum(s, d, error));
        EXPECT_EQ(d.Spectrum.Calibrated, c.Calibrated) << c.Unit;
        EXPECT_FLOAT_EQ(d.Spectrum.Gain, c.Gain) << c.Unit;
        // The marker is 0 for a calibrated spectrum and 1 for an uncalibrated one.
        EXPECT_EQ(d.Spectrum.Header.CalibrationMarker, c.Calibrated ? 0.0f : 1.0f);
    }
}

TEST(ImportRules, RoundsTimesToTheHeadersTenthsAndRefusesNegativeOnes) {
    ForeignSpectrum s = WithChannels(8);
    s.LiveSeconds = 118.24;
    s.RealSeconds = 120.56;
    DecodedSpectrum d;
    std::string error;
    ASSERT_TRUE(TakeForeignSpectrum(s, d, error));
    // Times are rounded to the nearest tenth, not cut off: 118.24 s gives 1182 and 120.56 s gives
    // 1206.
    EXPECT_EQ(d.Spectrum.Header.LiveTime, 1182);
    EXPECT_EQ(d.Spectrum.Header.RealTime, 1206);
    // A negative live time is refused.
    s.LiveSeconds = -1.0;
    EXPECT_FALSE(TakeForeignSpectrum(s, d, error));
}

// A file without ROI windows leaves the operator's windows as they are; colours are never in a file.
TEST(ImportRules, KeepsTheCurrentRoiWindowsTheFileDoesNotFill) {
    ForeignSpectrum s = WithChannels(600);
    // A window with bounds 700 and 3 on a 600-channel spectrum becomes channels 3 to 599: the
    // bounds are put in order and the upper one is cut back to the last channel.
    s.Rois = {{700, 3}};
    DecodedSpectrum d;
    std::string error;
    ASSERT_TRUE(TakeForeignSpectrum(s, d, error));
    RoiTable current;
    current.Entries[0] = {1, 1, {}, 10, 20, 0xFF, 0};
    current.Entries[1] = {1, 1, {}, 30, 40, 0xFF00, 0};
    // Entry 0 takes its channels from the file and keeps the current colour, while entry 1, which
    // the file does not fill, is kept exactly as it was.
    const SpectrumHeader h = ImportedHeader(d, current);
    EXPECT_EQ((std::array{h.RoiLch[0], h.RoiHch[0], h.RoiColor[0]}), (std::array<std::int16_t, 3>{3, 599, 0xFF}));
    EXPECT_EQ((std::array{h.RoiLch[1], h.RoiHch[1]}), (std::array<std::int16_t, 2>{30, 40}));
    EXPECT_EQ(h.RoiColor[1], static_cast<std::int16_t>(0xFF00));
}

}  // namespace
}  // namespace ztmca::testing
