/*
 * Checks PeakFitter on noiseless and Poisson-drawn synthetic spectra: single peaks, doublets with
 * shared or separate widths, eight peaks in one region, peaks at the spectrum's edges and a step
 * background, along with the status and reason of each input it refuses and of fits that find no
 * peak or do not settle. FitAll builds each fit's region with FitRegionFor over the whole spectrum
 * and returns the result. Further tests pin the region rule, check that a reused fitter keeps
 * nothing from earlier fits, and compare the sampled model curve with the spectrum.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "peaks/peak_fit.h"
#include "support/synthetic_peaks.h"

namespace ztmca {
namespace {

using testing::ExpectedCounts;
using testing::Rounded;
using testing::SyntheticBackground;
using testing::SyntheticPeak;

// The same guesses set both the region, 3 FWHM beyond the outermost guesses and clipped to the
// spectrum, and the fit's starting values.
PeakFitResult FitAll(const std::vector<std::int32_t>& counts, std::vector<PeakGuess> guesses, FitSettings settings = {}) {
    PeakFitter fitter;
    PeakFitResult result;
    fitter.Fit(counts, FitRegionFor(guesses, static_cast<std::int32_t>(counts.size())), guesses, settings, result);
    return result;
}

TEST(PeakFit, SinglePeakWithoutNoiseGivesItsParameters) {
    const SyntheticPeak peak{200.3, 7.0, 1e6};
    // Rounded leaves only each channel's rounding as noise, so the fit should find the true values
    // almost exactly.
    const auto counts = Rounded(ExpectedCounts(512, {40.0, 0.1}, {&peak, 1}));
    // Started 1.5 channels off and 30 % too wide.
    const auto r = FitAll(counts, {{201.8, 9.1}});
    ASSERT_TRUE(r.Converged()) << r.Reason();
    ASSERT_EQ(r.PeakCount, 1);
    EXPECT_NEAR(r.Peaks[0].Centroid, 200.3, 0.01);
    EXPECT_NEAR(r.Peaks[0].Fwhm, 7.0, 0.01);
    EXPECT_NEAR(r.Peaks[0].Area, 1e6, 1e6 * 1e-3);
    EXPECT_NEAR(r.Model.Slope, 0.1, 0.01);
    // Uncertainties of a million-count peak: about FWHM / 2.35 / 1000 and 1000.
    EXPECT_NEAR(r.Peaks[0].CentroidUncertainty, 7.0 / 2.3548 / 1000.0, 1e-3);
    EXPECT_NEAR(r.Peaks[0].AreaUncertainty, 1000.0, 150.0);
    EXPECT_LT(r.ChiSquarePerDof, 0.1);  // only the rounding is left
    // The degrees of freedom are the region's channels less the five this check subtracts for one
    // peak on a line.
    EXPECT_EQ(r.DegreesOfFreedom, r.Region.Last - r.Region.First + 1 - 5);
    EXPECT_TRUE(r.Reason().empty());
}

TEST(PeakFit, StepBackgroundIsFittedWhenAsked) {
    const SyntheticPeak peak{300.0, 8.0, 2e5};
    auto expected = ExpectedCounts(600, {30.0, 0.0}, {&peak, 1});
    // A step of 1e-4 of the area on the low-channel side, as the model defines it.
    for (int c = 0; c < 600; ++c) expected[c] += 1e-4 * 2e5 * 0.5 * std::erfc((c - 300.0) / (8.0 / 2.3548) / std::sqrt(2.0));
    const auto counts = Rounded(expected);
    FitSettings step;
    step.Background = BackgroundShape::Step;
    const auto r = FitAll(counts, {{299.0, 8.0}}, step);
    ASSERT_TRUE(r.Converged()) << r.Reason();
    EXPECT_NEAR(r.Model.StepRatio, 1e-4, 2e-6);
    EXPECT_NEAR(r.Peaks[0].Area, 2e5, 2e5 * 2e-3);
    EXPECT_NEAR(r.Peaks[0].Centroid, 300.0, 1e-3);
    // A line cannot follow the step: the fit leaves residuals the step fit does not.
    const auto linear = FitAll(counts, {{299.0, 8.0}});
    ASSERT_TRUE(linear.Converged());
    EXPECT_EQ(linear.Model.StepRatio, 0.0);
    // The linear fit must leave a χ² per degree of freedom more than 20 times that of the step
    // fit.
    EXPECT_GT(linear.ChiSquarePerDof, 20.0 * r.ChiSquarePerDof);
}

TEST(PeakFit, PeakOnAnEmptyBackground) {
    // X-ray lines often sit on nothing: the background's best value is zero, at its bound.
    const SyntheticPeak peak{120.4, 5.0, 2000.0};
    std::mt19937_64 rng(3);
    std::vector<std::int32_t> counts;
    // Poisson draws with no background, so most channels away from the peak hold zero.
    testing::DrawPoisson(ExpectedCounts(256, {}, {&peak, 1}), rng, counts);
    const auto r = FitAll(counts, {{121.0, 6.0}});
    ASSERT_TRUE(r.Converged()) << r.Reason();
    // Exact zeros: the background parameters stop at their lower bound rather than going negative.
    EXPECT_EQ(r.Model.Offset, 0.0);
    EXPECT_EQ(r.Model.Slope, 0.0);
    EXPECT_NEAR(r.Peaks[0].Centroid, 120.4, 3.0 * r.Peaks[0].CentroidUncertainty);
    EXPECT_NEAR(r.Peaks[0].Area, 2000.0, 3.0 * r.Peaks[0].AreaUncertainty);
    // With no background under it, the area's uncertainty is about √2000 ≈ 44.7.
    EXPECT_NEAR(r.Peaks[0].AreaUncertainty, std::sqrt(2000.0), 5.0);
}

TEST(PeakFit, DoubletOneFwhmApartIsSeparated) {
    const SyntheticPeak peaks[] = {{400.0, 6.0, 5e4}, {406.0, 6.0, 5e4}};
    const auto counts = Rounded(ExpectedCounts(800, {100.0, 0.0}, peaks));
    // The peaks are 6 channels apart with a FWHM of 6, each guessed 1 channel outwards; the
    // default settings share one width between them.
    const auto r = FitAll(counts, {{399.0, 6.0}, {407.0, 6.0}});
    ASSERT_TRUE(r.Converged()) << r.Reason();
    ASSERT_EQ(r.PeakCount, 2);
    EXPECT_NEAR(r.Peaks[0].Centroid, 400.0, 0.05);
    EXPECT_NEAR(r.Peaks[1].Centroid, 406.0, 0.05);
    EXPECT_NEAR(r.Peaks[0].Area, 5e4, 500.0);
    EXPECT_NEAR(r.Peaks[1].Area, 5e4, 500.0);
    // One width shared by both, with one uncertainty.
    EXPECT_EQ(r.Peaks[0].Fwhm, r.Peaks[1].Fwhm);
    EXPECT_EQ(r.Peaks[0].FwhmUncertainty, r.Peaks[1].FwhmUncertainty);
}

TEST(PeakFit, SeparateWidthsWhenNotShared) {
    const SyntheticPeak peaks[] = {{300.0, 5.0, 1e5}, {318.0, 9.0, 1e5}};
    const auto counts = Rounded(ExpectedCounts(600, {20.0, 0.0}, peaks));
    FitSettings own;
    // Without sharing, each peak gets its own FWHM, found here from the same guess of 7 for both.
    own.ShareWidth = false;
    const auto r = FitAll(counts, {{300.0, 7.0}, {318.0, 7.0}}, own);
    ASSERT_TRUE(r.Converged()) << r.Reason();
    EXPECT_NEAR(r.Peaks[0].Fwhm, 5.0, 0.02);
    EXPECT_NEAR(r.Peaks[1].Fwhm, 9.0, 0.02);
}

TEST(PeakFit, EightPeaksInOneRegion) {
    std::vector<SyntheticPeak> peaks;
    std::vector<PeakGuess> guesses;
    for (int k = 0; k < 8; ++k) {
        // The peaks are 9 channels, 1.5 FWHM, apart, with areas cycling 2e4, 4e4, 6e4; the guesses
        // are 0.8 channel off, alternating low and high.
        peaks.push_back({1000.0 + 9.0 * k, 6.0, 2e4 * (1 + k % 3)});
        guesses.push_back({1000.0 + 9.0 * k + (k % 2 ? 0.8 : -0.8), 6.0});
    }
    const auto counts = Rounded(ExpectedCounts(2048, {50.0, 0.01}, peaks));
    const auto r = FitAll(counts, guesses);
    ASSERT_TRUE(r.Converged()) << r.Reason();
    for (int k = 0; k < 8; ++k) {
        EXPECT_NEAR(r.Peaks[k].Centroid, peaks[k].Centroid, 0.02) << k;
        EXPECT_NEAR(r.Peaks[k].Area, peaks[k].Area, peaks[k].Area * 5e-3) << k;
    }
}

TEST(PeakFit, PeaksAtTheEdgesOfTheSpectrum) {
    const SyntheticPeak peaks[] = {{4.0, 4.0, 2e4}, {251.0, 4.0, 2e4}};
    const auto counts = Rounded(ExpectedCounts(256, {10.0, 0.0}, peaks));
    for (const SyntheticPeak& p : peaks) {
        const auto r = FitAll(counts, {{p.Centroid, 4.0}});
        ASSERT_TRUE(r.Converged()) << p.Centroid << ": " << r.Reason();
        // The region of the peak at 4 is clipped at channel 0, that of the peak at 251 at channel
        // 255, the last.
        EXPECT_TRUE(r.Region.First == 0 || r.Region.Last == 255);
        EXPECT_NEAR(r.Peaks[0].Centroid, p.Centroid, 0.05);
        EXPECT_NEAR(r.Peaks[0].Area, 2e4, 2e4 * 0.01);
    }
}

TEST(PeakFit, UnusableInputIsRefusedWithItsReason) {
    // negative holds one channel at −5; each vector serves one or more cases.
    std::vector<std::int32_t> flat(256, 100), empty(256, 0), negative(256, 100);
    negative[130] = -5;
    PeakFitter fitter;
    struct Case {
        const char* what;
        const std::vector<std::int32_t>& counts;
        FitRegion region;
        std::vector<PeakGuess> guesses;
        FitStatus expected;
    };
    // One fitter serves every case, and each refusal must set a non-empty reason and not count as
    // converged. Nine guesses are one more than a fit takes, a region ending at 256 passes the
    // last of 256 channels, and 128 to 132 covers five channels.
    const std::vector<Case> cases = {
        {"no guess", flat, {100, 160}, {}, FitStatus::NoPeaks},
        {"nine peaks", flat, {100, 160}, std::vector<PeakGuess>(9, {130.0, 5.0}), FitStatus::NoPeaks},
        {"centroid outside", flat, {100, 160}, {{170.0, 5.0}}, FitStatus::BadGuess},
        {"zero width", flat, {100, 160}, {{130.0, 0.0}}, FitStatus::BadGuess},
        {"NaN width", flat, {100, 160}, {{130.0, std::nan("")}}, FitStatus::BadGuess},
        {"past the end", flat, {200, 256}, {{230.0, 5.0}}, FitStatus::BadRegion},
        {"reversed", flat, {160, 100}, {{130.0, 5.0}}, FitStatus::BadRegion},
        {"five channels", flat, {128, 132}, {{130.0, 5.0}}, FitStatus::RegionTooSmall},
        {"negative count", negative, {100, 160}, {{130.0, 5.0}}, FitStatus::NegativeCounts},
        {"empty region", empty, {100, 160}, {{130.0, 5.0}}, FitStatus::NoCounts},
    };
    for (const Case& c : cases) {
        PeakFitResult r;
        fitter.Fit(c.counts, c.region, c.guesses, {}, r);
        EXPECT_EQ(r.Status, c.expected) << c.what;
        EXPECT_FALSE(r.Converged()) << c.what;
        EXPECT_FALSE(r.Reason().empty()) << c.what;
    }
}

TEST(PeakFit, FitsThatFindNoPeakOrDoNotSettleSaySo) {
    // A flat background: the area goes to zero and the centroid is nowhere in particular.
    std::vector<std::int32_t> flat(256, 100);
    // A flat spectrum must report NoPeak rather than a fitted peak.
    EXPECT_EQ(FitAll(flat, {{128.0, 6.0}}).Status, FitStatus::NoPeak);
    // A single lonely count: nothing to fit a Gaussian and a line to.
    std::vector<std::int32_t> one(256, 0);
    one[128] = 1;
    EXPECT_FALSE(FitAll(one, {{128.0, 6.0}}).Converged());
    // A real peak, but too few iterations allowed from a poor start.
    const SyntheticPeak peak{128.0, 6.0, 1e5};
    FitSettings hurried;
    // One iteration from 3 channels off and about 29 % too wide cannot reach the optimum, so the
    // status is NotConverged with its fixed reason text.
    hurried.MaxIterations = 1;
    const auto r = FitAll(Rounded(ExpectedCounts(256, {10.0, 0.0}, {&peak, 1})), {{131.0, 9.0}}, hurried);
    EXPECT_EQ(r.Status, FitStatus::NotConverged);
    EXPECT_EQ(r.Reason(), "Fit did not converge");
}

TEST(PeakFit, AFitterGivesTheSameResultWhateverItFittedBefore) {
    const SyntheticPeak peaks[] = {{100.0, 5.0, 3e4}, {300.0, 8.0, 1e4}, {306.0, 8.0, 1e4}};
    std::mt19937_64 rng(7);
    std::vector<std::int32_t> counts;
    testing::DrawPoisson(ExpectedCounts(512, {20.0, 0.0}, peaks), rng, counts);
    const std::vector<PeakGuess> single = {{100.0, 5.0}}, doublet = {{299.0, 8.0}, {307.0, 8.0}};
    FitSettings step;
    step.Background = BackgroundShape::Step;
    PeakFitter fresh, used;
    PeakFitResult first, again;
    fresh.Fit(counts, FitRegionFor(single, 512), single, {}, first);
    // used first fits the doublet with a step background, then the same single peak as fresh; the
    // results must match bit for bit, so nothing of the earlier fit may carry over.
    used.Fit(counts, FitRegionFor(doublet, 512), doublet, step, again);
    used.Fit(counts, FitRegionFor(single, 512), single, {}, again);
    ASSERT_TRUE(first.Converged());
    EXPECT_EQ(first.Peaks[0].Centroid, again.Peaks[0].Centroid);
    EXPECT_EQ(first.Peaks[0].AreaUncertainty, again.Peaks[0].AreaUncertainty);
    EXPECT_EQ(first.ChiSquarePerDof, again.ChiSquarePerDof);
}

TEST(PeakFit, RegionSpansThreeFwhmBeyondTheOuterPeaks) {
    const std::vector<PeakGuess> peaks = {{500.0, 10.0}, {480.5, 4.0}};
    // The lower edge comes from the peak at 480.5: 480.5 − 3 × 4 = 468.5, giving 468; the upper
    // edge from 500 + 3 × 10 = 530.
    EXPECT_EQ(FitRegionFor(peaks, 4096).First, 468);
    EXPECT_EQ(FitRegionFor(peaks, 4096).Last, 530);
    // With 510 channels the upper edge is clipped to the last channel, 509.
    EXPECT_EQ(FitRegionFor(peaks, 510).Last, 509);
    // 2 − 3 × 3 = −7 is clipped to channel 0.
    EXPECT_EQ(FitRegionFor(std::vector<PeakGuess>{{2.0, 3.0}}, 4096).First, 0);
}

TEST(PeakModel, SampledCurveIsTheModelPerChannel) {
    const SyntheticPeak peak{64.2, 5.0, 5e3};
    const auto expected = ExpectedCounts(128, {12.0, 0.05}, {&peak, 1});
    const auto r = FitAll(Rounded(expected), {{64.0, 5.0}});
    ASSERT_TRUE(r.Converged());
    std::vector<double> curve(40), background(40);
    // SampleModel and SampleBackground fill the given vector from channel 44 on, one value per
    // channel, here 44 to 83.
    SampleModel(r.Model, 44, curve);
    SampleBackground(r.Model, 44, background);
    for (int i = 0; i < 40; ++i) {
        // The curve must lie within 0.6 of the unrounded expectation, since the fit saw counts
        // rounded by up to 0.5.
        EXPECT_NEAR(curve[i], expected[44 + i], 0.6) << i;
        EXPECT_NEAR(background[i], 12.0 + 0.05 * (44 + i), 0.3) << i;
    }
}

}  // namespace
}  // namespace ztmca
