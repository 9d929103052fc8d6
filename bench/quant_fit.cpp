// The least-squares fit with sixteen standards on 4096 channels, wide overlapping windows; and
// the load of such a table with its sixteen spectra.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <algorithm>
#include <vector>

#include "alloc_counter.h"
#include "app/spectrum_header.h"
#include "graphics/byte_order.h"
#include "quant/mlsq_fit.h"
#include "support/null_host.h"

namespace ztmca {
namespace {

// Standard s: a doublet at its own place on a sloping background.
std::vector<std::int32_t> StandardSpectrum(int s) {
    // Standard s centres at 150 + 240s, so s = 15 sits at 3750. It has a 5000-count Gaussian of
    // sigma 12 there and a 700-count one 60 channels higher.
    std::vector<std::int32_t> counts(4096);
    const double centre = 150.0 + 240.0 * s;
    for (int ch = 0; ch < 4096; ++ch) {
        const double a = (ch - centre) / 12.0, b = (ch - centre - 60.0) / 12.0;
        // ch / 100 is integer division, so the background rises by one count every 100 channels,
        // from 50 up to 90.
        counts[ch] = 50 + ch / 100 + static_cast<std::int32_t>(5000.0 * std::exp(-0.5 * a * a) + 700.0 * std::exp(-0.5 * b * b));
    }
    return counts;
}

// Builds a temporary folder holding one spectrum file per standard slot, along with a table whose
// entries name those files. The destructor removes the folder, ignoring any error.
struct SixteenStandards {
    std::filesystem::path dir;
    testing::NullHost host;
    StdDataModule dm;

    SixteenStandards() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ztmca-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        dir = pattern;
        // The table directory is given with a trailing separator after the folder path.
        dm.TableDirectory = pattern + "/";
        for (int s = 0; s < kStdSlots; ++s) {
            const auto counts = StandardSpectrum(s);
            // Each file is a zeroed 1024-byte header followed by 4 bytes per channel: 1024 + 4 ×
            // 4096 = 17408 bytes.
            std::vector<std::uint8_t> bytes(1024 + 4 * counts.size(), 0);
            for (std::size_t i = 0; i < counts.size(); ++i) WriteI32(bytes, 1024 + 4 * i, counts[i]);
            const std::string name = "std" + std::to_string(s) + ".dat";
            std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            StdEntry& e = dm.Table[s];
            e.Active = 1;
            SetFieldText(e.SpecFileName, name);
            const int centre = 150 + 240 * s;
            // The windows run from centre − 300 to centre + 400, clamped to 0 and 4096. They are
            // 700 wide with centres 240 apart, so each one overlaps its neighbours; s = 0 gives 0
            // to 550, and s = 15 gives 3450 to 4096.
            e.WindowStart = std::max(0, centre - 300);
            e.WindowEnd = std::min(4096, centre + 400);
        }
    }
    ~SixteenStandards() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void MlsqFitSixteenStandards(benchmark::State& state) {
    SixteenStandards standards;
    // LoadStdTable returns the number of standards it loaded, which must equal every slot.
    if (standards.dm.LoadStdTable(standards.host) != kStdSlots) state.SkipWithError("standards not loaded");
    // The workspace is created before `before` is read, so its allocation is not counted.
    auto w = std::make_unique<FitWorkspace>();
    std::vector<std::int32_t> measured(4096, 0);
    for (int s = 0; s < kStdSlots; ++s) {
        const auto counts = StandardSpectrum(s);
        // Each standard adds its counts divided by s + 2, with integer division: standard 0 adds
        // half its counts and standard 14 one sixteenth.
        for (int ch = 0; ch < 4096; ++ch) measured[ch] += counts[ch] / (s + 2);
    }
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        // The measured spectrum is taken again in every iteration, so each fit starts from the
        // same input.
        TakeMeasuredSpectrum(*w, measured, 4096);
        RunMlsqFit(*w, standards.dm, true, standards.host);
        benchmark::DoNotOptimize(standards.dm.Table[0].KRatioPct);
    }
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before),
                                                     benchmark::Counter::kAvgIterations);
}
BENCHMARK(MlsqFitSixteenStandards)->Unit(benchmark::kMicrosecond);

void LoadStdTableSixteenStandards(benchmark::State& state) {
    SixteenStandards standards;
    const std::size_t before = bench::AllocationCount();
    // Each iteration reads all the files again, so allocs/op counts the allocations of a full
    // load.
    for (auto _ : state) benchmark::DoNotOptimize(standards.dm.LoadStdTable(standards.host));
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before),
                                                     benchmark::Counter::kAvgIterations);
}
BENCHMARK(LoadStdTableSixteenStandards)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ztmca
