// The redraw's ROI step with all ten shown ROIs on: sums, texts, shading and labels.
#include <benchmark/benchmark.h>

#include <memory>
#include <span>

#include "alloc_counter.h"
#include "support/null_host.h"
#include "main_form/main_form.h"

namespace ztmca {
namespace {

// Times one pass of sums, their hand-over and the drawing of marks into the plot bitmap, counting
// heap allocations per pass.
void RoiStepTenWindows(benchmark::State& state) {
    testing::NullHost host;
    testing::NoInstrument transport;
    auto form = std::make_unique<MainForm>(host, transport);
    form->State().Memory.MemorySize = 8192;
    // Counts cycle through 1000 to 1096, so neighbouring windows get different sums; every channel
    // up to kMaxChannels is filled, not only the 8192 in use.
    for (int ch = 0; ch < kMaxChannels; ++ch) form->State().Memory.MainCounts[ch] = 1000 + ch % 97;
    form->Geometry() = {512, 300, 16, 0};
    form->Display().DispStartCh = 0;
    form->Plot().ColumnTop.fill(120);
    for (int i = 0; i < kRoiShown; ++i) {
        RoiEntry& roi = form->Rois().Entries[i];
        roi.On = 1;
        roi.RoiLch = 100 + i * 800;
        // Windows start 800 channels apart, so with ten of them the last runs from 7300 to 8000,
        // still inside the 8192-channel memory.
        roi.RoiHch = roi.RoiLch + 700;  // 700 channels, about 44 columns each
        roi.Color = 0x00FF00;
    }
    // The span covers the whole kMaxChannels array rather than the memory size in use.
    const std::span<const std::int32_t> counts(form->State().Memory.MainCounts.data(), kMaxChannels);
    RoiFrameSums sums;
    // Taken after all set-up, so only allocations made inside the timed loop are counted.
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        form->Roi.WorkOutSums(counts, sums);
        form->Roi.TakeSums(sums);
        form->Roi.DrawMarks(form->Bitmaps().PlotBitmap, host, form->Plot(), form->Geometry(), form->Display().DispStartCh);
        benchmark::DoNotOptimize(form->Bitmaps().PlotBitmap.Data());
    }
    // kAvgIterations divides the total by the number of passes, which gives allocations per step.
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before),
                                                     benchmark::Counter::kAvgIterations);
}
BENCHMARK(RoiStepTenWindows)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ztmca
