// Replies that come late or uninvited never end a run, never shrink the spectrum and are never
// taken as the reply to a later command: the simulated instrument on the fake clock.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <numeric>

#include "link/acquisition_control.h"
#include "link/mca_driver.h"
#include "link/simulated/simulated_transport.h"
#include "session/session.h"
#include "support/fake_link_clock.h"

namespace ztmca {
namespace {

using namespace std::chrono_literals;

// Bytes that arrive without being asked for, ahead of whatever the instrument sends next.
class StrayBytes final : public UsbTransport {
public:
    // Forwards every call to the wrapped transport unchanged, except QueueStatus and Read, which
    // put the queued stray bytes ahead of whatever the device sends.
    explicit StrayBytes(UsbTransport& inner) : inner_(inner) {}
    std::deque<unsigned char> stray;

    bool ListDevices(std::vector<std::string>& serials) override { return inner_.ListDevices(serials); }
    bool Open(const std::string& serial, DeviceHandle& handle) override { return inner_.Open(serial, handle); }
    bool Reset(DeviceHandle handle) override { return inner_.Reset(handle); }
    bool SetLatencyTimer(DeviceHandle h, unsigned char ms) override { return inner_.SetLatencyTimer(h, ms); }
    bool SetTimeouts(DeviceHandle h, unsigned r, unsigned w) override { return inner_.SetTimeouts(h, r, w); }
    bool Purge(DeviceHandle handle) override { return inner_.Purge(handle); }
    bool Write(DeviceHandle h, const unsigned char* bytes, std::size_t count) override {
        return inner_.Write(h, bytes, count);
    }
    bool QueueStatus(DeviceHandle handle, std::size_t& waiting) override {
        if (!inner_.QueueStatus(handle, waiting)) return false;
        // Stray bytes count as waiting input, so the driver reads them as if the device had sent
        // them.
        waiting += stray.size();
        return true;
    }
    // Stray bytes fill the buffer first and the device only the rest; for example one stray '!'
    // and a read of 10 gives '!' and up to 9 device bytes. If the stray bytes fill the buffer, the
    // device is not read at all.
    bool Read(DeviceHandle handle, unsigned char* buffer, std::size_t count, std::size_t& received) override {
        received = 0;
        while (received < count && !stray.empty()) {
            buffer[received++] = stray.front();
            stray.pop_front();
        }
        std::size_t more = 0;
        if (received < count && !inner_.Read(handle, buffer + received, count - received, more)) return false;
        received += more;
        return true;
    }
    bool Close(DeviceHandle handle) override { return inner_.Close(handle); }

private:
    UsbTransport& inner_;
};

class LateReplies : public ::testing::Test, public SessionObserver {
protected:
    // The driver is built on the wrapper, not on the simulated transport, so all its traffic
    // passes through the stray bytes.
    LateReplies() : simulated(clock), transport(simulated), driver(transport, clock), control(driver, session) {
        SimulationOptions options;
        options.InputRate = 20000;
        // Instruments are added to the simulated transport itself, which the wrapper does not
        // offer.
        instrument = &simulated.AddInstrument("ZTSIM001", options);
        session.AddObserver(*this);
    }

    void AcquisitionEnded(AcquisitionEnd) override { ++ends; }

    void StartLongRun() {
        // Opens only once, so the first test reuses the same link for each of its latencies.
        if (!control.InstrumentOpen()) {
            ASSERT_TRUE(control.Open().Opened);
        }
        // Reset because the clear empties the memory; the previous run's total would fail the
        // first poll's check.
        lastCounts = 0;
        // A preset far beyond the polls made here, so no run ends by itself; any end counted comes
        // from a mishandled reply.
        session.State().Pha.PresetTime = 100000;
        control.TransferPha();
        control.SendClear();
        control.SendMode(0);
        ASSERT_TRUE(control.SendStart());
    }

    // One poll 100 ms after the last; the spectrum must never lose counts or channels.
    void Poll() {
        clock.now += 100ms;
        control.Tick();
        const std::int64_t now = Counts();
        EXPECT_GE(now, lastCounts);
        // The memory size stays at 1024 on every poll: a late reply must not shrink the spectrum.
        EXPECT_EQ(session.State().Memory.MemorySize, 1024);
        EXPECT_EQ(session.State().Acq.Acquiring, 1);
        lastCounts = now;
    }

    std::int64_t Counts() const {
        const SpectrumMemory& m = session.State().Memory;
        return std::accumulate(m.MainCounts.begin(), m.MainCounts.begin() + m.MemorySize, std::int64_t{0});
    }

    // Stops the run and reads the memory once more, as a stop does: every recorded count is there.
    void StopAndCheckTally() {
        // 5 s is longer than any latency set in these tests (at most 2900 ms), so the instrument
        // has answered every earlier command before the stop.
        clock.now += 5s;
        ASSERT_TRUE(control.SendStop());
        ASSERT_TRUE(control.ReadSpectrum());
        EXPECT_EQ(Counts(), static_cast<std::int64_t>(instrument->RecordedEvents()));
        EXPECT_EQ(ends, 0);
    }

    testing::FakeLinkClock clock;
    SimulatedTransport simulated;
    StrayBytes transport;
    SimulatedInstrument* instrument = nullptr;
    Session session;
    McaDriver driver;
    AcquisitionControl control;
    std::int64_t lastCounts = 0;
    int ends = 0;
};

TEST_F(LateReplies, OneTickOfLateRepliesEndsNothingAndLosesNothing) {
    // Each latency is many times the 100 ms between polls, so the reply to one poll comes during a
    // later one.
    for (const auto late : {1600ms, 2000ms, 2900ms}) {
        SCOPED_TRACE(late.count());
        StartLongRun();
        for (int i = 0; i < 30; ++i) Poll();
        simulated.SetLatency(late);
        Poll();
        // Back to prompt replies, to see that the late answers do not confuse the polls after
        // them.
        simulated.SetLatency(0ns);
        for (int i = 0; i < 30; ++i) Poll();
        EXPECT_GT(lastCounts, 0);
        StopAndCheckTally();
    }
}

TEST_F(LateReplies, EveryReplyLateStillNeverEndsTheRun) {
    StartLongRun();
    simulated.SetLatency(2900ms);
    for (int i = 0; i < 10; ++i) Poll();
    simulated.SetLatency(0ns);
    for (int i = 0; i < 30; ++i) Poll();
    StopAndCheckTally();
}

TEST_F(LateReplies, AStrayReplyIsNeverTakenForTheStatus) {
    StartLongRun();
    for (int i = 0; i < 10; ++i) Poll();
    // One byte queued ahead of the next reply, which the driver must not take for the status.
    transport.stray.assign({'!'});
    for (int i = 0; i < 30; ++i) Poll();
    StopAndCheckTally();
}

TEST_F(LateReplies, AStrayReplyEveryHundredTicksForTenThousandTicksLosesNoCount) {
    StartLongRun();
    for (int i = 0; i < 10000; ++i) {
        // A stray byte at ticks 50, 150, ... 9950: one hundred in all.
        if (i % 100 == 50) transport.stray.assign({'!'});
        Poll();
    }
    StopAndCheckTally();
}

}  // namespace
}  // namespace ztmca
