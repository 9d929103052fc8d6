// Peak fits and the peak search: a single peak (the spectrum bench/curve_fit_peer.py fits with
// scipy, results as counters beside it), eight overlapping peaks, and a search of 8192 channels.
// None may allocate.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "alloc_counter.h"
#include "app/app_state.h"
#include "peak_single_spectrum.h"
#include "peaks/expected_fwhm.h"
#include "peaks/peak_fit.h"
#include "peaks/peak_search.h"
#include "support/synthetic_peaks.h"

namespace ztmca {
namespace {

// kAvgIterations divides the total by the iteration count, so a fit that allocates nothing reports
// 0 allocs/op. Objects built before `before` was read are not counted.
void CountAllocations(benchmark::State& state, std::size_t before) {
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before),
                                                     benchmark::Counter::kAvgIterations);
}

void SinglePeakFit(benchmark::State& state) {
    PeakFitter fitter;
    PeakFitResult result;
    // The first guess of centroid 32 and FWHM 9.2 is the same one the header gives for the scipy
    // fit.
    const PeakGuess guess{32.0, 9.2};
    const FitRegion region{bench::kSinglePeakFirst, bench::kSinglePeakLast};
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        // The single guess is passed as a one-element span.
        fitter.Fit(bench::kSinglePeakSpectrum, region, {&guess, 1}, {}, result);
        benchmark::DoNotOptimize(result);
    }
    CountAllocations(state, before);
    // The result is the one from the last iteration. The counters below are written even when that
    // fit did not converge.
    if (!result.Converged()) state.SkipWithError("single peak did not converge");
    const FittedPeak& p = result.Peaks[0];
    state.counters["centroid"] = p.Centroid;
    state.counters["centroid_u"] = p.CentroidUncertainty;
    state.counters["fwhm"] = p.Fwhm;
    state.counters["fwhm_u"] = p.FwhmUncertainty;
    state.counters["area"] = p.Area;
    state.counters["area_u"] = p.AreaUncertainty;
    state.counters["iterations"] = result.Iterations;
}
BENCHMARK(SinglePeakFit)->Unit(benchmark::kMicrosecond);

void EightPeakFit(benchmark::State& state) {
    std::vector<testing::SyntheticPeak> peaks;
    std::vector<PeakGuess> guesses;
    for (int k = 0; k < kMaxFitPeaks; ++k) {
        // The centroids are 9 channels apart at a FWHM of 6, so neighbouring peaks overlap. The
        // areas cycle through 2e4, 4e4 and 6e4; for example, k = 4 gives a centroid of 1036 and an
        // area of 4e4.
        peaks.push_back({1000.0 + 9.0 * k, 6.0, 2e4 * (1 + k % 3)});
        // The guesses alternate 0.8 channel below and above each true centroid and start at a FWHM
        // of 6.5, so every fit has to move each peak.
        guesses.push_back({1000.0 + 9.0 * k + (k % 2 ? 0.8 : -0.8), 6.5});
    }
    // The fixed seed draws the same Poisson spectrum on every run.
    std::mt19937_64 rng(3);
    std::vector<std::int32_t> counts;
    testing::DrawPoisson(testing::ExpectedCounts(2048, {50.0, 0.01}, peaks), rng, counts);
    // The region is derived from the guesses, within the 2048 channels.
    const FitRegion region = FitRegionFor(guesses, 2048);
    PeakFitter fitter;
    PeakFitResult result;
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        fitter.Fit(counts, region, guesses, {}, result);
        benchmark::DoNotOptimize(result);
    }
    CountAllocations(state, before);
    if (!result.Converged()) state.SkipWithError("eight peaks did not converge");
    state.counters["iterations"] = result.Iterations;
}
BENCHMARK(EightPeakFit)->Unit(benchmark::kMicrosecond);

void PeakSearch8192(benchmark::State& state) {
    std::vector<testing::SyntheticPeak> peaks;
    // Peaks are planted at 150, 550, up to 7750, which is 20 peaks; the next one, at 8150, fails
    // the < 8000 test.
    for (double at = 150.0; at < 8000.0; at += 400.0) peaks.push_back({at, DefaultFwhm(at), 5e3});
    std::mt19937_64 rng(4);
    std::vector<std::int32_t> counts;
    testing::DrawPoisson(testing::ExpectedCounts(kMaxChannels, {100.0, -0.01}, peaks), rng, counts);
    PeakSearch search;
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        search.Run(counts, {});
        benchmark::DoNotOptimize(search.Peaks().data());
    }
    CountAllocations(state, before);
    // The number found can be compared with the 20 peaks planted above.
    state.counters["found"] = static_cast<double>(search.Peaks().size());
}
BENCHMARK(PeakSearch8192)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ztmca
