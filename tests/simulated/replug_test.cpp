// Pulling the instrument's cable mid-acquisition and plugging it back, on the simulated
// transport. The link is lost after three failed status reads in a row: polling stops, the
// spectrum on display stays, the status line says "MCA No Response !", and "OpenMCA" opens the
// instrument afresh so that a new acquisition runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <memory>

#include "link/simulated/simulated_transport.h"
#include "main_form/main_form.h"
#include "support/fake_host.h"
#include "support/fake_link_clock.h"

namespace ztmca {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kSerial = "ZTSIM001";

class Replug : public ::testing::Test {
protected:
    Replug() : transport(clock) {
        transport.AddInstrument(std::string(kSerial));
        form = std::make_unique<MainForm>(host, transport, clock);
    }

    bool Polling() { return (*form)["Timer1"].Enabled; }
    // One poll tick and its redraw; returns how long the window was busy.
    std::chrono::nanoseconds Tick() {
        const auto before = clock.now;
        form->TimerTick("Timer1");
        form->Paint("PaintBox1");
        return clock.now - before;
    }
    void Acquire(std::chrono::seconds length) {
        for (auto t = 0s; t < length; t += 1s) {
            clock.now += 1s;
            Tick();
        }
    }
    std::uint64_t Shown() const {
        const SpectrumMemory& m = form->State().Memory;
        return std::accumulate(m.MainCounts.begin(), m.MainCounts.begin() + m.MemorySize, std::uint64_t{0});
    }

    testing::FakeHost host;
    testing::FakeLinkClock clock;
    SimulatedTransport transport;
    std::unique_ptr<MainForm> form;
};

TEST_F(Replug, PulledMidAcquisitionThenPluggedBackAndRunAgain) {
    form->Click("McaOpen");
    ASSERT_EQ(form->State().Acq.DeviceOpened, 1);
    form->Click("McaStart");
    ASSERT_TRUE(Polling());
    Acquire(5s);
    const ChannelArray before = form->State().Memory.MainCounts;
    ASSERT_GT(Shown(), 0u);

    ASSERT_TRUE(transport.Unplug(kSerial));
    // Every tick against the dead handle ends at once: the window stays responsive.
    for (int tick = 0; tick < 3 && Polling(); ++tick) EXPECT_LT(Tick(), 100ms) << tick;
    EXPECT_FALSE(Polling());
    EXPECT_EQ((*form)["Edit1"].Text, "MCA No Response !");
    EXPECT_EQ(form->State().Memory.MainCounts, before);  // the spectrum on display is kept
    EXPECT_GT(Shown(), 0u);

    ASSERT_TRUE(transport.Replug(kSerial));
    form->Click("McaOpen");
    EXPECT_EQ(form->State().Acq.DeviceOpened, 1);
    EXPECT_EQ(form->State().Acq.DeviceCount, 1);
    form->Click("McaStart");
    ASSERT_TRUE(Polling());
    Acquire(3s);
    const SimulatedInstrument* fresh = transport.Instrument(kSerial);
    ASSERT_GT(fresh->RecordedEvents(), 0u);
    EXPECT_EQ(form->State().Status.I16(status::kRunning), 1);
    // What is shown now is the new run's, read from the re-plugged instrument.
    EXPECT_EQ(form->State().Memory.MainCounts[600], static_cast<std::int32_t>(fresh->Count(600)));
    EXPECT_NE(form->State().Memory.MainCounts, before);
}

}  // namespace
}  // namespace ztmca
