#pragma once
// The main window on the simulated instrument with a clock the test moves, and a state folder of
// its own, so recovery copies land in a temporary folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "link/simulated/simulated_transport.h"
#include "main_form/main_form.h"
#include "support/fake_host.h"
#include "support/pha_setup_steps.h"
#include "support/fake_link_clock.h"

namespace ztmca::testing {

// Points XDG_STATE_HOME at a fresh folder for the life of the object.
class TempStateHome {
public:
    TempStateHome() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::temp_directory_path() /
               ("ztmca-state-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        if (const char* old = std::getenv("XDG_STATE_HOME")) previous = old;
        ::setenv("XDG_STATE_HOME", root.c_str(), 1);
    }
    ~TempStateHome() {
        if (previous.empty())
            ::unsetenv("XDG_STATE_HOME");
        else
            ::setenv("XDG_STATE_HOME", previous.c_str(), 1);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::filesystem::path Recovery() const { return root / "ztmca" / "recovery"; }
    std::vector<std::filesystem::path> Copies() const {
        std::vector<std::filesystem::path> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(Recovery(), ec)) out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }

    std::filesystem::path root;
    std::string previous;
};

class ComfortTest : public ::testing::Test {
protected:
    ComfortTest() : transport(clock) {
        SimulationOptions options;
        options.InputRate = 20000;
        transport.AddInstrument("ZTSIM001", options);
        form = std::make_unique<MainForm>(host, transport, clock);
        form->Click("McaOpen");
    }

    // The PHA set-up: preset time in seconds, stop at time (0) or counts (1).
    void SetUp(const char* presetSeconds, int stopItem, const char* presetCounts = "10000") {
        testing::ConfirmPhaSetup(host, *form, presetSeconds, stopItem, presetCounts);
    }
    // Polls as the window's timer does, one tick per 100 ms, for at most `ticks` ticks.
    int Poll(int ticks) {
        int done = 0;
        while ((*form)["Timer1"].Enabled && done < ticks) {
            clock.now += std::chrono::milliseconds(100);
            form->TimerTick("Timer1");
            ++done;
        }
        return done;
    }
    const StatusTexts& Status() const { return form->Comforts.Status().Texts(); }

    TempStateHome state;
    FakeHost host;
    FakeLinkClock clock;
    SimulatedTransport transport;
    std::unique_ptr<MainForm> form;
};

}  // namespace ztmca::testing
