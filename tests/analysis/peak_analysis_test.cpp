// "Fit all found peaks" finds what the search cannot tell apart in what the fits leave over.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "analysis/peak_analysis.h"
#include "support/synthetic_peaks.h"

namespace ztmca {
namespace {

using testing::DrawPoisson;
using testing::ExpectedCounts;
using testing::SyntheticPeak;

// Only the FWHM is set; every other search setting keeps its default.
SearchSettings Fixed(double fwhm) {
    SearchSettings settings;
    settings.Fwhm = fwhm;
    return settings;
}

// The second peak is 11.2 channels, 1.4 FWHM of 8, above the first, with a fifth of its area of
// 2e5. The background is flat at 30, and the seed fixes the Poisson draw.
TEST(PeakAnalysisFitAll, APeakInAStrongerNeighboursFlankJoinsTheTableWithItsFit) {
    // A fifth of its neighbour's height, 1.4 FWHM above it: the search sees one peak.
    const std::vector<SyntheticPeak> truth{{500.0, 8.0, 2e5}, {511.2, 8.0, 4e4}};
    std::mt19937_64 rng(7);
    std::vector<std::int32_t> counts;
    DrawPoisson(ExpectedCounts(1024, {30.0, 0.0}, truth), rng, counts);
    PeakAnalysis peaks;
    ASSERT_EQ(peaks.Search(counts, Fixed(8.0)), SearchOutcome::Done);
    ASSERT_EQ(peaks.Rows().size(), 1u);

    const FitSummary summary = peaks.FitAll(counts);
    EXPECT_EQ(summary.Failed, 0) << FitStatusText(summary.LastFailure) << " " << peaks.Rows()[0].Found.Centroid;
    ASSERT_EQ(peaks.Rows().size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        const PeakRow& row = peaks.Rows()[k];
        ASSERT_EQ(row.Status, FitStatus::Converged) << k;
        // The tolerance is four times the fit's own uncertainty, so it also tests that the
        // uncertainty is not too small.
        EXPECT_NEAR(row.Fit.Centroid, truth[k].Centroid, 4.0 * row.Fit.CentroidUncertainty) << k;
        EXPECT_NEAR(row.Fit.Area, truth[k].Area, 4.0 * row.Fit.AreaUncertainty) << k;
    }
    // The added row counts as searched, with a significance of at least 4.
    EXPECT_TRUE(peaks.Rows()[1].Searched);
    EXPECT_GE(peaks.Rows()[1].Found.Significance, 4.0);
    EXPECT_EQ(peaks.Curves().size(), 1u);  // one group, one curve
}

// Over 200 Poisson draws of one peak on a sloped background, FitAll must never add a row to what
// the search found.
TEST(PeakAnalysisFitAll, AnIsolatedPeakGainsNoNeighbourFromItsNoise) {
    const std::vector<SyntheticPeak> truth{{300.4, 7.0, 5e4}};
    std::mt19937_64 rng(11);
    std::vector<std::int32_t> counts;
    PeakAnalysis peaks;
    for (int trial = 0; trial < 200; ++trial) {
        DrawPoisson(ExpectedCounts(600, {40.0, 0.02}, truth), rng, counts);
        ASSERT_EQ(peaks.Search(counts, Fixed(7.0)), SearchOutcome::Done);
        const std::size_t found = peaks.Rows().size();
        peaks.FitAll(counts);
        EXPECT_EQ(peaks.Rows().size(), found) << "trial " << trial;
    }
}

}  // namespace
}  // namespace ztmca
