// Statistical acceptance of the fit and the search on synthetic spectra: 1000 trials per case
// with a fixed seed. Thousands of fits: skipped in the sanitizer build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "peaks/expected_fwhm.h"
#include "peaks/peak_fit.h"
#include "peaks/peak_search.h"
#include "support/synthetic_peaks.h"

namespace ztmca {
namespace {

using testing::DrawPoisson;
using testing::ExpectedCounts;
using testing::SyntheticBackground;
using testing::SyntheticPeak;

// Each acceptance case draws this many Poisson spectra; the flat-background test splits them over
// its five levels, 200 each.
constexpr int kTrials = 1000;

#ifdef ZTMCA_SANITIZE
// Set when the sanitizer build defines ZTMCA_SANITIZE; every test here then skips itself.
constexpr bool kInstrumented = true;
#else
constexpr bool kInstrumented = false;
#endif

struct Spread {
    double Mean = 0.0;
    double Sd = 0.0;
};

// Mean and sample standard deviation with the n − 1 divisor: {1, 3} gives mean 2 and sd √2 ≈
// 1.414.
Spread SpreadOf(const std::vector<double>& values) {
    Spread s;
    for (double v : values) s.Mean += v;
    s.Mean /= static_cast<double>(values.size());
    for (double v : values) s.Sd += (v - s.Mean) * (v - s.Mean);
    s.Sd = std::sqrt(s.Sd / static_cast<double>(values.size() - 1));
    return s;
}

double MeanOf(const std::vector<double>& values) { return SpreadOf(values).Mean; }

struct PeakSamples {
    std::vector<double> centroid, centroidU, area, areaU;
};

struct FitCase {
    const char* name;
    std::vector<SyntheticPeak> peaks;
    SyntheticBackground background;
};

// Fits every trial of a case from guesses 0.6 channel off and 15 % too wide; all must converge.
std::vector<PeakSamples> RunFits(const FitCase& c, std::uint64_t seed) {
    // The seed fixes every draw, so a case sees the same spectra and reaches the same verdict on
    // each run.
    std::mt19937_64 rng(seed);
    const auto expected = ExpectedCounts(1024, c.background, c.peaks);
    std::vector<PeakGuess> guesses;
    for (std::size_t k = 0; k < c.peaks.size(); ++k) {
        // Even-numbered peaks start 0.6 channel high and odd ones 0.6 low, so the two guesses of a
        // doublet are off in opposite directions.
        guesses.push_back({c.peaks[k].Centroid + (k % 2 ? -0.6 : 0.6), 1.15 * c.peaks[k].Fwhm});
    }
    std::vector<PeakSamples> samples(c.peaks.size());
    std::vector<std::int32_t> counts;
    PeakFitter fitter;
    PeakFitResult result;
    int failed = 0;
    for (int t = 0; t < kTrials; ++t) {
        // counts is refilled each trial, and the same fitter and result serve every trial.
        DrawPoisson(expected, rng, counts);
        fitter.Fit(counts, FitRegionFor(guesses, 1024), guesses, {}, result);
        // A failed trial adds nothing to the samples, so the statistics cover only converged fits;
        // the expectation after the loop fails the case if any trial failed.
        if (!result.Converged()) {
            ++failed;
            continue;
        }
        for (std::size_t k = 0; k < c.peaks.size(); ++k) {
            samples[k].centroid.push_back(result.Peaks[k].Centroid);
            samples[k].centroidU.push_back(result.Peaks[k].CentroidUncertainty);
            samples[k].area.push_back(result.Peaks[k].Area);
            samples[k].areaU.push_back(result.Peaks[k].AreaUncertainty);
        }
    }
    EXPECT_EQ(failed, 0) << c.name;
    return samples;
}

// Bias and stated uncertainty against the observed scatter, for every peak of the case.
void ExpectUnbiasedWithHonestUncertainties(const FitCase& c, const std::vector<PeakSamples>& samples) {
    for (std::size_t k = 0; k < c.peaks.size(); ++k) {
        const Spread centroid = SpreadOf(samples[k].centroid), area = SpreadOf(samples[k].area);
        // A ratio near 1 means the uncertainty the fit states matches the scatter seen over the
        // trials; 1.1 would mean it overstates that scatter by 10 %.
        const double centroidRatio = MeanOf(samples[k].centroidU) / centroid.Sd;
        const double areaRatio = MeanOf(samples[k].areaU) / area.Sd;
        const double areaBias = area.Mean / c.peaks[k].Area - 1.0;
        std::printf("%-28s peak %zu: centroid bias %+.4f ch, sd %.4f, stated/observed %.3f; area bias %+.4f %%, "
                    "stated/observed %.3f\n",
                    c.name, k, centroid.Mean - c.peaks[k].Centroid, centroid.Sd, centroidRatio, 100.0 * areaBias, areaRatio);
        // The centroid bias must stay under 0.02 channel and the area bias under 1 %, and both
        // stated-to-observed ratios must lie between 0.9 and 1.1.
        EXPECT_LT(std::abs(centroid.Mean - c.peaks[k].Centroid), 0.02) << c.name << " peak " << k;
        EXPECT_NEAR(centroidRatio, 1.0, 0.1) << c.name << " peak " << k;
        EXPECT_LT(std::abs(areaBias), 0.01) << c.name << " peak " << k;
        EXPECT_NEAR(areaRatio, 1.0, 0.1) << c.name << " peak " << k;
    }
}

// Offset 40 and slope 0.02 per channel: 40 + 0.02 × 500 = 50 counts per channel under a peak at
// 500.
constexpr SyntheticBackground kSloped{40.0, 0.02};

TEST(PeakFitAcceptance, IsolatedPeaksFrom1000ToAMillionCounts) {
    if (kInstrumented) GTEST_SKIP() << "statistical acceptance runs outside the sanitizer build";
    const FitCase cases[] = {
        {"isolated 1e3 counts", {{500.37, 8.0, 1e3}}, kSloped},
        {"isolated 1e4 counts", {{500.37, 8.0, 1e4}}, kSloped},
        {"isolated 1e5 counts", {{500.37, 8.0, 1e5}}, kSloped},
        {"isolated 1e6 counts", {{500.37, 8.0, 1e6}}, kSloped},
        {"isolated 1e4, 3 channels", {{300.81, 3.0, 1e4}}, kSloped},
        {"isolated 1e3, no background", {{500.37, 8.0, 1e3}}, {}},
    };
    // Each case takes the next seed, 1 to 6, so no two cases share their noise.
    std::uint64_t seed = 1;
    for (const FitCase& c : cases) ExpectUnbiasedWithHonestUncertainties(c, RunFits(c, seed++));
}

TEST(PeakFitAcceptance, DoubletTwoFwhmApart) {
    if (kInstrumented) GTEST_SKIP() << "statistical acceptance runs outside the sanitizer build";
    const FitCase c{"doublet 2 FWHM", {{500.37, 8.0, 1e4}, {516.37, 8.0, 1e4}}, kSloped};
    ExpectUnbiasedWithHonestUncertainties(c, RunFits(c, 11));
}

TEST(PeakFitAcceptance, DoubletOneFwhmApartIsSeparated) {
    if (kInstrumented) GTEST_SKIP() << "statistical acceptance runs outside the sanitizer build";
    const FitCase c{"doublet 1 FWHM", {{500.37, 8.0, 1e4}, {508.37, 8.0, 1e4}}, kSloped};
    const auto samples = RunFits(c, 12);
    for (std::size_t k = 0; k < 2; ++k) {
        const auto& areas = samples[k].area;
        // Counts the trials whose area lands within 10 % of the true 1e4, that is between 9000 and
        // 11000.
        const auto within = std::count_if(areas.begin(), areas.end(), [&](double a) { return std::abs(a / 1e4 - 1.0) < 0.1; });
        std::printf("doublet 1 FWHM peak %zu: mean area %.1f, %.1f %% of trials within 10 %%\n", k, MeanOf(areas),
                    100.0 * within / static_cast<double>(areas.size()));
        EXPECT_NEAR(MeanOf(areas), 1e4, 1e3) << k;
        // At least 95 % of the trials must separate the areas that well, and the mean area may be
        // off by at most 1e3.
        EXPECT_GT(within, 0.95 * static_cast<double>(areas.size())) << k;
    }
    ExpectUnbiasedWithHonestUncertainties(c, samples);
}

// A peak's significance: its net area over the standard deviation of that area counted in a
// region of 2.5 FWHM, with the background taken from as many channels beside it.
double AreaForSignificance(double significance, double background) {
    // Solves A / √(A + 2B) = s for A, the net area over the spread of the peak region plus an
    // equal background estimate: A = (s² + √(s⁴ + 8 s² B)) / 2. For s = 5 and B = 100, A ≈ 84.3,
    // and 84.3 / √284.3 ≈ 5.0; with no background, A = s².
    const double s2 = significance * significance;
    return 0.5 * (s2 + std::sqrt(s2 * s2 + 8.0 * s2 * background));
}

TEST(PeakSearchAcceptance, FindsPeaksOfFiveSigmaAndMore) {
    if (kInstrumented) GTEST_SKIP() << "statistical acceptance runs outside the sanitizer build";
    std::mt19937_64 rng(21);
    std::uniform_real_distribution<double> significance(5.0, 8.0), offset(-0.5, 0.5);
    // Trial t uses level t % 4, so each level gets 250 trials, with a slope of a thousandth of the
    // level.
    const double levels[] = {2.0, 20.0, 200.0, 2000.0};
    PeakSearch search;
    std::vector<std::int32_t> counts;
    int peaks = 0, found = 0, spurious = 0;
    for (int t = 0; t < kTrials; ++t) {
        const SyntheticBackground background{levels[t % 4], 0.001 * levels[t % 4]};
        std::vector<SyntheticPeak> truth;
        // Nine peaks per trial, at 200, 650, … 3800, each moved by up to half a channel at random.
        for (double at = 200.0; at < 4000.0; at += 450.0) {
            const double centroid = at + offset(rng), fwhm = DefaultFwhm(centroid);
            // The background counts under 2.5 FWHM around the centroid, taken from the line's
            // value at the centroid.
            const double under = 2.5 * fwhm * (background.Offset + background.Slope * centroid);
            truth.push_back({centroid, fwhm, AreaForSignificance(significance(rng), under)});
        }
        DrawPoisson(ExpectedCounts(4096, background, truth), rng, counts);
        ASSERT_EQ(search.Run(counts, {}), SearchOutcome::Done);
        for (const SyntheticPeak& p : truth) {
            ++peaks;
            // A true peak counts as found when some found centroid lies within half its FWHM; a
            // found peak with no true peak that close counts as spurious.
            found += std::any_of(search.Peaks().begin(), search.Peaks().end(),
                                 [&](const FoundPeak& f) { return std::abs(f.Centroid - p.Centroid) <= 0.5 * p.Fwhm; });
        }
        for (const FoundPeak& f : search.Peaks()) {
            spurious += std::none_of(truth.begin(), truth.end(),
                                     [&](const SyntheticPeak& p) { return std::abs(f.Centroid - p.Centroid) <= 0.5 * p.Fwhm; });
        }
    }
    std::printf("search: %d of %d peaks of 5 to 8 sigma found (%.2f %%), %d other peaks in %d channels\n", found, peaks,
                100.0 * found / peaks, spurious, kTrials * 4096);
    EXPECT_GE(found, 0.99 * peaks);
    // Integer division gives 409, one spurious peak per 10000 channels searched.
    EXPECT_LE(spurious, kTrials * 4096 / 10000);
}

TEST(PeakSearchAcceptance, AtMostOneFalsePeakPerTenThousandChannelsOfFlatBackground) {
    if (kInstrumented) GTEST_SKIP() << "statistical acceptance runs outside the sanitizer build";
    std::mt19937_64 rng(22);
    const double levels[] = {0.2, 2.0, 20.0, 200.0, 2000.0};
    PeakSearch search;
    std::vector<std::int32_t> counts;
    for (double level : levels) {
        // Every channel has the same expected level and no peak is drawn in, so every peak found
        // is false.
        const std::vector<double> flat(kMaxChannels, level);
        int falsePeaks = 0;
        const int trials = kTrials / 5;
        for (int t = 0; t < trials; ++t) {
            DrawPoisson(flat, rng, counts);
            ASSERT_EQ(search.Run(counts, {}), SearchOutcome::Done);
            falsePeaks += static_cast<int>(search.Peaks().size());
        }
        // False peaks divided by the channels searched, trials × kMaxChannels, scaled to 10000
        // channels.
        const double per10k = 1e4 * falsePeaks / (static_cast<double>(trials) * kMaxChannels);
        std::printf("flat %.1f counts/channel: %d false peaks, %.3f per 10000 channels\n", level, falsePeaks, per10k);
        EXPECT_LE(per10k, 1.0) << level;
    }
}

}  // namespace
}  // namespace ztmca
