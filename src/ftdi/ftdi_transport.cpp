/*
 * Implements the USB transport over an FtdiCalls object, mapping handles 1 to kMaxFtdiDevices onto
 * a fixed array of port slots. Each open slot has a receive buffer with Head and Tail offsets:
 * Fill drains the chip into the space after Tail, QueueStatus reports Tail - Head, and Read copies
 * from Head onward, so bytes counted by QueueStatus stay for the next Read. Reset, Purge and Close
 * empty the buffer before the chip call so stale bytes do not mix with new ones. Listing and open
 * failures keep the calls object's reason in lastError_.
 */
#include "ftdi/ftdi_transport.h"

#include <algorithm>
#include <cstring>

namespace ztmca {

FtdiTransport::FtdiTransport(std::unique_ptr<FtdiCalls> calls) : calls_(std::move(calls)) {}

FtdiTransport::~FtdiTransport() {
    for (Port& p : ports_)
        if (p.IsOpen) calls_->Close(p.Id);
}

// Handles are slot index plus one, so 0 and negatives are refused; a closed slot also gives null.
FtdiTransport::Port* FtdiTransport::Find(DeviceHandle handle) {
    if (handle < 1 || handle > kMaxFtdiDevices) return nullptr;
    Port& p = ports_[static_cast<std::size_t>(handle - 1)];
    return p.IsOpen ? &p : nullptr;
}

bool FtdiTransport::ListDevices(std::vector<std::string>& serials) {
    lastError_.clear();
    const bool listed = calls_->ListSerials(serials);
    const std::string reason = calls_->LastError();
    // A bridge that is there but refused us is a failure when it is all there is: an empty
    // list would tell the operator that nothing is plugged in.
    if (listed && (!serials.empty() || reason.empty())) return true;
    lastError_ = reason;
    return false;
}

bool FtdiTransport::Open(const std::string& serial, DeviceHandle& handle) {
    // Takes the first closed slot; with all slots in use the open fails without touching the bus
    // or changing lastError_.
    const auto free = std::find_if(ports_.begin(), ports_.end(), [](const Port& p) { return !p.IsOpen; });
    if (free == ports_.end()) return false;
    lastError_.clear();
    int id = 0;
    if (!calls_->Open(serial, id)) {
        lastError_ = calls_->LastError();
        return false;
    }
    // The buffer is allocated on a slot's first open and kept across close and reopen.
    if (!free->Buffer) free->Buffer = std::make_unique<std::array<unsigned char, kFtdiBufferBytes>>();
    free->IsOpen = true;
    free->Id = id;
    free->Serial = serial;
    free->Head = free->Tail = 0;
    handle = static_cast<DeviceHandle>(free - ports_.begin()) + 1;
    return true;
}

bool FtdiTransport::Reset(DeviceHandle handle) {
    Port* p = Find(handle);
    if (p == nullptr) return false;
    p->Head = p->Tail = 0;
    return calls_->Reset(p->Id);
}

bool FtdiTransport::SetLatencyTimer(DeviceHandle handle, unsigned char milliseconds) {
    Port* p = Find(handle);
    return p != nullptr && calls_->SetLatencyTimer(p->Id, milliseconds);
}

bool FtdiTransport::SetTimeouts(DeviceHandle handle, unsigned readMs, unsigned writeMs) {
    Port* p = Find(handle);
    return p != nullptr && calls_->SetTimeouts(p->Id, readMs, writeMs);
}

bool FtdiTransport::Purge(DeviceHandle handle) {
    Port* p = Find(handle);
    if (p == nullptr) return false;
    p->Head = p->Tail = 0;
    return calls_->Purge(p->Id);
}

bool FtdiTransport::Write(DeviceHandle handle, const unsigned char* bytes, std::size_t count) {
    Port* p = Find(handle);
    if (p == nullptr || (bytes == nullptr && count > 0)) return false;
    std::size_t sent = 0;
    while (sent < count) {
        std::size_t written = 0;
        if (!calls_->Write(p->Id, bytes + sent, count - sent, written)) return false;
        // Nothing taken within the write time-out: the bridge is stuck, not slow.
        if (written == 0) return false;
        // written is clamped so a count larger than asked cannot step sent past count.
        sent += std::min(written, count - sent);
    }
    return true;
}

// An empty buffer rewinds both offsets to 0; when Tail has reached the end with consumed bytes
// before Head, the unread bytes slide to the front. E.g. Head 60000, Tail 65536: 5536 bytes move
// to 0, leaving room 60000. A full buffer with Head 0 returns true without reading, leaving data
// on the chip.
bool FtdiTransport::Fill(Port& p) {
    auto& buffer = *p.Buffer;
    if (p.Head == p.Tail) p.Head = p.Tail = 0;
    if (p.Tail == buffer.size() && p.Head > 0) {
        std::memmove(buffer.data(), buffer.data() + p.Head, p.Tail - p.Head);
        p.Tail -= p.Head;
        p.Head = 0;
    }
    const std::size_t room = buffer.size() - p.Tail;
    if (room == 0) return true;
    std::size_t received = 0;
    if (!calls_->Read(p.Id, buffer.data() + p.Tail, room, received)) return false;
    p.Tail += std::min(received, room);
    return true;
}

bool FtdiTransport::QueueStatus(DeviceHandle handle, std::size_t& waiting) {
    Port* p = Find(handle);
    if (p == nullptr || !Fill(*p)) return false;
    waiting = p->Tail - p->Head;
    return true;
}

bool FtdiTransport::Read(DeviceHandle handle, unsigned char* buffer, std::size_t count, std::size_t& received) {
    received = 0;
    Port* p = Find(handle);
    if (p == nullptr || (buffer == nullptr && count > 0)) return false;
    // The chip is read only when the buffer cannot already supply count bytes; received may still
    // come out below count, even 0.
    if (p->Tail - p->Head < count && !Fill(*p)) return false;
    received = std::min(count, p->Tail - p->Head);
    std::copy_n(p->Buffer->begin() + static_cast<std::ptrdiff_t>(p->Head), received, buffer);
    p->Head += received;
    return true;
}

bool FtdiTransport::Close(DeviceHandle handle) {
    Port* p = Find(handle);
    if (p == nullptr) return false;
    p->IsOpen = false;
    p->Head = p->Tail = 0;
    return calls_->Close(p->Id);
}

std::string FtdiTransport::Describe() const {
    for (const Port& p : ports_) {
        if (!p.IsOpen) continue;
        const std::string description = calls_->Description(p.Id);
        return (description.empty() ? std::string("USB") : description) + ", serial " + p.Serial;
    }
    return {};
}

std::unique_ptr<UsbTransport> MakeFtdiTransport(std::span<const UsbId> extraIds) {
    return std::make_unique<FtdiTransport>(MakeLibFtdiCalls(extraIds));
}

// The same rule as ListDevices: an empty list with a reason, such as refused permission, counts as
// a failure.
bool ListFtdiBridges(std::span<const UsbId> extraIds, std::vector<ListedBridge>& bridges, std::string& error) {
    const std::unique_ptr<FtdiCalls> calls = MakeLibFtdiCalls(extraIds);
    const bool listed = calls->ListBridges(bridges);
    error = calls->LastError();
    return listed && (!bridges.empty() || error.empty());
}

}  // namespace ztmca
