// A whole PHA measurement through the window's handlers against the simulated instrument, on a
// clock the test moves by one poll interval per tick.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <numeric>

#include "main_form/main_form.h"
#include "link/simulated/simulated_transport.h"
#include "support/fake_host.h"
#include "support/pha_setup_steps.h"
#include "support/fake_link_clock.h"

namespace ztmca {
namespace {

using namespace std::chrono_literals;

// Opens one simulated instrument at 20000 input counts per second in the constructor, so every
// test starts with it identified; the fake clock is shared by the transport and the form.
class SimulatedAcquisition : public ::testing::Test {
protected:
    // Members are built in declaration order, so clock exists before the transport is given it and
    // host, transport and clock all exist before the form.
    explicit SimulatedAcquisition(std::string_view source = "gamma") : transport(clock) {
        SimulationOptions options;
        options.Source = *FindSource(source);
        options.InputRate = 20000;
        transport.AddInstrument("ZTSIM001", options);
        form = std::make_unique<MainForm>(host, transport, clock);
        form->Click("McaOpen");
    }

    // Confirms the PHA set-up dialog with a preset time in seconds, the index of the stop
    // condition and a preset count.
    void SetUp(const char* presetSeconds, int stopItem, const char* presetCounts) {
        testing::ConfirmPhaSetup(host, *form, presetSeconds, stopItem, presetCounts);
    }

    // Polls as the window's timer does until the acquisition ends; the number of ticks it took.
    int RunToEnd() {
        int ticks = 0;
        // Each tick moves the clock by 100 ms, as the window's timer would; the cap of 10000 ends
        // the loop even if Timer1 never turns off.
        while ((*form)["Timer1"].Enabled && ticks < 10000) {
            clock.now += 100ms;
            form->TimerTick("Timer1");
            ++ticks;
        }
        return ticks;
    }

    std::int64_t AllCounts() const {
        const auto& c = form->State().Memory.MainCounts;
        // Sums only the first MemorySize channels, in 64 bits.
        return std::accumulate(c.begin(), c.begin() + form->State().Memory.MemorySize, std::int64_t{0});
    }

    testing::FakeHost host;
    testing::FakeLinkClock clock;
    SimulatedTransport transport;
    std::unique_ptr<MainForm> form;
};

TEST_F(SimulatedAcquisition, OpensAndIdentifiesTheInstrument) {
    EXPECT_EQ((*form)["Edit2"].Text, "1");
    EXPECT_EQ((*form)["Edit3"].Text, "ZT-740");
    EXPECT_TRUE((*form)["Edit3"].Visible);
    EXPECT_TRUE((*form)["McaStart"].Enabled);
}

TEST_F(SimulatedAcquisition, EndsByItselfAtThePresetTime) {
    SetUp("10.0", 0, "10000");
    form->Click("McaStart");
    EXPECT_EQ(form->State().Acq.Acquiring, 1);
    EXPECT_TRUE((*form)["Timer1"].Enabled);
    const int ticks = RunToEnd();
    EXPECT_GE(ticks, 100);
    // A 10.0 s preset at 100 ms per tick needs about 100 ticks; up to 102 allows for the tick that
    // finds the run over.
    EXPECT_LE(ticks, 102);
    EXPECT_EQ(form->State().Acq.Acquiring, 0);
    // RealTime counts tenths of a second, so 100 is the 10.0 s preset.
    EXPECT_EQ(form->State().Acq.RealTime, 100);
    EXPECT_GT(form->State().Acq.LiveTime, 90);
    EXPECT_LT(form->State().Acq.LiveTime, 100);
    EXPECT_GT(form->State().Memory.TotalCounts, 100000.0f);
    EXPECT_EQ(form->State().Memory.CurrentName, "MCA");
}

TEST_F(SimulatedAcquisition, EndsAtThePresetCountAndKeepsTheMeasuredRealTime) {
    // Stop item 1 with 50000 counts ends the run by count long before the 1000 s preset, with
    // exactly 50000 counts in memory.
    SetUp("1000.0", 1, "50000");
    form->Click("McaStart");
    const int ticks = RunToEnd();
    EXPECT_LT(ticks, 100);  // about 3 s at the recorded rate, far below the preset time
    EXPECT_EQ(form->State().Acq.Acquiring, 0);
    EXPECT_EQ(AllCounts(), 50000);
    EXPECT_GT(form->State().Acq.RealTime, 10);
    EXPECT_LT(form->State().Acq.RealTime, 100);
}

class SimulatedBrass : public SimulatedAcquisition {
protected:
    // The same fixture built on the "brass" source.
    SimulatedBrass() : SimulatedAcquisition("brass") {}
};

TEST_F(SimulatedBrass, GrowsASpectrumWithEveryPoll) {
    SetUp("5.0", 0, "10000");
    form->Click("McaStart");
    float last = 0.0f;
    // Each of the first five polls must raise the total counts shown.
    for (int i = 0; i < 5; ++i) {
        clock.now += 100ms;
        form->TimerTick("Timer1");
        EXPECT_GT(form->State().Memory.TotalCounts, last);
        last = form->State().Memory.TotalCounts;
    }
    RunToEnd();
    // A 5.0 s preset shows as 50 tenths.
    EXPECT_EQ(form->State().Acq.RealTime, 50);
}

}  // namespace
}  // namespace ztmca
