/*
 * Typed wrappers turn each encoded command into one DeviceLink exchange, with instrument 0 except
 * for Identify, which takes a handle. Send refuses an invalid encoding before anything is written,
 * so a zero-length command never reaches the link.
 */
#include "link/mca.h"

#include "link/protocol.h"

namespace ztmca {

bool Mca::Send(const McaCommand& command) {
    if (!command.Valid()) return false;
    return link_.SendCommand(command.Text());
}

bool Mca::SetMemorySize(std::int32_t channels) {
    // Integer division drops any channels short of a whole block.
    return Send(encode::MemoryBlocks(channels / protocol::kBlockChannels));
}

ExchangeResult Mca::Identify(DeviceHandle handle, std::span<unsigned char> reply, std::size_t expected,
                             std::size_t& received) {
    const McaCommand command = encode::Identify();
    return link_.Exchange(handle, command.Data(), command.Length, expected, reply.data(), reply.size(), received);
}

bool Mca::ReadStatus(std::span<std::uint8_t> status, std::size_t& received) {
    const McaCommand command = encode::Read(0);
    // The link waits for kStatusBytes but reads at most status.size() of them.
    return link_.ExchangeBytes(command.Data(), command.Length, protocol::kStatusBytes, status.data(), status.size(),
                               received);
}

ExchangeResult Mca::ReadBlock(std::int32_t k, std::span<unsigned char> block, std::size_t& received) {
    const McaCommand command = encode::Read(k);
    // Expected equals the buffer size, so only a whole block counts as a reply.
    return link_.Exchange(link_.HandleSlots[0], command.Data(), command.Length, block.size(), block.data(),
                          block.size(), received);
}

}  // namespace ztmca
