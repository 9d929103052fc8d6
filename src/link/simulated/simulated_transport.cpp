/*
 * Serves the USB transport operations from an in-memory list of simulated instruments, found by
 * serial number. A handle is the device's 1-based position in that list, and Find turns it back
 * into the device only while it is open, so every per-handle call fails before Open and after
 * Close. Write runs the command through the device's instrument at the clock's current time and
 * queues the reply with the set latency; QueueStatus and Read then see it on the same clock. Open,
 * Reset, Purge and Close all empty the reply queue. A source choice goes to every instrument,
 * while the description reports the first one added.
 */
#include "link/simulated/simulated_transport.h"

#include <array>

namespace ztmca {

// The clock is held by reference, so it must outlive the transport.
SimulatedTransport::SimulatedTransport(LinkClock& clock) : clock_(clock) {}

SimulatedInstrument& SimulatedTransport::AddInstrument(std::string serial, const SimulationOptions& options) {
    auto device = std::make_unique<Device>();
    device->Serial = std::move(serial);
    device->Instrument = std::make_unique<SimulatedInstrument>(options, clock_.Now());
    devices_.push_back(std::move(device));
    // Devices are held through unique_ptr, so this reference stays valid when later instruments
    // grow the vector.
    return *devices_.back()->Instrument;
}

// The first device with a matching serial wins when serials repeat.
SimulatedInstrument* SimulatedTransport::Instrument(std::string_view serial) {
    for (auto& d : devices_)
        if (d->Serial == serial) return d->Instrument.get();
    return nullptr;
}

SimulatedTransport::Device* SimulatedTransport::Find(DeviceHandle handle) {
    // Handles 0 and below, and any past the list, are rejected; with two devices only 1 and 2 are
    // valid.
    if (handle < 1 || static_cast<std::size_t>(handle) > devices_.size()) return nullptr;
    Device* device = devices_[static_cast<std::size_t>(handle) - 1].get();
    return device->IsOpen ? device : nullptr;
}

bool SimulatedTransport::ListDevices(std::vector<std::string>& serials) {
    serials.clear();
    for (const auto& d : devices_) serials.push_back(d->Serial);
    return true;
}

bool SimulatedTransport::Open(const std::string& serial, DeviceHandle& handle) {
    for (std::size_t i = 0; i < devices_.size(); ++i) {
        Device& d = *devices_[i];
        // Only the first device with this serial is considered; if it is already open, Open fails
        // without trying a later duplicate.
        if (d.Serial != serial) continue;
        // One owner at a time, as with a real bridge.
        if (d.IsOpen) return false;
        d.IsOpen = true;
        // Replies left over from an earlier owner are dropped.
        d.Replies.Clear();
        handle = static_cast<DeviceHandle>(i + 1);
        return true;
    }
    return false;
}

bool SimulatedTransport::Reset(DeviceHandle handle) {
    Device* d = Find(handle);
    if (d == nullptr) return false;
    d->Replies.Clear();
    return true;
}

bool SimulatedTransport::SetLatencyTimer(DeviceHandle handle, unsigned char milliseconds) {
    // A zero timer is refused; any other value is accepted and has no effect.
    return Find(handle) != nullptr && milliseconds > 0;
}

bool SimulatedTransport::SetTimeouts(DeviceHandle handle, unsigned, unsigned) { return Find(handle) != nullptr; }

bool SimulatedTransport::Purge(DeviceHandle handle) { return Reset(handle); }

bool SimulatedTransport::Write(DeviceHandle handle, const unsigned char* bytes, std::size_t count) {
    Device* d = Find(handle);
    // A null buffer is allowed only with a zero count, and a zero count queues no reply.
    if (d == nullptr || (bytes == nullptr && count > 0)) return false;
    if (count == 0) return true;
    const auto now = clock_.Now();
    std::array<unsigned char, kMaxReplyBytes> reply;
    // The same instant times the command and starts the reply's latency.
    const std::size_t length = d->Instrument->Execute({bytes, count}, now, reply);
    d->Replies.Push(std::span<const unsigned char>(reply.data(), length), now, latency_);
    return true;
}

bool SimulatedTransport::QueueStatus(DeviceHandle handle, std::size_t& waiting) {
    Device* d = Find(handle);
    if (d == nullptr) return false;
    // Counts only the reply bytes whose latency has passed at the current clock time.
    waiting = d->Replies.Visible(clock_.Now());
    return true;
}

bool SimulatedTransport::Read(DeviceHandle handle, unsigned char* buffer, std::size_t count, std::size_t& received) {
    // Set first so a failed call still reports zero bytes.
    received = 0;
    Device* d = Find(handle);
    if (d == nullptr || (buffer == nullptr && count > 0)) return false;
    received = d->Replies.Read(buffer, count, clock_.Now());
    return true;
}

bool SimulatedTransport::Close(DeviceHandle handle) {
    Device* d = Find(handle);
    if (d == nullptr) return false;
    // The device stays in the list, so reopening the same serial returns the same handle.
    d->IsOpen = false;
    d->Replies.Clear();
    return true;
}

std::vector<std::string> SimulatedTransport::SourceNames() const {
    const auto names = SimulatedSourceNames();
    return {names.begin(), names.end()};
}

std::string SimulatedTransport::CurrentSource() const {
    if (devices_.empty()) return {};
    // The source enum's value indexes the name list, which holds the sources in enum order; with
    // no devices the result is empty.
    return std::string(SimulatedSourceNames()[static_cast<std::size_t>(devices_.front()->Instrument->Source())]);
}

std::string SimulatedTransport::Describe() const { return "Simulated: " + CurrentSource(); }

bool SimulatedTransport::ChooseSource(const std::string& name) {
    const auto kind = FindSource(name);
    if (!kind) return false;
    // An unknown name leaves every instrument unchanged.
    for (auto& d : devices_) d->Instrument->SetSource(*kind);
    return true;
}

std::unique_ptr<UsbTransport> MakeSimulatedTransport(std::string_view source) {
    const auto kind = FindSource(source);
    if (!kind) return nullptr;
    // The default constructor uses the steady clock.
    auto transport = std::make_unique<SimulatedTransport>();
    SimulationOptions options;
    options.Source = *kind;
    transport->AddInstrument(std::string(kSimulatedSerial), options);
    return transport;
}

}  // namespace ztmca
