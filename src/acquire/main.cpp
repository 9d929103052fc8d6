// ztmca-acquire: measurements and series on the instrument from a shell or a script.
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <ctime>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "ftdi/ftdi_transport.h"
#include "headless/acquire_command.h"
#include "link/simulated/simulated_transport.h"

namespace {

std::atomic<bool> stopRequested{false};

// Only stores the flag; the acquisition notices it in its own loop.
extern "C" void RequestStop(int) { stopRequested = true; }

ztmca::LocalDateTime LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0, hence the +1900 and +1; localtime_r fills
    // a local struct instead of shared static storage.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace

int main(int argc, char** argv) {
    static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler sets the stop flag");
    struct sigaction action {};
    action.sa_handler = RequestStop;
    // Empty mask and zero flags: no other signals are blocked while the handler runs, and
    // SA_RESTART is not set.
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    // Skips argv[0], the program name.
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Owns the transport so it outlives the raw pointer that the Transport callback hands to
    // RunAcquire.
    std::unique_ptr<ztmca::UsbTransport> transport;
    ztmca::AcquireEnvironment env{
        .Out = std::cout,
        .Err = std::cerr,
        .Clock = ztmca::SteadyLinkClock(),
        .WallNow = LocalNow,
        .Transport = [&](const ztmca::AcquireOptions& o, std::string& error) -> ztmca::UsbTransport* {
            // A simulated source in the options selects the simulated transport; otherwise the
            // FTDI transport is used, with any extra USB IDs.
            transport = o.SimulatedSource ? ztmca::MakeSimulatedTransport(*o.SimulatedSource)
                                          : ztmca::MakeFtdiTransport(o.ExtraUsbIds);
            // A null transport comes back as a null pointer together with an error message.
            if (!transport) error = "no transport for the instrument";
            return transport.get();
        },
        .ListBridges = [](const ztmca::AcquireOptions& o, std::vector<ztmca::ListedBridge>& bridges,
                          std::string& error) {
            if (o.SimulatedSource) {
                // A simulated source lists a single bridge under the fixed simulated serial, with
                // a description naming the source.
                bridges.push_back({std::string(ztmca::kSimulatedSerial), {}, "simulated " + *o.SimulatedSource});
                return true;
            }
            return ztmca::ListFtdiBridges(o.ExtraUsbIds, bridges, error);
        },
        .Stop = stopRequested,
        .Terminal = isatty(STDOUT_FILENO) == 1,
    };
    // RunAcquire's result becomes the process exit status.
    return ztmca::RunAcquire(args, env);
}
