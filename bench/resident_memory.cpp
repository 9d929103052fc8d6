// Resident memory of the whole program: the main window on the simulated instrument after its
// start-up, and after an hour of acquisition at 8192 channels polled at 10 Hz on a simulated
// clock (the window redrawn once a simulated second). Fixed arrays from start-up mean the two
// should be the same.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "link/simulated/simulated_transport.h"
#include "ui/app.h"
#include "ui/tform1.h"

namespace {

using namespace ztmca;
using namespace std::chrono_literals;

class SimulatedClock final : public LinkClock {
public:
    std::chrono::steady_clock::time_point Now() override { return now; }
    void Pause(std::chrono::microseconds d) override { now += d; }
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
};

double ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident * (::sysconf(_SC_PAGESIZE) / 1024));
}

void BM_ResidentMemoryOverAnHourAt8192(benchmark::State& state) {
    static SimulatedClock clock;
    for (auto _ : state) {
        auto transport = std::make_unique<SimulatedTransport>(clock);
        SimulatedTransport& sim = *transport;
        sim.AddInstrument(std::string(kSimulatedSerial));
        auto window = makeMainWindow(std::move(transport));
        auto& tform = static_cast<TForm1&>(*window);
        window->show();
        QApplication::processEvents();
        MainForm& form = tform.Model();
        tform.View().Dispatch([&] { form.Click("McaOpen"); });
        form.Link().SendCommand("$M64;");
        form.Link().SendCommand("$P0;");
        QApplication::processEvents();
        state.counters["rss_start_kib"] = ResidentKiB();

        tform.View().Dispatch([&] { form.Click("McaStart"); });
        constexpr int kTicksPerSecond = 10;
        for (int second = 0; second < 3600; ++second) {
            for (int tick = 0; tick < kTicksPerSecond; ++tick) {
                clock.now += 100ms;
                tform.View().Dispatch([&] { form.TimerTick("Timer1"); });
            }
            QApplication::processEvents();
        }
        state.counters["rss_hour_kib"] = ResidentKiB();
        state.counters["channels"] = form.State().Memory.MemorySize;
        state.counters["rss_growth_kib"] = state.counters["rss_hour_kib"] - state.counters["rss_start_kib"];
    }
}
BENCHMARK(BM_ResidentMemoryOverAnHourAt8192)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
