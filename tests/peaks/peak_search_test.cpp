/*
 * Checks the expected-width helper and the peak search on spectra from the synthetic-peak helpers,
 * rounded to whole counts before each search. A test calls Run on one PeakSearch with counts and
 * settings, checks the returned SearchOutcome, and only then reads Peaks() and Significance() for
 * that run's results. The same PeakSearch is reused, and each Run must replace what the last one
 * found: a refused run or a higher threshold leaves Peaks() empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "peaks/expected_fwhm.h"
#include "peaks/peak_search.h"
#include "support/synthetic_peaks.h"

namespace ztmca {
namespace {

using testing::ExpectedCounts;
using testing::Rounded;
using testing::SyntheticPeak;

// A hint's width scales with the square root of the channel over the hint's channel: 8 × sqrt(1000
// / 250) = 16. Without a usable hint the width is the larger of 3 channels and 2.5 % of the
// channel, so 1000 gives 25. An infinite hint width falls back to that default just as a zero one
// does.
TEST(ExpectedFwhm, DefaultAndScaledFromAHint) {
    struct Case {
        double channel;
        FwhmHint hint;
        double fwhm;
    };
    const Case cases[] = {
        {10.0, {}, 3.0},                      // 3 channels at the low end
        {120.0, {}, 3.0},                     // where 2.5 % reaches 3
        {4000.0, {}, 100.0},                  // 2.5 % above
        {1000.0, {250.0, 8.0}, 16.0},         // square-root scaling from the hint
        {250.0, {250.0, 8.0}, 8.0},
        {1.0, {250.0, 8.0}, kMinExpectedFwhm},  // never below two channels
        {1000.0, {250.0, 0.0}, 25.0},         // no width: no hint
        {1000.0, {0.0, 8.0}, 25.0},           // no channel: no hint
        {1000.0, {250.0, std::numeric_limits<double>::infinity()}, 25.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ExpectedFwhm(c.channel, c.hint), c.fwhm) << c.channel;
}

TEST(PeakSearch, FindsEachPeakAtItsCentroid) {
    // Widths as the default expects them, one peak close to the low end.
    const SyntheticPeak peaks[] = {{3.0, 3.0, 400.0}, {300.4, 7.51, 3000.0}, {1200.0, 30.0, 2e4}};
    // A level background of 20 counts a channel. The widths follow the default: 3 at channel 3,
    // 2.5 % of 300.4 = 7.51, and 2.5 % of 1200 = 30.
    const auto counts = Rounded(ExpectedCounts(4096, {20.0, 0.0}, peaks));
    PeakSearch search;
    ASSERT_EQ(search.Run(counts, {}), SearchOutcome::Done);
    ASSERT_EQ(search.Peaks().size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const FoundPeak& found = search.Peaks()[k];
        EXPECT_NEAR(found.Centroid, peaks[k].Centroid, 0.5) << k;
        // Channel is the centroid rounded to the nearest channel, so 300.4 gives 300. The reported
        // Fwhm is the default width at that channel, not a fitted one.
        EXPECT_EQ(found.Channel, std::lround(peaks[k].Centroid)) << k;
        EXPECT_GT(found.Significance, 10.0) << k;
        EXPECT_DOUBLE_EQ(found.Fwhm, DefaultFwhm(found.Channel)) << k;
    }
    // Two channels from the high end the filter narrows to fit, and still finds the peak,
    // within half its width (the fit refines it).
    const SyntheticPeak last{253.0, 6.3, 1500.0};
    // Channel 253 is two short of the last channel, 255, in a 256-channel spectrum.
    ASSERT_EQ(search.Run(Rounded(ExpectedCounts(256, {20.0, 0.0}, {&last, 1})), {}), SearchOutcome::Done);
    ASSERT_EQ(search.Peaks().size(), 1u);
    EXPECT_NEAR(search.Peaks()[0].Centroid, 253.0, 0.5 * 6.3);
}

TEST(PeakSearch, ASmoothBackgroundHasNoPeaks) {
    // A steep line up to both ends, and a wide hump (a continuum, 40 times the expected width).
    const SyntheticPeak hump{2000.0, 2000.0, 5e6};
    // The default width at channel 2000 is 2.5 % of it, 50 channels, so a width of 2000 is 40
    // times that.
    const auto counts = Rounded(ExpectedCounts(4096, {100.0, 5.0}, {&hump, 1}));
    PeakSearch search;
    ASSERT_EQ(search.Run(counts, {}), SearchOutcome::Done);
    EXPECT_TRUE(search.Peaks().empty());
}

TEST(PeakSearch, ThresholdDecidesWhichPeaksCount) {
    // On 100 counts per channel a 200-count peak of 3 channels is about 6 standard deviations.
    const SyntheticPeak peak{500.0, 3.0, 200.0};
    const auto counts = Rounded(ExpectedCounts(1024, {100.0, 0.0}, {&peak, 1}));
    PeakSearch search;
    SearchSettings settings;
    settings.Fwhm = 3.0;
    ASSERT_EQ(search.Run(counts, settings), SearchOutcome::Done);
    ASSERT_EQ(search.Peaks().size(), 1u);
    const double significance = search.Peaks()[0].Significance;
    EXPECT_GT(significance, 5.0);
    // Set half a unit above the peak's own significance, the threshold must drop the only peak in
    // the same spectrum.
    settings.Threshold = significance + 0.5;
    ASSERT_EQ(search.Run(counts, settings), SearchOutcome::Done);
    EXPECT_TRUE(search.Peaks().empty());
}

TEST(PeakSearch, DoubletTwoFwhmApartGivesTwoPeaks) {
    // The centroids are 20 channels apart, twice the width of 10. Peaks() lists them with the
    // lower channel at index 0.
    const SyntheticPeak peaks[] = {{1000.0, 10.0, 2e4}, {1020.0, 10.0, 2e4}};
    const auto counts = Rounded(ExpectedCounts(2048, {50.0, 0.0}, peaks));
    PeakSearch search;
    SearchSettings settings;
    settings.Fwhm = 10.0;
    ASSERT_EQ(search.Run(counts, settings), SearchOutcome::Done);
    ASSERT_EQ(search.Peaks().size(), 2u);
    EXPECT_NEAR(search.Peaks()[0].Centroid, 1000.0, 1.5);
    EXPECT_NEAR(search.Peaks()[1].Centroid, 1020.0, 1.5);
}

TEST(PeakSearch, SingleChannelSpikeIsNotAPeakWhenTooNarrow) {
    std::vector<std::int32_t> counts(1024, 100);
    counts[400] = 200;  // significant wherever the 3-channel centre box holds it
    PeakSearch search;
    SearchSettings settings;
    // Only MinWidth changes between the two runs: the spike is found with 1 and not with 4.
    settings.Fwhm = 1.0;
    settings.Threshold = 4.0;
    settings.MinWidth = 1;
    ASSERT_EQ(search.Run(counts, settings), SearchOutcome::Done);
    EXPECT_EQ(search.Peaks().size(), 1u);
    settings.MinWidth = 4;
    ASSERT_EQ(search.Run(counts, settings), SearchOutcome::Done);
    EXPECT_TRUE(search.Peaks().empty());
}

TEST(PeakSearch, GarbageInputFindsNothing) {
    PeakSearch search;
    // An empty spectrum, one channel, a lone spike in three channels, 8192 empty channels and 512
    // negative ones. Each must end Done, with no peaks and only finite significance values.
    const std::vector<std::vector<std::int32_t>> spectra = {
        {}, {5}, {0, 1000, 0}, std::vector<std::int32_t>(8192, 0), std::vector<std::int32_t>(512, -1000)};
    for (const auto& counts : spectra) {
        ASSERT_EQ(search.Run(counts, {}), SearchOutcome::Done) << counts.size();
        EXPECT_TRUE(search.Peaks().empty()) << counts.size();
        for (double s : search.Significance()) EXPECT_TRUE(std::isfinite(s));
    }
    // Negative contents count as empty channels: the peak beside them is still found.
    const SyntheticPeak peak{100.0, 4.0, 500.0};
    auto counts = Rounded(ExpectedCounts(256, {10.0, 0.0}, {&peak, 1}));
    // The most negative int32, whose negation does not fit in 32 bits, sits in channel 200, a
    // hundred channels away from the peak.
    counts[200] = std::numeric_limits<std::int32_t>::min();
    ASSERT_EQ(search.Run(counts, {}), SearchOutcome::Done);
    ASSERT_EQ(search.Peaks().size(), 1u);
    EXPECT_EQ(search.Peaks()[0].Channel, 100);
}

TEST(PeakSearch, BadSettingsAreRefusedNamingTheField) {
    const std::vector<std::int32_t> counts(1024, 10);
    struct Case {
        SearchSettings settings;
        SearchOutcome outcome;
        const char* field;
    };
    // Starts from default settings and applies one change, so each case differs from the defaults
    // in a single field.
    const auto with = [](auto change) {
        SearchSettings s;
        change(s);
        return s;
    };
    // Each refused value gets its own outcome, and the outcome's text begins with the field's
    // display name.
    const Case cases[] = {
        {with([](SearchSettings& s) { s.Threshold = 0.0; }), SearchOutcome::BadThreshold, "Threshold"},
        {with([](SearchSettings& s) { s.Threshold = std::nan(""); }), SearchOutcome::BadThreshold, "Threshold"},
        {with([](SearchSettings& s) { s.MinWidth = 0; }), SearchOutcome::BadMinWidth, "Minimum width"},
        {with([](SearchSettings& s) { s.MinWidth = 65; }), SearchOutcome::BadMinWidth, "Minimum width"},
        {with([](SearchSettings& s) { s.Fwhm = -1.0; }), SearchOutcome::BadFwhm, "FWHM"},
        {with([](SearchSettings& s) { s.Fwhm = 1e9; }), SearchOutcome::BadFwhm, "FWHM"},
    };
    PeakSearch search;
    for (const Case& c : cases) {
        EXPECT_EQ(search.Run(counts, c.settings), c.outcome) << c.field;
        EXPECT_TRUE(SearchOutcomeText(c.outcome).starts_with(c.field)) << c.field;
        EXPECT_TRUE(search.Peaks().empty());
    }
    // One channel more than kMaxChannels is refused even with default settings.
    EXPECT_EQ(search.Run(std::vector<std::int32_t>(kMaxChannels + 1, 10), {}), SearchOutcome::TooManyChannels);
    EXPECT_TRUE(SearchOutcomeText(SearchOutcome::Done).empty());
}

}  // namespace
}  // namespace ztmca
