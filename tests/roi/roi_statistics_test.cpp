/*
 * Tests the ROI statistics. The net uncertainty from MeasureRoiStatistics is checked against a
 * Poisson propagation built by adding one count to each channel in turn. MeasureRoiRow's centroid,
 * FWHM and rate are checked on a known peak, and RoiTableText's table with and without an energy
 * calibration. A thousand seeded Poisson trials then compare the mean net with the noise-free net
 * and the stated uncertainty with the observed scatter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "analysis/roi_report.h"
#include "roi/roi_statistics.h"

namespace ztmca {
namespace {

// Independent of the coefficients' formula: each channel's coefficient is how much the plot's net
// moves when that channel gains one count.
double PerturbedVariance(std::vector<std::int32_t> counts, std::int32_t low, std::int32_t high) {
    const double base = IntegrateWindow(counts, low, high).Net;
    double variance = 0.0;
    for (std::size_t ch = 0; ch < counts.size(); ++ch) {
        const std::int32_t n = counts[ch];
        counts[ch] += 1;
        // The net is linear in the counts, so one extra count in a channel moves it by that
        // channel's coefficient a. Weighting a² by the Poisson variance n gives the sum of a² × n.
        const double a = IntegrateWindow(counts, low, high).Net - base;
        // The channel is restored before the next one is perturbed, so each coefficient is
        // measured alone.
        counts[ch] = n;
        variance += a * a * n;
    }
    return variance;
}

TEST(RoiStatistics, NetUncertaintyIsThePoissonSumOfEachChannelsCoefficient) {
    std::vector<std::int32_t> counts(64);
    // Counts repeat between 20 and 32, with a peak of 400 at channel 30.
    for (std::size_t ch = 0; ch < counts.size(); ++ch) counts[ch] = 20 + static_cast<std::int32_t>((ch * 7) % 13);
    counts[30] = 400;
    struct Window {
        std::int32_t Low, High;
    } windows[] = {
        {25, 36},  // inside: L enters gross and background
        {0, 6},    // L - 1 and L - 2 stand in as channel 0: one coefficient for several roles
        {1, 8},
        {55, 63},  // R + 1 and R + 2 past the end
        {60, 64},
        {30, 31},  // one channel
    };
    for (const Window& w : windows) {
        const RoiStatistics s = MeasureRoiStatistics(counts, w.Low, w.High);
        EXPECT_EQ(s.Sums.Net, IntegrateWindow(counts, w.Low, w.High).Net);
        EXPECT_NEAR(s.NetUncertainty, std::sqrt(PerturbedVariance(counts, w.Low, w.High)), 1e-3)
            << w.Low << ".." << w.High;
    }
    // The window 70 to 80 lies wholly past the 64 channels: zero uncertainty and no centroid.
    const RoiStatistics outside = MeasureRoiStatistics(counts, 70, 80);
    EXPECT_EQ(outside.NetUncertainty, 0.0);
    EXPECT_FALSE(outside.HasCentroid);
}

TEST(RoiStatistics, CentroidAndFwhmOfASymmetricPeakOnASlope) {
    std::vector<std::int32_t> counts(200);
    for (std::size_t ch = 0; ch < counts.size(); ++ch) counts[ch] = 100 + static_cast<std::int32_t>(ch);
    const std::int32_t peak[] = {0, 10, 20, 10, 0};
    // Background 100 + ch rises one count per channel; the peak 0, 500, 1000, 500, 0 on channels
    // 98 to 102 is symmetric about 100.
    for (int i = 0; i < 5; ++i) counts[static_cast<std::size_t>(98 + i)] += peak[i] * 50;
    const RoiRow row = MeasureRoiRow(counts, 3, "Cs", 90, 111, 20.0);
    ASSERT_TRUE(row.Statistics.HasCentroid);
    EXPECT_NEAR(row.Statistics.Centroid, 100.0, 1e-9);
    ASSERT_TRUE(row.HasFwhm);
    // FwhmChannels equals the distance between the two half-maximum points, which are centred on
    // 100 within 0.05.
    EXPECT_NEAR(row.FwhmRight - row.FwhmLeft, row.FwhmChannels, 1e-5);
    EXPECT_NEAR(0.5 * (row.FwhmRight + row.FwhmLeft), 100.0, 0.05);
    ASSERT_TRUE(row.HasRate);
    EXPECT_DOUBLE_EQ(row.NetRate, row.Statistics.Sums.Net / 20.0);
    EXPECT_DOUBLE_EQ(row.NetRateUncertainty, row.Statistics.NetUncertainty / 20.0);
    // A time of zero gives no rate.
    EXPECT_FALSE(MeasureRoiRow(counts, 3, "Cs", 90, 111, 0.0).HasRate);
}

TEST(RoiTableText, HeaderNamesUnitsAndCellsFollowTheCalibration) {
    std::vector<std::int32_t> counts(64, 10);
    // Flat 10 with 110 at channel 20: the gross over 15 to 25 is 11 × 10 + 100 = 210, the net 100
    // and the centroid 20. The rate is 100 / 10.0 = 10.0000.
    counts[20] = 110;
    const RoiRow rows[] = {MeasureRoiRow(counts, 0, "Fe,Ka", 15, 26, 10.0)};
    EnergyCalibration none;
    // The name contains the comma separator, so it is quoted in the comma table but not in the tab
    // one.
    EXPECT_EQ(RoiTableText(rows, none, ','),
              "ROI,Name,Low [ch],High [ch],Centroid [ch],FWHM [ch],Gross [counts],Net [counts],"
              "Net uncertainty [counts],Net rate [1/s],Net rate uncertainty [1/s]\n"
              "0,\"Fe,Ka\",15,26,20.00,1.10,210,100.0,19.4,10.0000,1.9365\n");
    // The cells fit energy = 1.0 + 0.5 × channel: 15 → 8.500, 26 → 14.000 and centroid 20 →
    // 11.000, while the 1.10-channel FWHM becomes 0.550.
    EnergyCalibration keV{1, {'k', 'e', 'V'}, 0.5f, 1.0f};
    const std::string tab = RoiTableText(rows, keV, '\t');
    EXPECT_TRUE(tab.starts_with("ROI\tName\tLow [ch]\tHigh [ch]\tLow [keV]\tHigh [keV]\tCentroid [ch]\tCentroid [keV]"));
    EXPECT_NE(tab.find("\n0\tFe,Ka\t15\t26\t8.500\t14.000\t20.00\t11.000\t1.10\t0.550\t210\t"), std::string::npos) << tab;
}

// Known Gaussian on a straight background with Poisson noise: the net's mean is the noise-free
// net and its stated uncertainty the observed scatter.
TEST(RoiStatistics, NetAndUncertaintyOverThousandPoissonTrials) {
#ifdef ZTMCA_SANITIZE
    GTEST_SKIP() << "statistics run outside the sanitizer build";
#endif
    constexpr int kChannels = 300;
    constexpr std::int32_t kLow = 120, kHigh = 181;
    std::vector<double> expected(kChannels);
    for (int ch = 0; ch < kChannels; ++ch) {
        const double z = (ch - 150.3) / 6.0;
        // Straight background 200 − 0.3 × ch plus a Gaussian of area 20000 and width 6 centred at
        // 150.3; the window 120 to 181 spans about five widths on each side.
        expected[static_cast<std::size_t>(ch)] = 200.0 - 0.3 * ch + 20000.0 / (6.0 * std::sqrt(2.0 * M_PI)) * std::exp(-0.5 * z * z);
    }
    std::vector<std::int32_t> counts(kChannels);
    for (int ch = 0; ch < kChannels; ++ch)
        counts[static_cast<std::size_t>(ch)] = static_cast<std::int32_t>(std::lround(expected[static_cast<std::size_t>(ch)]));
    // The rounded expectations give the noise-free net that the mean of the trials is compared
    // with.
    const double noiseFree = IntegrateWindow(counts, kLow, kHigh).Net;

    // A fixed seed makes the thousand trials the same on every run.
    std::mt19937_64 random(20261212);
    constexpr int kTrials = 1000;
    double sum = 0.0, squares = 0.0, stated = 0.0;
    for (int trial = 0; trial < kTrials; ++trial) {
        for (int ch = 0; ch < kChannels; ++ch)
            counts[static_cast<std::size_t>(ch)] =
                std::poisson_distribution<std::int32_t>(expected[static_cast<std::size_t>(ch)])(random);
        const RoiStatistics s = MeasureRoiStatistics(counts, kLow, kHigh);
        sum += s.Sums.Net;
        squares += static_cast<double>(s.Sums.Net) * s.Sums.Net;
        stated += s.NetUncertainty;
    }
    const double mean = sum / kTrials;
    // The sample standard deviation of the nets, dividing by kTrials − 1.
    const double scatter = std::sqrt((squares - kTrials * mean * mean) / (kTrials - 1));
    EXPECT_NEAR(mean, noiseFree, 0.01 * noiseFree);
    // The mean must lie within 1 % of the noise-free net, and the average stated uncertainty
    // within 10 % of the observed scatter.
    EXPECT_NEAR(stated / kTrials, scatter, 0.10 * scatter);
}

}  // namespace
}  // namespace ztmca
