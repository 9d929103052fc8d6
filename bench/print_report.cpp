// The report of an 8192-channel view: drawing onto a recording page, per page.
#include <benchmark/benchmark.h>

#include <cmath>

#include "print/report_plot.h"
#include "support/recording_canvas.h"

namespace {

using namespace ztmca;

void FillReport(ReportInput& input) {
    input.Spectrum.MemorySize = kMaxChannels;
    for (int ch = 0; ch < kMaxChannels; ++ch)
        input.Spectrum.Counts[static_cast<std::size_t>(ch)] =
            100 + static_cast<std::int32_t>(100000 * std::exp(-0.5 * std::pow((ch - 4000) / 30.0, 2)));
    input.DispStartCh = 0;
    input.DispEndCh = kMaxChannels - 1;
    input.Spectrum.FileName = "gamma.dat";
    input.ReportDate = "2026/12/11";
    input.ReportTime = "09:30:15";
}

// Argument: page height in device pixels (A4 at 600 and at 1200 dpi, printable area).
void BM_ReportOnRecordingCanvas(benchmark::State& state) {
    static ReportInput input;
    FillReport(input);
    const int height = static_cast<int>(state.range(0));
    testing::RecordingCanvas page(height * 707 / 1000, height);
    for (auto _ : state) {
        page.Clear();
        DrawReportPlot(page, input);
        benchmark::DoNotOptimize(page.calls.data());
    }
    state.counters["calls"] = static_cast<double>(page.calls.size());
}
BENCHMARK(BM_ReportOnRecordingCanvas)->Arg(7015)->Arg(14031)->Unit(benchmark::kMillisecond);

}  // namespace
