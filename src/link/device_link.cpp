#include "link/device_link.h"

#include <algorithm>
#include <thread>

#include "link/mca_command.h"
#include "link/protocol.h"

namespace ztmca {
namespace {

class SteadyClock final : public LinkClock {
public:
    std::chrono::steady_clock::time_point Now() override { return std::chrono::steady_clock::now(); }
    void Pause(std::chrono::microseconds duration) override { std::this_thread::sleep_for(duration); }
};

}  // namespace

LinkClock& SteadyLinkClock() {
    static SteadyClock clock;
    return clock;
}

DeviceLink::DeviceLink(UsbTransport& transport, LinkClock& clock) : transport_(transport), clock_(clock) {}

LinkRun::LinkRun(DeviceLink& link) : link_(link) {
    if (link_.openRuns_++ == 0) link_.runStarted_ = false;
}

LinkRun::~LinkRun() { --link_.openRuns_; }

std::chrono::steady_clock::time_point DeviceLink::DeadlineFor(std::string_view command) {
    const auto own = clock_.Now() + kLinkTimeout;
    // A stop must reach the instrument even when the run has used up its time.
    if (openRuns_ == 0 || command == encode::Stop().Text()) return own;
    if (!runStarted_) {
        // The run's time starts with its first exchange, not with the handler: a dialog the
        // operator fills in before the transfers does not count.
        runStarted_ = true;
        runDeadline_ = own;
    }
    return std::min(own, runDeadline_);
}

ExchangeResult DeviceLink::WaitForBytes(DeviceHandle handle, std::size_t expected,
                                        std::chrono::steady_clock::time_point deadline, std::size_t& waiting) {
    for (;;) {
        if (!transport_.QueueStatus(handle, waiting)) return ExchangeResult::QueueFailed;
        if (waiting >= expected) return ExchangeResult::Ok;
        if (clock_.Now() >= deadline) return ExchangeResult::TimedOut;
        // A short pause keeps a silent instrument from spinning the processor.
        clock_.Pause(std::chrono::microseconds(200));
    }
}

void DeviceLink::Discard(DeviceHandle handle, std::size_t count) {
    unsigned char scratch[kAckBufferBytes];
    while (count > 0) {
        std::size_t got = 0;
        if (!transport_.Read(handle, scratch, std::min(count, sizeof scratch), got) || got == 0) return;
        count -= std::min(got, count);
    }
}

ExchangeResult DeviceLink::Exchange(DeviceHandle handle, const unsigned char* command, std::size_t length,
                                    std::size_t expected, unsigned char* reply, std::size_t capacity,
                                    std::size_t& received) {
    received = 0;
    const std::string_view text(reinterpret_cast<const char*>(command), length);
    const bool stop = text == encode::Stop().Text();
    // A stop must reach the instrument: it waits out a late reply before its own bound begins.
    if (stop && unsettled_) SettleLine(handle, staleUntil_);
    const auto deadline = DeadlineFor(text);
    if (clock_.Now() >= deadline) return ExchangeResult::TimedOut;
    // A reply that came after its time-out, or the rest of a failed read, must not be taken for
    // the answer to this command.
    if (unsettled_ && !SettleLine(handle, deadline)) return ExchangeResult::TimedOut;
    unsettled_ = true;
    if (!transport_.Write(handle, command, length)) return ExchangeResult::WriteFailed;
    lastWrite_ = clock_.Now();
    std::size_t waiting = 0;
    const ExchangeResult waited = WaitForBytes(handle, expected, deadline, waiting);
    // The reply to a command that timed out may still come, up to its own bound after the write.
    if (waited == ExchangeResult::TimedOut) staleUntil_ = lastWrite_ + kLinkTimeout;
    if (waited != ExchangeResult::Ok) return waited;
    const std::size_t count = std::min(waiting, capacity);
    if (!transport_.Read(handle, reply, count, received)) {
        received = 0;
        return ExchangeResult::ReadFailed;
    }
    received = std::min(received, count);
    Discard(handle, waiting - received);
    unsettled_ = false;
    return ExchangeResult::Ok;
}

bool DeviceLink::SettleLine(DeviceHandle handle, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        std::size_t stale = 0;
        if (transport_.QueueStatus(handle, stale) && stale > 0) Discard(handle, stale);
        const auto now = clock_.Now();
        if (now >= staleUntil_) break;
        if (now >= deadline) return false;
        clock_.Pause(std::chrono::microseconds(200));
    }
    unsettled_ = false;
    return true;
}

void DeviceLink::Unsettle() {
    unsettled_ = true;
    staleUntil_ = lastWrite_ + kLinkTimeout;
}

bool DeviceLink::ExchangeBytes(const unsigned char* command, std::size_t length, std::size_t expected,
                               unsigned char* reply, std::size_t capacity, std::size_t& received) {
    return Exchange(HandleSlots[0], command, length, expected, reply, capacity, received) == ExchangeResult::Ok;
}

bool DeviceLink::SendCommand(std::string_view command) {
    unsigned char reply[kAckBufferBytes];
    std::size_t received = 0;
    if (!ExchangeBytes(reinterpret_cast<const unsigned char*>(command.data()), command.size(), 1, reply,
                       sizeof reply, received))
        return false;
    return received >= 1 && reply[0] == protocol::kAccepted;
}

}  // namespace ztmca
