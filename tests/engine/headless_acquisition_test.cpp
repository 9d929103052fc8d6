// An acquisition on the simulated instrument through the session and the instrument driver alone:
// what a program without a window runs. This binary links the engine library only.
#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <string>
#include <vector>

#include "link/acquisition_control.h"
#include "link/mca_driver.h"
#include "link/simulated/simulated_transport.h"
#include "session/session.h"
#include "support/fake_link_clock.h"

namespace ztmca {
namespace {

using namespace std::chrono_literals;

// Records every end reason in the order the session reports it, and counts spectrum updates, so a
// test can check that a run ended exactly once and for which reason.
class EndsRecorder final : public SessionObserver {
public:
    void AcquisitionEnded(AcquisitionEnd reason) override { ends.push_back(reason); }
    void SpectrumChanged() override { ++spectra; }
    std::vector<AcquisitionEnd> ends;
    int spectra = 0;
};

// Members are declared in the order the constructor needs them: the transport and the driver take
// the fake clock, and the control takes the driver and the session, so each is built after what it
// refers to.
class HeadlessAcquisition : public ::testing::Test {
protected:
    HeadlessAcquisition() : transport(clock), driver(transport, clock), control(driver, session) {
        SimulationOptions options;
        options.InputRate = 20000;
        // The instrument is added to the simulated transport before any Open, so the control's
        // Open can find it by its serial.
        instrument = &transport.AddInstrument("ZTSIM001", options);
        // Registered before any run starts, so no end or spectrum update goes unseen.
        session.AddObserver(recorder);
    }

    // Polls once per 100 ms of the fake clock until the run ends; the number of ticks.
    int PollToEnd() {
        int ticks = 0;
        // The clock moves before each poll, so the instrument's time has advanced when it is read.
        // The cap of 100000 ticks turns a run that never ends into a failure instead of a hang.
        for (TickReport tick; !tick.Ended && !tick.LinkLost && ticks < 100000; ++ticks) {
            clock.now += 100ms;
            tick = control.Tick();
        }
        return ticks;
    }

    std::int64_t SessionCounts() const {
        const SpectrumMemory& m = session.State().Memory;
        // Sums only the first MemorySize channels, in 64 bits so a large total cannot overflow.
        return std::accumulate(m.MainCounts.begin(), m.MainCounts.begin() + m.MemorySize, std::int64_t{0});
    }

    testing::FakeLinkClock clock;
    SimulatedTransport transport;
    SimulatedInstrument* instrument = nullptr;
    Session session;
    McaDriver driver;
    AcquisitionControl control;
    EndsRecorder recorder;
};

TEST_F(HeadlessAcquisition, RunsToThePresetTimeAndHoldsEveryRecordedCount) {
    const OpenOutcome opened = control.Open();
    ASSERT_TRUE(opened.Opened);
    EXPECT_EQ(opened.Model, "ZT-740");
    // With polls 100 ms apart, a 5.0 s preset should end after 50 polls; up to two more are
    // allowed for the poll that sees the end.
    session.State().Pha.PresetTime = 50;  // 5.0 s
    session.State().Pha.MemorySize = 2048;
    const SetupTransfer sent = control.TransferPha();
    EXPECT_TRUE(sent.MemoryAccepted && sent.ModeAccepted);
    EXPECT_EQ(sent.Shown.Text(), "$P50;");
    ASSERT_TRUE(control.SendClear());
    ASSERT_TRUE(control.SendMode(0));
    ASSERT_TRUE(control.SendStart());

    const int ticks = PollToEnd();
    EXPECT_GE(ticks, 50);
    EXPECT_LE(ticks, 52);
    const AppState& s = session.State();
    EXPECT_EQ(s.Acq.Acquiring, 0);
    EXPECT_EQ(s.Memory.MemorySize, 2048);
    EXPECT_EQ(s.Acq.RealTime, 50);
    EXPECT_GT(s.Acq.LiveTime, 40);
    // Every event the simulated instrument recorded must be in the session's memory, none lost
    // between polls.
    EXPECT_EQ(SessionCounts(), static_cast<std::int64_t>(instrument->RecordedEvents()));
    EXPECT_GT(SessionCounts(), 50000);
    EXPECT_EQ(recorder.ends, std::vector<AcquisitionEnd>{AcquisitionEnd::PresetTime});
    // At least one spectrum update per poll.
    EXPECT_GE(recorder.spectra, ticks);
    EXPECT_FALSE(session.McaSaved());
}

TEST_F(HeadlessAcquisition, EndsAtThePresetCountWithTheMeasuredTime) {
    ASSERT_TRUE(control.Open().Opened);
    session.State().Pha.PresetTime = 10000;
    // Stop condition 1 selects the count preset, so the transfer sends "$p" with the count instead
    // of the time.
    session.State().Pha.StopCondition = 1;
    session.State().Pha.PresetCounts = 30000;
    const SetupTransfer sent = control.TransferPha();
    EXPECT_EQ(sent.Shown.Text(), "$p30000;");
    EXPECT_EQ(sent.Mode, 1);
    control.SendClear();
    control.SendMode(0);
    control.SendStart();

    PollToEnd();
    EXPECT_EQ(SessionCounts(), 30000);
    // A real time below the long time preset shows that the count preset ended the run.
    EXPECT_LT(session.State().Acq.RealTime, 10000);
    EXPECT_EQ(recorder.ends, std::vector<AcquisitionEnd>{AcquisitionEnd::PresetCount});
}

TEST_F(HeadlessAcquisition, AnUnpluggedInstrumentEndsPollingAfterThreeSilentTicksKeepingTheSpectrum) {
    ASSERT_TRUE(control.Open().Opened);
    session.State().Pha.PresetTime = 1000;
    control.TransferPha();
    control.SendClear();
    control.SendStart();
    for (int i = 0; i < 10; ++i) {
        clock.now += 100ms;
        control.Tick();
    }
    const std::int64_t before = SessionCounts();
    ASSERT_GT(before, 0);
    transport.Unplug("ZTSIM001");
    TickReport tick;
    // The clock does not move: the third poll without an answer is the one that reports the link
    // lost, and the counts read before the unplug stay.
    for (int i = 0; i < 3; ++i) tick = control.Tick();
    EXPECT_TRUE(tick.LinkLost);
    EXPECT_TRUE(control.LinkLost());
    EXPECT_EQ(SessionCounts(), before);
    EXPECT_EQ(session.State().Acq.Acquiring, 0);
    EXPECT_EQ(recorder.ends, std::vector<AcquisitionEnd>{AcquisitionEnd::LinkLost});
}

}  // namespace
}  // namespace ztmca
