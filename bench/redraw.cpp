// A full redraw of an 8192-channel memory: time and heap allocations per redraw, in both
// layouts, line and dot traces, log and linear scales.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>

#include "alloc_counter.h"
#include "support/null_host.h"
#include "analysis/peak_analysis.h"
#include "main_form/main_form.h"

namespace {

using namespace ztmca;

// A noisy spectrum with a few peaks, so columns carry real bars.
void FillSpectrum(ChannelArray& counts) {
    std::uint32_t seed = 12345;
    for (int ch = 0; ch < kMaxChannels; ++ch) {
        seed = seed * 1664525u + 1013904223u;
        std::int32_t v = 200 + static_cast<std::int32_t>(seed >> 24);
        for (int peak : {800, 2100, 4500, 7000}) {
            const int d = ch - peak;
            if (d > -40 && d < 40) v += 200000 / (1 + d * d);
        }
        counts[static_cast<std::size_t>(ch)] = v;
    }
}

// Full redraws of what the form shows: time, and heap allocations per redraw.
void MeasureRedraws(benchmark::State& state, MainForm& form) {
    form.View.RequestRedraw(true);
    const std::size_t before = ztmca::bench::AllocationCount();
    for (auto _ : state) {
        form.Display().RedrawNeeded = 1;
        form.View.PaintBox1Paint();
        benchmark::DoNotOptimize(form.Bitmaps().PaintBox.Data());
    }
    const double allocations = static_cast<double>(ztmca::bench::AllocationCount() - before);
    state.counters["allocs_per_redraw"] = allocations / static_cast<double>(state.iterations());
}

// The main window without a desktop or an instrument, in the normal or the large layout.
struct BenchWindow {
    explicit BenchWindow(bool large) : form(std::make_unique<MainForm>(host, transport)) {
        if (!large) return;
        form->View.WindowResized(WindowState::Normal);  // the window opening
        form->View.WindowResized(WindowState::Normal);  // maximized
    }
    MainForm* operator->() { return form.get(); }
    MainForm& operator*() { return *form; }

    testing::NullHost host;
    testing::NoInstrument transport;
    std::unique_ptr<MainForm> form;
};

// Arguments: large layout, dot trace, linear scale.
void BM_FullRedraw(benchmark::State& state) {
    BenchWindow form(state.range(0) == 1);
    FillSpectrum(form->State().Memory.MainCounts);
    form->State().Memory.MemorySize = 8192;
    form->Display().DispStartCh = 0;
    form->Display().DispEndCh = 8191;
    form->Display().CursorCh = 4096;
    form->Display().LineMode = state.range(1) == 1 ? 0 : 1;
    if (state.range(2) == 1) {
        form->Display().VfsIndex = 8;
        form->View.DrawLinearAxis(true);
    } else {
        form->View.DrawLogAxis(true);
    }
    MeasureRedraws(state, *form);
    state.SetLabel(std::string(state.range(0) ? "1024x600" : "512x300") + (state.range(1) ? " dot" : " line") +
                   (state.range(2) ? " linear" : " log"));
}

BENCHMARK(BM_FullRedraw)->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The same redraw with the found peaks' ticks, their fitted curves and labelled line markers over
// the trace. Argument: large layout.
void BM_RedrawWithPeaks(benchmark::State& state) {
    BenchWindow form(state.range(0) == 1);
    FillSpectrum(form->State().Memory.MainCounts);
    form->State().Memory.MemorySize = 8192;
    form->Display().DispStartCh = 0;
    form->Display().DispEndCh = 8191;
    EnergyCalibration calibration;
    calibration.Valid = 1;
    calibration.Gain = 0.25f;
    SetFieldText(calibration.Unit, "keV");
    form->ApplyCalibration(calibration);
    std::string unknown;
    form->Peaks.ChooseLines({"Cs-137", "Co-57", "Ba-133", "Eu-152", "Pb"}, unknown);
    form->Click("PeakSearch1");
    form->Click("PeakFitAll1");
    const std::size_t before = ztmca::bench::AllocationCount();
    for (auto _ : state) {
        form->Display().RedrawNeeded = 1;
        form->View.PaintBox1Paint();
        benchmark::DoNotOptimize(form->Bitmaps().PaintBox.Data());
    }
    const double allocations = static_cast<double>(ztmca::bench::AllocationCount() - before);
    state.counters["allocs_per_redraw"] = allocations / static_cast<double>(state.iterations());
    state.counters["peaks"] = static_cast<double>(form->Peaks.Peaks().Rows().size());
    state.counters["curves"] = static_cast<double>(form->Peaks.Peaks().Curves().size());
    state.SetLabel(state.range(0) ? "1024x600" : "512x300");
}

BENCHMARK(BM_RedrawWithPeaks)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Twelve Gaussians of 20000 counts, 2.5 % of their channel wide, on 100 counts per channel, with
// Poisson noise of a fixed seed.
void FillGaussianSpectrum(ChannelArray& counts) {
    std::mt19937_64 rng(7);
    for (int ch = 0; ch < kMaxChannels; ++ch) {
        double mean = 100.0;
        for (int k = 1; k <= 12; ++k) {
            const double centre = 600.0 * k, sigma = 0.025 * centre / 2.3548;
            const double z = (ch - centre) / sigma;
            mean += 20000.0 / (sigma * 2.5066283) * std::exp(-0.5 * z * z);
        }
        counts[static_cast<std::size_t>(ch)] = std::poisson_distribution<std::int32_t>(mean)(rng);
    }
}

// "Fit all found peaks" over the 8192 channels: time and heap allocations per run.
void BM_FitAllFoundPeaks(benchmark::State& state) {
    auto counts = std::make_unique<ChannelArray>();
    FillGaussianSpectrum(*counts);
    auto peaks = std::make_unique<PeakAnalysis>();
    peaks->Search(*counts, SearchSettings{});
    const std::size_t before = ztmca::bench::AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(peaks->FitAll(*counts));
    const double allocations = static_cast<double>(ztmca::bench::AllocationCount() - before);
    state.counters["allocs_per_run"] = allocations / static_cast<double>(state.iterations());
    state.counters["peaks"] = static_cast<double>(peaks->Rows().size());
    state.counters["curves"] = static_cast<double>(peaks->Curves().size());
}

BENCHMARK(BM_FitAllFoundPeaks)->Unit(benchmark::kMicrosecond);

// The same with the three work memories overlaid, each normalised to the live time on display,
// and the numbered linear count axis. Argument: large layout.
void BM_RedrawNormalisedOverlays(benchmark::State& state) {
    BenchWindow form(state.range(0) == 1);
    SpectrumMemory& m = form->State().Memory;
    FillSpectrum(m.MainCounts);
    m.MemorySize = 8192;
    form->State().Acq.LiveTime = 6000;
    for (std::size_t k = 0; k < 3; ++k) {
        FillSpectrum(m.WorkCounts[k]);
        m.WorkHeaders[k].MemorySize = 8192;
        m.WorkHeaders[k].LiveTime = static_cast<std::int32_t>(2000 * (k + 1));
        form->Display().OverlapOn[k] = 1;
    }
    form->Display().OverlayNormalised = true;
    form->Display().NumberedAxisOn = true;
    form->Display().DispStartCh = 0;
    form->Display().DispEndCh = 8191;
    form->Display().VfsIndex = 8;
    form->View.DrawLinearAxis(true);
    MeasureRedraws(state, *form);
    state.SetLabel(state.range(0) ? "1024x600" : "512x300");
}

BENCHMARK(BM_RedrawNormalisedOverlays)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
