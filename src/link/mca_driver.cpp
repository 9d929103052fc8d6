/*
 * McaDriver opens up to five listed instruments, reads the identity of the first and keeps only
 * its handle. Then it reads the status block and channel blocks into caller-owned structures, and
 * sends the PHA and MCS set-ups as command sequences. All instrument traffic goes through
 * Instrument over Link. StatusPossible and StatusMemorySize judge and size a status block that has
 * already been read.
 */
#include "link/mca_driver.h"

#include <algorithm>
#include <span>
#include <vector>

#include "graphics/byte_order.h"

namespace ztmca {
namespace {

constexpr std::string_view kZt740 = "ZT-740";
constexpr std::string_view kZt520 = "ZT-520";
// The identity test looks at bytes 0, 3 and 4; a shorter reply never names a model.
constexpr std::size_t kIdentityBytesTested = 5;
constexpr std::size_t kIdentityBufferBytes = 64;
constexpr unsigned char kLatencyMs = 6;

// ZT-740 is tested first on bytes 0 and 3. A reply of ZT-520 matches byte 0 but has 5 at byte 3,
// so it falls to the second test, which also checks byte 4.
std::string_view ModelFromIdentity(std::span<const unsigned char> reply) {
    if (reply.size() < kIdentityBytesTested) return {};
    if (reply[0] == kZt740[0] && reply[3] == kZt740[3]) return kZt740;
    if (reply[0] == kZt520[0] && reply[3] == kZt520[3] && reply[4] == kZt520[4]) return kZt520;
    return {};
}

}  // namespace

McaDriver::McaDriver(UsbTransport& transport, LinkClock& clock) : Link(transport, clock) {}

OpenOutcome McaDriver::Open() {
    OpenOutcome outcome;
    UsbTransport& usb = Link.Transport();
    std::vector<std::string> serials;
    if (!usb.ListDevices(serials)) return outcome;
    // Listed stays false only when listing itself failed, so callers can tell that apart from zero
    // instruments.
    outcome.Listed = true;
    outcome.DeviceCount = static_cast<std::int32_t>(serials.size());
    if (serials.empty()) return outcome;

    // Only five handle slots exist: instruments beyond the fifth listed are left alone.
    const std::size_t considered = std::min<std::size_t>(serials.size(), kMaxInstruments);
    int j = 0;
    Link.OpenedCount = 0;
    for (std::size_t i = 0; i < considered; ++i) {
        // j advances only after a successful open, so a failed open reuses its slot and the opened
        // handles fill the slots from 0 upward.
        DeviceHandle& handle = Link.HandleSlots[static_cast<std::size_t>(j)];
        // A failed open leaves no handle to close.
        if (!usb.Open(serials[i], handle)) continue;
        // This returns early with Opened still false.
        if (!usb.Reset(handle) || !usb.SetLatencyTimer(handle, kLatencyMs)) return outcome;
        const auto timeoutMs = static_cast<unsigned>(kLinkTimeout.count());
        usb.SetTimeouts(handle, timeoutMs, timeoutMs);
        usb.Purge(handle);

        // Waits within the link's bound until the model name can have arrived whole; a shorter
        // identity is read as it stands once the bound has passed.
        unsigned char reply[kIdentityBufferBytes];
        std::size_t received = 0;
        // It waits for six bytes, the length of the longer model name.
        const ExchangeResult result = Instrument.Identify(handle, reply, kZt740.size(), received);
        if (result == ExchangeResult::WriteFailed || result == ExchangeResult::ReadFailed) return outcome;
        // On a time-out, whatever did arrive is read directly. The link still counts the line as
        // unsettled, so its next exchange first drops anything left.
        if (result == ExchangeResult::TimedOut) {
            std::size_t waiting = 0;
            if (usb.QueueStatus(handle, waiting) && waiting > 0) {
                received = 0;
                if (!usb.Read(handle, reply, std::min(waiting, sizeof reply), received)) return outcome;
                received = std::min(received, std::min(waiting, sizeof reply));
            }
        }
        // Only the instrument in slot 0 is identified and named.
        if (j == 0) {
            outcome.Model = ModelFromIdentity(std::span<const unsigned char>(reply, received));
            if (!outcome.Model.empty()) Link.ModelName.assign(outcome.Model);
        }
        ++j;
        Link.OpenedCount = j;
    }
    outcome.Opened = true;
    // Slot 0 stays open as the working instrument. OpenedCount keeps the number that were opened.
    for (int k = 1; k < j; ++k) usb.Close(Link.HandleSlots[static_cast<std::size_t>(k)]);
    return outcome;
}

void McaDriver::CloseAfterLoss() {
    // The count is zeroed, so a second call closes nothing.
    if (Link.OpenedCount > 0) Link.Transport().Close(Link.HandleSlots[0]);
    Link.OpenedCount = 0;
}

bool McaDriver::ReadStatus(DeviceStatus& status, std::size_t& received) {
    received = 0;
    return Instrument.ReadStatus(status.Bytes, received);
}

bool McaDriver::ReadSpectrum(std::int32_t memorySize, Readout& readout) {
    // Whatever the memory size claims, the clamp keeps every block inside the 8192 channels.
    // Only whole blocks are read, and only channels read are taken.
    const int blocks = ChannelsInUse(memorySize) / kReadoutBlockChannels;
    // Blocks counts every block attempted, including one that failed. Complete turns true only
    // when the loop finishes.
    readout.Blocks = 0;
    readout.Complete = false;
    unsigned char block[kReadoutBlockChannels * 4];
    for (int k = 0; k < blocks; ++k) {
        auto& taken = readout.ChannelsTaken[static_cast<std::size_t>(k)];
        taken = 0;
        readout.Blocks = k + 1;
        std::size_t received = 0;
        const ExchangeResult result = Instrument.ReadBlock(k + 1, block, received);
        // A skipped block keeps ChannelsTaken at 0, and its Counts keep their old values.
        if (result == ExchangeResult::QueueFailed) continue;
        if (result != ExchangeResult::Ok) return false;
        const std::span<const std::uint8_t> bytes(block, std::min(received, sizeof block));
        // A trailing partial value is ignored. For example, 510 bytes give 127 channels.
        const int channels = static_cast<int>(bytes.size() / 4);
        const auto first = static_cast<std::size_t>(k) * kReadoutBlockChannels;
        for (int i = 0; i < channels; ++i)
            readout.Counts[first + static_cast<std::size_t>(i)] = ReadI32(bytes, 4 * static_cast<std::size_t>(i));
        taken = static_cast<std::int16_t>(channels);
    }
    readout.Complete = true;
    return true;
}

// Only the memory and mode acknowledgements are recorded. The preset commands' answers are
// ignored. Shown holds the encoding of the last preset sent.
SetupTransfer McaDriver::TransferPha(const PhaSetup& p) {
    SetupTransfer t;
    t.MemoryAccepted = Instrument.SetMemorySize(p.MemorySize);
    t.Shown = encode::PresetTime(p.PresetTime);
    Instrument.SetPresetTime(p.PresetTime);
    t.Mode = 0;
    // Stop condition 1 sends the preset count after the preset time, and the mode becomes 1.
    // Otherwise the mode is 0.
    if (p.StopCondition == 1) {
        t.Shown = encode::PresetCount(p.PresetCounts);
        Instrument.SetPresetCount(p.PresetCounts);
        t.Mode = 1;
    }
    t.ModeAccepted = Instrument.SetMode(t.Mode);
    return t;
}

SetupTransfer McaDriver::TransferMcs(const McsSetup& s) {
    SetupTransfer t;
    t.MemoryAccepted = Instrument.SetMemorySize(s.MemorySize);
    // Each number is loaded and then stored into its slot.
    const std::int32_t values[] = {s.SweepCount, s.DwellMultiplier, s.DwellUnit};
    // The slots are 0 for sweeps, 1 for the dwell multiplier and 2 for the dwell unit. Shown ends
    // as the load of DwellUnit.
    for (int slot = 0; slot < 3; ++slot) {
        t.Shown = encode::LoadNumber(values[slot]);
        Instrument.LoadNumber(values[slot]);
        Instrument.StoreNumber(slot);
    }
    t.Mode = s.ModeCode;
    t.ModeAccepted = Instrument.SetMode(t.Mode);
    return t;
}

bool StatusPossible(const DeviceStatus& s) {
    const auto inChannels = [](std::int16_t channel) { return channel >= 0 && channel < kMaxChannels; };
    const std::int16_t mode = s.I16(status::kMode);
    const std::int16_t size = s.I16(status::kMemorySize);
    const std::int16_t start = s.I16(status::kDispStart);
    const std::int16_t end = s.I16(status::kDispEnd);
    const std::int16_t vfs = s.I16(status::kVfsIndex);
    // The memory size must be one of five exact values.
    const bool sizeKnown = size == 512 || size == 1024 || size == 2048 || size == 4096 || size == 8192;
    // The strict start < end rejects an empty display window. Start 100 with end 100 fails.
    return mode >= 0 && mode <= 6 && sizeKnown && inChannels(start) && inChannels(end) && start < end &&
           inChannels(s.I16(status::kCursor)) && vfs >= 0 && vfs <= 22;
}

std::int32_t StatusMemorySize(const DeviceStatus& status) {
    const int channels = ChannelsInUse(status.I16(status::kMemorySize));
    // The size is rounded down to whole read-out blocks, so it never includes a partial block.
    return channels - channels % kReadoutBlockChannels;
}

}  // namespace ztmca
