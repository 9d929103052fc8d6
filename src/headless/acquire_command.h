#pragma once
// ztmca-acquire: measurements and series on the instrument without a window. The session, the
// instrument driver and the acquisition control are the window's, and the commands go out as
// its buttons send them.
#include <atomic>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "app/form_host.h"
#include "headless/acquire_options.h"
#include "link/link_clock.h"
#include "link/usb_id.h"
#include "link/usb_transport.h"

namespace ztmca {

constexpr int kAcquireOk = 0;
constexpr int kAcquireFailed = 1;    // no instrument, a refusal, a lost link, a file not written
constexpr int kAcquireUsage = 2;
constexpr int kAcquireStopped = 130;  // SIGINT or SIGTERM, as a shell reports an interrupt

struct AcquireEnvironment {
    std::ostream& Out;
    std::ostream& Err;
    // Polls, presets and intervals run on this clock; its pauses are the waits.
    LinkClock& Clock;
    // The local date and time a run starts at, for the file and the names.
    std::function<LocalDateTime()> WallNow;
    // The transport the options ask for; null with the reason in error.
    std::function<UsbTransport*(const AcquireOptions&, std::string& error)> Transport;
    // The bridges for --list; false with the reason in error.
    std::function<bool(const AcquireOptions&, std::vector<ListedBridge>&, std::string& error)> ListBridges;
    // Set by SIGINT or SIGTERM: the run stops, what was acquired is saved.
    const std::atomic<bool>& Stop;
    // Standard output is a terminal: one progress line per run, rewritten in place.
    bool Terminal = false;
};

// Runs the program on its arguments (without the program's name); the exit code.
int RunAcquire(std::span<const std::string> args, AcquireEnvironment& env);

}  // namespace ztmca
