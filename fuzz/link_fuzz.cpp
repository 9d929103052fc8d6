// Drives an acquisition on the simulated instrument through the session and the driver while
// the fuzzer's bytes choose the operator's commands, the polls and the line's faults: replies
// late by up to three seconds, bytes nobody asked for, replies cut short, calls that fail. On the
// fake clock nothing sleeps, so well over a thousand runs go by per second.
//
// Besides the sanitizers' checks, an input fails when
//  - a poll ends the acquisition while the instrument runs (its presets are out of reach, so
//    such an end was read from a stale or garbled reply);
//  - a poll shrinks the spectrum on display (fewer channels, or fewer counts in a channel: the
//    instrument's counts only grow between clears);
//  - anything is written to the instrument after the link was lost, until it is opened again;
//  - one call's run of exchanges waits longer than the link's bound;
//  - once the line is clean again, a stop and a read-out do not give every count the instrument
//    recorded.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "link/acquisition_control.h"
#include "link/device_link.h"
#include "link/link_clock.h"
#include "link/mca_driver.h"
#include "link/simulated/simulated_transport.h"
#include "session/session.h"

namespace {

using namespace std::chrono_literals;

// Names the broken rule by its line before the fuzzer records the input.
void Require(bool condition, int line = __builtin_LINE()) {
    if (condition) return;
    std::fprintf(stderr, "link_fuzz: rule at line %d broken\n", line);
    std::abort();
}

class FuzzClock final : public ztmca::LinkClock {
public:
    std::chrono::steady_clock::time_point Now() override { return now; }
    // The link looks at a silent line every 200 us; here ten times less often. The latencies
    // are whole multiples of the longer pause, so replies are still seen as they come, and a
    // wait of seconds costs a tenth of the looks.
    void Pause(std::chrono::microseconds duration) override {
        now += duration * kStretch;
        paused += duration * kStretch;
    }
    static constexpr int kStretch = 10;

    std::chrono::steady_clock::time_point now{};
    std::chrono::microseconds paused{};
};

// The line between the driver and the instrument, with the faults the fuzzer chooses.
class FaultyLine final : public ztmca::UsbTransport {
public:
    explicit FaultyLine(ztmca::UsbTransport& inner) : inner_(inner) {}

    std::deque<unsigned char> stray;  // bytes that arrive ahead of the next reply
    std::size_t cutNextRead = 0;      // bytes the next read loses
    bool failNextCall = false;
    int writes = 0;
    int stops = 0;  // "$S;" written

    bool ListDevices(std::vector<std::string>& serials) override { return !Fail() && inner_.ListDevices(serials); }
    bool Open(const std::string& serial, ztmca::DeviceHandle& handle) override {
        return !Fail() && inner_.Open(serial, handle);
    }
    bool Reset(ztmca::DeviceHandle handle) override { return !Fail() && inner_.Reset(handle); }
    bool SetLatencyTimer(ztmca::DeviceHandle h, unsigned char ms) override {
        return !Fail() && inner_.SetLatencyTimer(h, ms);
    }
    bool SetTimeouts(ztmca::DeviceHandle h, unsigned r, unsigned w) override {
        return !Fail() && inner_.SetTimeouts(h, r, w);
    }
    bool Purge(ztmca::DeviceHandle handle) override {
        if (Fail()) return false;
        stray.clear();
        return inner_.Purge(handle);
    }
    bool Write(ztmca::DeviceHandle h, const unsigned char* bytes, std::size_t count) override {
        ++writes;
        if (std::string_view(reinterpret_cast<const char*>(bytes), count) == "$S;") ++stops;
        return !Fail() && inner_.Write(h, bytes, count);
    }
    bool QueueStatus(ztmca::DeviceHandle handle, std::size_t& waiting) override {
        if (Fail() || !inner_.QueueStatus(handle, waiting)) return false;
        waiting += stray.size();
        return true;
    }
    bool Read(ztmca::DeviceHandle handle, unsigned char* buffer, std::size_t count, std::size_t& received) override {
        if (Fail()) return false;
        received = 0;
        while (received < count && !stray.empty()) {
            buffer[received++] = stray.front();
            stray.pop_front();
        }
        std::size_t more = 0;
        if (received < count && !inner_.Read(handle, buffer + received, count - received, more)) return false;
        received += more;
        const std::size_t cut = std::min(cutNextRead, received);
        received -= cut;
        cutNextRead = 0;
        return true;
    }
    bool Close(ztmca::DeviceHandle handle) override { return !Fail() && inner_.Close(handle); }

private:
    bool Fail() {
        const bool fail = failNextCall;
        failNextCall = false;
        return fail;
    }

    ztmca::UsbTransport& inner_;
};

// After a lost link nothing more is written.
class LossWatch final : public ztmca::SessionObserver {
public:
    explicit LossWatch(const FaultyLine& line) : line_(line) {}
    void LinkLost() override { writesAtLoss = line_.writes; }
    int writesAtLoss = 0;

private:
    const FaultyLine& line_;
};

constexpr std::array<std::chrono::milliseconds, 5> kLatencies{0ms, 40ms, 1600ms, 2000ms, 2900ms};
constexpr std::array<std::int32_t, 3> kMemorySizes{512, 1024, 2048};

// The counts of the spectrum on display after a poll, to compare with the next.
struct Shown {
    std::int32_t size = 0;
    std::vector<std::int32_t> counts;
};

void CheckNotShrunk(const ztmca::Session& session, Shown& last, bool compare) {
    const ztmca::SpectrumMemory& m = session.State().Memory;
    const auto n = static_cast<std::size_t>(std::clamp(m.MemorySize, 0, ztmca::kMaxChannels));
    if (compare && !last.counts.empty()) {
        Require(m.MemorySize >= last.size);
        for (std::size_t ch = 0; ch < last.counts.size() && ch < n; ++ch) Require(m.MainCounts[ch] >= last.counts[ch]);
    }
    last.size = m.MemorySize;
    last.counts.assign(m.MainCounts.begin(), m.MainCounts.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    FuzzClock clock;
    ztmca::SimulatedTransport simulated(clock);
    ztmca::SimulationOptions options;
    options.InputRate = 20000;
    ztmca::SimulatedInstrument& instrument = simulated.AddInstrument("ZTSIM001", options);
    FaultyLine line(simulated);
    ztmca::Session session;
    LossWatch loss(line);
    session.AddObserver(loss);
    ztmca::McaDriver driver(line, clock);
    ztmca::AcquisitionControl control(driver, session);
    // Presets beyond any run here: an end at a preset can only be a misread status.
    session.State().Pha.PresetTime = 100000000;
    session.State().Pha.StopCondition = 0;

    Shown last;
    // At the start, and after a set-up or a clear, the instrument's memory may rightly hold fewer
    // channels or counts than the window showed.
    bool restart = true;
    while (in.remaining_bytes() > 0) {
        clock.paused = {};
        line.stops = 0;
        // Each command shares one bound, as the window's handlers do.
        const ztmca::LinkRun run(driver.Link);
        switch (in.ConsumeIntegralInRange<int>(0, 11)) {
            case 0:
                // As "OpenMCA": an instrument already open is not opened again.
                if (control.LinkLost() || !control.InstrumentOpen()) control.Open();
                restart = true;
                break;
            case 1:
            case 2:
            case 3: {
                clock.now += 100ms;
                const bool running = instrument.Running();
                const ztmca::TickReport report = control.Tick();
                // Only an instrument that has stopped ends the run: the presets are out of
                // reach, so an end while it runs was read from a stale or garbled reply.
                Require(!report.Ended || !running);
                // The first whole read-out after a change is what later polls must not fall below.
                if (restart && !report.ReadoutComplete) break;
                CheckNotShrunk(session, last, !restart);
                restart = false;
                break;
            }
            case 4:
                control.SendMode(0);
                control.SendStart();
                break;
            case 5:
                if (control.SendStop() && session.State().Acq.Acquiring == 0)
                    session.EndAcquisition(ztmca::AcquisitionEnd::Stopped);
                break;
            case 6:
                control.SendClear();
                restart = true;
                break;
            case 7:
                session.State().Pha.MemorySize = kMemorySizes[in.ConsumeIntegralInRange<std::size_t>(0, 2)];
                control.TransferPha();
                restart = true;
                break;
            case 8: simulated.SetLatency(kLatencies[in.ConsumeIntegralInRange<std::size_t>(0, kLatencies.size() - 1)]); break;
            case 9: {
                const auto n = in.ConsumeIntegralInRange<std::size_t>(1, 8);
                for (std::size_t i = 0; i < n; ++i) line.stray.push_back(in.ConsumeIntegral<unsigned char>());
                break;
            }
            case 10: line.cutNextRead = in.ConsumeIntegralInRange<std::size_t>(1, 300); break;
            default: line.failNextCall = true; break;
        }
        if (control.LinkLost()) Require(line.writes == loss.writesAtLoss);
        // One bound per call; a stop first waits out a late reply, then has a bound of its own.
        // Each wait may end up to one stretched pause after its bound.
        Require(clock.paused <= (ztmca::kLinkTimeout + 2ms) * (1 + 2 * line.stops));
    }

    // A clean line: a stop and a read-out bring every count the instrument recorded.
    simulated.SetLatency(0ms);
    line.stray.clear();
    line.cutNextRead = 0;
    line.failNextCall = false;
    if (control.LinkLost() || !control.InstrumentOpen()) return 0;
    clock.now += 5s;
    if (!control.SendStop() || !control.ReadSpectrum()) return 0;
    const ztmca::SpectrumMemory& m = session.State().Memory;
    if (m.MemorySize != instrument.MemorySize()) return 0;
    for (int ch = 0; ch < m.MemorySize; ++ch)
        Require(static_cast<std::uint32_t>(m.MainCounts[static_cast<std::size_t>(ch)]) == instrument.Count(ch));
    return 0;
}
