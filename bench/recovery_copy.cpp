// The poll tick through the window's event path with a recovery copy due on every tick: one
// 8192-channel spectrum file encoded and written atomically into the state folder. Time per
// tick, and allocations per tick (target 0).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "alloc_counter.h"
#include "link/simulated/simulated_transport.h"
#include "main_form/main_form.h"
#include "support/null_host.h"

namespace ztmca {
namespace {

void BM_PollTickWithRecoveryCopy(benchmark::State& state) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("ztmca-bench-state-" + std::to_string(::getpid()));
    ::setenv("XDG_STATE_HOME", root.c_str(), 1);
    {
        testing::NullHost host;
        SimulatedTransport transport;
        SimulationOptions options;
        options.InputRate = 100000;
        transport.AddInstrument("ZTSIM001", options);
        MainForm form(host, transport);
        form.Click("McaOpen");
        form.Link().SendCommand("$M64;");
        form.Click("McaStart");
        form.Comforts.SetCopyInterval(std::chrono::steady_clock::duration::zero());
        form.TimerTick("Timer1");  // the first tick sizes everything
        const std::size_t before = bench::AllocationCount();
        for (auto _ : state) form.TimerTick("Timer1");
        state.counters["allocs_per_tick"] =
            static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
        state.counters["channels"] = form.State().Memory.MemorySize;
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_PollTickWithRecoveryCopy)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ztmca
