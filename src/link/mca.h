#pragma once
// The instrument API: every command of the protocol as a typed operation, and the status and
// channel read-outs. Handlers call these; no command text is built anywhere else.
#include <cstdint>
#include <span>

#include "link/device_link.h"
#include "link/mca_command.h"

namespace ztmca {

class Mca {
public:
    explicit Mca(DeviceLink& link) : link_(link) {}

    DeviceLink& Link() { return link_; }

    // Acknowledged commands to instrument 0: true when it answered "!".
    bool Send(const McaCommand& command);
    bool SetMode(std::int32_t mode) { return Send(encode::Mode(mode)); }
    bool Start() { return Send(encode::Start()); }
    bool Stop() { return Send(encode::Stop()); }
    bool Clear() { return Send(encode::Clear()); }
    // The memory travels as its number of 128-channel blocks.
    bool SetMemorySize(std::int32_t channels);
    bool SetPresetTime(std::int32_t tenths) { return Send(encode::PresetTime(tenths)); }
    bool SetPresetCount(std::int32_t counts) { return Send(encode::PresetCount(counts)); }
    bool LoadNumber(std::int32_t value) { return Send(encode::LoadNumber(value)); }
    bool StoreNumber(std::int32_t slot) { return Send(encode::StoreNumber(slot)); }
    bool LogScale() { return Send(encode::LogScale()); }
    bool SetFullScale(std::int32_t index) { return Send(encode::FullScale(index)); }
    bool FullScaleDown() { return Send(encode::FullScaleDown()); }
    bool FullScaleUp() { return Send(encode::FullScaleUp()); }
    bool Expand() { return Send(encode::Expand()); }
    bool Compress() { return Send(encode::Compress()); }
    // A channel the four-digit field cannot hold is not sent (false).
    bool SetCursor(std::int32_t channel) { return Send(encode::Cursor(channel)); }
    bool SetRoiWindow(std::int32_t low, std::int32_t high) { return Send(encode::RoiWindow(low, high)); }

    // The identity request to an instrument by handle; the reply is its model name.
    ExchangeResult Identify(DeviceHandle handle, std::span<unsigned char> reply, std::size_t expected,
                            std::size_t& received);
    // The status block into status; received says how many bytes came.
    bool ReadStatus(std::span<std::uint8_t> status, std::size_t& received);
    // Channel block k (1-based) of 512 bytes.
    ExchangeResult ReadBlock(std::int32_t k, std::span<unsigned char> block, std::size_t& received);

private:
    DeviceLink& link_;
};

}  // namespace ztmca
