/*
 * Runs the headless acquire command in-process against one simulated instrument with a 20000 input
 * rate, a hooked fake clock and a temporary folder for each test. Run builds the environment from
 * the fixture's streams, clock and stop flag. It hands out the simulated transport unless other is
 * set and lists one fixed bridge, while transportsMade counts how often a transport was asked for.
 * The clock's hook fires after every pause with the elapsed time, so a test can set stop or change
 * the instrument at a chosen moment of the run.
 */
#pragma once
// ztmca-acquire on the simulated instrument and the fake clock, writing into a folder of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "headless/acquire_command.h"
#include "link/simulated/simulated_transport.h"
#include "support/fake_link_clock.h"

namespace ztmca::testing {

// A fake clock that calls a hook after each pause, so a test can act at a moment of a run.
class HookedLinkClock : public FakeLinkClock {
public:
    // The base pause runs first, so the elapsed time the hook receives already includes this
    // pause.
    void Pause(std::chrono::microseconds duration) override {
        FakeLinkClock::Pause(duration);
        if (hook) hook(Elapsed());
    }
    std::function<void(std::chrono::milliseconds)> hook;
};

class AcquireTest : public ::testing::Test {
protected:
    AcquireTest() : transport(clock) {
        SimulationOptions options;
        options.InputRate = 20000;
        instrument = &transport.AddInstrument(std::string(kSimulatedSerial), options);
        // Named after the running test so each test gets its own folder. Removing it first clears
        // anything an earlier aborted run left behind.
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("acquire-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~AcquireTest() override { std::filesystem::remove_all(folder); }

    int Run(std::vector<std::string> args) {
        AcquireEnvironment env{
            .Out = out,
            .Err = err,
            .Clock = clock,
            .WallNow = [] { return LocalDateTime{2026, 3, 14, 9, 26, 53}; },
            .Transport = [this](const AcquireOptions&, std::string&) -> UsbTransport* {
                ++transportsMade;
                // A test sets other to send the command to a different transport; otherwise the
                // simulated one is used.
                return other != nullptr ? other : &transport;
            },
            .ListBridges = [](const AcquireOptions&, std::vector<ListedBridge>& bridges, std::string&) {
                bridges.push_back({"ZT123456", {0x0403, 0x6001}, "ZT-740 bridge"});
                return true;
            },
            .Stop = stop,
        };
        return RunAcquire(args, env);
    }

    std::string In(const std::string& leaf) const { return (folder / leaf).string(); }

    // Sorted, so assertions do not depend on the order in which the directory is listed.
    std::vector<std::string> Leaves() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    HookedLinkClock clock;
    SimulatedTransport transport;
    SimulatedInstrument* instrument = nullptr;
    std::atomic<bool> stop{false};
    std::ostringstream out, err;
    int transportsMade = 0;
    UsbTransport* other = nullptr;  // an instrument other than the simulated one
    std::filesystem::path folder;
};

}  // namespace ztmca::testing
