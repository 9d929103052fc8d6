// The command line speaks to the instrument exactly as the window does: the same calls with the
// same bytes for the same set-up, from the open to the end of the run.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>

#include "headless/acquire_command.h"
#include "link/simulated/simulated_transport.h"
#include "main_form/main_form.h"
#include "support/call_log_transport.h"
#include "support/fake_host.h"
#include "support/fake_link_clock.h"

namespace ztmca {
namespace {

using namespace std::chrono_literals;

struct Bench {
    // Members are initialised in declaration order, which is clock, then simulated, then log. That
    // order is needed because simulated runs on the clock and log wraps simulated.
    Bench() : simulated(clock), log(simulated) {
        SimulationOptions options;
        options.InputRate = 20000;
        simulated.AddInstrument(std::string(kSimulatedSerial), options);
    }
    testing::FakeLinkClock clock;
    SimulatedTransport simulated;
    testing::CallLogTransport log;
};

// This drives the window as a user would. It queues the answers for the set-up dialog, clicks
// Button10 so the dialog appears, then clears and starts the run.
std::vector<std::string> WindowTraffic(const char* preset, int stopItem, const char* counts, int memoryItem) {
    Bench b;
    testing::FakeHost host;
    MainForm form(host, b.log, b.clock);
    form.Click("McaOpen");
    host.modalActions.push_back([=](Form& dialog) {
        if (preset != nullptr) dialog.EnterText("PresetRT", preset);
        dialog.EnterText("PresetSC", counts);
        dialog.SelectItem("AcqStop", stopItem);
        dialog.SelectItem("McaMemory", memoryItem);
        dialog.Click("OkButton");
    });
    form.Click("Button10");
    form.Click("McaClear");
    form.Click("McaStart");
    // The loop advances 100 ms per tick until the window turns its timer off. The 100000-tick cap
    // ends the loop if the run never finishes.
    for (int ticks = 0; form["Timer1"].Enabled && ticks < 100000; ++ticks) {
        b.clock.now += 100ms;
        form.TimerTick("Timer1");
    }
    return b.log.calls;
}

// This runs the command line against the same kind of bench, through a transport factory that
// hands back the logging wrapper. The output file is removed afterwards, so only the call log is
// compared.
std::vector<std::string> CommandLineTraffic(std::vector<std::string> args) {
    Bench b;
    std::ostringstream out, err;
    std::atomic<bool> stop{false};
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "traffic.dat";
    args.insert(args.end(), {"--overwrite", "--out", file.string()});
    AcquireEnvironment env{
        .Out = out,
        .Err = err,
        .Clock = b.clock,
        .WallNow = [] { return LocalDateTime{2026, 1, 2, 3, 4, 5}; },
        .Transport = [&](const AcquireOptions&, std::string&) -> UsbTransport* { return &b.log; },
        .ListBridges = {},
        .Stop = stop,
    };
    EXPECT_EQ(RunAcquire(args, env), kAcquireOk) << err.str();
    std::filesystem::remove(file);
    return b.log.calls;
}

TEST(AcquireTraffic, IsTheWindowsCallForCallForATimePresetAndACountPreset) {
    // Stop item 0 with preset 3.0 and memory item 2 are the dialog choices matched by
    // --preset-time 3 and --channels 2048.
    const auto window = WindowTraffic("3.0", 0, "10000", 2);
    const auto line = CommandLineTraffic({"--preset-time", "3", "--channels", "2048"});
    // More than 200 calls shows that the run itself was compared, not just the open.
    EXPECT_GT(window.size(), 200u);
    EXPECT_EQ(line, window);

    // A count preset sends the preset time the dialog holds from its start-up.
    const auto windowCount = WindowTraffic(nullptr, 1, "30000", 1);
    EXPECT_EQ(CommandLineTraffic({"--preset-count", "30000"}), windowCount);
}

}  // namespace
}  // namespace ztmca
