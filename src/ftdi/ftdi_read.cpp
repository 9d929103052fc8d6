/*
 * Reads what one USB transfer brings, serving bytes the library already holds before starting any
 * transfer.
 */
#include "ftdi/ftdi_read.h"

#include <algorithm>
#include <climits>

namespace ztmca {

namespace {

int ClampToInt(std::size_t n) { return static_cast<int>(std::min<std::size_t>(n, INT_MAX)); }

}  // namespace

bool ReadOneTransfer(FtdiReadPort& port, unsigned char* buffer, std::size_t capacity, std::size_t& received) {
    received = 0;
    if (capacity == 0) return true;
    // Bytes left over from an earlier transfer are served without touching the bus.
    const std::size_t held = port.Buffered();
    // With nothing held, one byte is asked for: with capacity 512 and a 62-byte transfer this gets
    // 1 byte, then the other 61 from the library's buffer.
    const std::size_t first = held > 0 ? std::min(held, capacity) : 1;
    const int got = port.ReadData(buffer, ClampToInt(first));
    if (got < 0) return false;
    received = std::min(static_cast<std::size_t>(got), first);
    if (held > 0 || received == 0) return true;
    const std::size_t rest = std::min(port.Buffered(), capacity - received);
    if (rest == 0) return true;
    const int more = port.ReadData(buffer + received, ClampToInt(rest));
    if (more < 0) return false;
    received += std::min(static_cast<std::size_t>(more), rest);
    return true;
}

}  // namespace ztmca
