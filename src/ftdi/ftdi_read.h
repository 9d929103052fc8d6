#pragma once
// Taking what one USB transfer brings. The library's read only returns early when the requested
// size is reached or a transfer brings nothing but the chip's two status bytes, so a large read
// that gets data always waits one more latency period for that status-only packet. Asking for a
// single byte makes it do one transfer and keep the rest in its own buffer, which is then taken
// without another transfer.
#include <cstddef>

namespace ztmca {

// The library's read as seen by one open bridge.
class FtdiReadPort {
public:
    virtual ~FtdiReadPort() = default;
    // The library's read: negative on failure, else the bytes copied (served from its own
    // buffer first, then by USB transfers until size is reached or a transfer is status-only).
    virtual int ReadData(unsigned char* buffer, int size) = 0;
    // Bytes the library holds from earlier transfers.
    virtual std::size_t Buffered() const = 0;
};

// At most capacity bytes, after at most one USB transfer; received may be 0.
bool ReadOneTransfer(FtdiReadPort& port, unsigned char* buffer, std::size_t capacity, std::size_t& received);

}  // namespace ztmca
