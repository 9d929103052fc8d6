// FtdiTransport's own logic over a scripted bridge: handles, whole writes, the receive buffer
// that stands in for a queue-status call, and failures passed up.
#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "ftdi/ftdi_read.h"
#include "ftdi/ftdi_transport.h"

namespace ztmca {
namespace {

struct FakeBridge {
    std::vector<std::string> serials{"FT1", "FT2"};
    std::deque<unsigned char> chip;  // bytes the instrument has sent
    std::string sent;                // bytes that reached the instrument
    std::size_t writeLimit = 1 << 20;  // most bytes one write call takes
    std::set<std::string> failing;   // names of calls that fail
    std::set<int> open;
    int purges = 0;
    std::string lastError;  // what the calls say went wrong
    std::string description = "FT232R USB UART";
};

class FakeCalls final : public FtdiCalls {
public:
    explicit FakeCalls(FakeBridge& b) : b_(b) {}
    bool ListSerials(std::vector<std::string>& serials) override {
        serials = b_.serials;
        return !Fails("list");
    }
    bool Open(const std::string& serial, int& port) override {
        if (Fails("open")) return false;
        for (std::size_t i = 0; i < b_.serials.size(); ++i)
            if (b_.serials[i] == serial && !b_.open.contains(static_cast<int>(i) + 100)) {
                port = static_cast<int>(i) + 100;
                b_.open.insert(port);
                return true;
            }
        return false;
    }
    bool Reset(int) override { return !Fails("reset"); }
    bool SetLatencyTimer(int, unsigned char) override { return !Fails("latency"); }
    bool SetTimeouts(int, unsigned, unsigned) override { return !Fails("timeouts"); }
    bool Purge(int) override {
        ++b_.purges;
        b_.chip.clear();
        return !Fails("purge");
    }
    bool Write(int, const unsigned char* bytes, std::size_t count, std::size_t& written) override {
        if (Fails("write")) return false;
        written = std::min(count, b_.writeLimit);
        b_.sent.append(reinterpret_cast<const char*>(bytes), written);
        return true;
    }
    bool Read(int, unsigned char* buffer, std::size_t capacity, std::size_t& received) override {
        if (Fails("read")) return false;
        received = std::min(capacity, b_.chip.size());
        std::copy_n(b_.chip.begin(), received, buffer);
        b_.chip.erase(b_.chip.begin(), b_.chip.begin() + static_cast<std::ptrdiff_t>(received));
        return true;
    }
    bool Close(int port) override {
        b_.open.erase(port);
        return !Fails("close");
    }
    std::string LastError() const override { return b_.lastError; }
    std::string Description(int) const override { return b_.description; }

private:
    bool Fails(const char* call) const { return b_.failing.contains(call); }
    FakeBridge& b_;
};

struct Fixture {
    Fixture() : transport(std::make_unique<FakeCalls>(bridge)) { EXPECT_TRUE(transport.Open("FT1", handle)); }
    void Answer(std::size_t n, unsigned char first = 0) {
        for (std::size_t i = 0; i < n; ++i) bridge.chip.push_back(static_cast<unsigned char>(first + i));
    }
    std::size_t Waiting() {
        std::size_t waiting = 0;
        EXPECT_TRUE(transport.QueueStatus(handle, waiting));
        return waiting;
    }
    FakeBridge bridge;
    FtdiTransport transport;
    DeviceHandle handle = 0;
};

TEST(FtdiTransport, ListsOpensAndClosesBySerialNumber) {
    Fixture f;
    std::vector<std::string> serials;
    ASSERT_TRUE(f.transport.ListDevices(serials));
    EXPECT_EQ(serials, f.bridge.serials);
    DeviceHandle second = 0, again = 0;
    ASSERT_TRUE(f.transport.Open("FT2", second));
    EXPECT_NE(second, f.handle);
    EXPECT_FALSE(f.transport.Open("FT1", again));  // already ours
    EXPECT_FALSE(f.transport.Open("none", again));
    EXPECT_TRUE(f.transport.Reset(second));
    EXPECT_TRUE(f.transport.SetLatencyTimer(second, 6));
    EXPECT_TRUE(f.transport.SetTimeouts(second, 3000, 3000));
    ASSERT_TRUE(f.transport.Close(second));
    EXPECT_FALSE(f.transport.Close(second));
    EXPECT_FALSE(f.transport.Reset(second));
    EXPECT_FALSE(f.transport.Reset(0));
    EXPECT_FALSE(f.transport.Purge(kMaxFtdiDevices + 1));
    EXPECT_EQ(f.bridge.open, (std::set<int>{100}));

    f.bridge.failing = {"list"};
    EXPECT_FALSE(f.transport.ListDevices(serials));
}

// Built by appending: GCC 12 at -O3 takes "S" + std::to_string(i) for an overlapping copy.
std::string SerialNumber(int i) {
    std::string serial = "S";
    serial += std::to_string(i);
    return serial;
}

// A refused bridge fails the listing only when nothing else is there, so the operator hears why
// instead of "no instrument"; a refused open passes its reason on.
TEST(FtdiTransport, RefusedBridgesComeBackAsFailuresWithTheirReason) {
    FakeBridge bridge;
    FtdiTransport t(std::make_unique<FakeCalls>(bridge));
    std::vector<std::string> serials;
    bridge.lastError = "permission denied";
    EXPECT_TRUE(t.ListDevices(serials));  // FT1 and FT2 are usable all the same
    bridge.serials.clear();
    EXPECT_FALSE(t.ListDevices(serials));
    EXPECT_EQ(t.LastError(), "permission denied");
    bridge.lastError.clear();
    EXPECT_TRUE(t.ListDevices(serials));  // nothing plugged in is not a failure
    EXPECT_EQ(t.LastError(), "");

    bridge.serials = {"FT1"};
    bridge.failing = {"open"};
    bridge.lastError = "permission denied";
    DeviceHandle h = 0;
    EXPECT_FALSE(t.Open("FT1", h));
    EXPECT_EQ(t.LastError(), "permission denied");
}

TEST(FtdiTransport, DescribesTheOpenBridge) {
    FakeBridge bridge;
    FtdiTransport t(std::make_unique<FakeCalls>(bridge));
    EXPECT_EQ(t.Describe(), "");
    DeviceHandle h = 0;
    ASSERT_TRUE(t.Open("FT2", h));
    EXPECT_EQ(t.Describe(), "FT232R USB UART, serial FT2");
    bridge.description.clear();
    EXPECT_EQ(t.Describe(), "USB, serial FT2");
    ASSERT_TRUE(t.Close(h));
    EXPECT_EQ(t.Describe(), "");
}

TEST(FtdiTransport, HandlesRunOutRatherThanOverflow) {
    FakeBridge bridge;
    for (int i = 0; i <= kMaxFtdiDevices; ++i) bridge.serials.push_back(SerialNumber(i));
    FtdiTransport t(std::make_unique<FakeCalls>(bridge));
    DeviceHandle h = 0;
    for (int i = 0; i < kMaxFtdiDevices; ++i) ASSERT_TRUE(t.Open(SerialNumber(i), h));
    EXPECT_FALSE(t.Open(SerialNumber(kMaxFtdiDevices), h));
    ASSERT_TRUE(t.Close(3));
    EXPECT_TRUE(t.Open(SerialNumber(kMaxFtdiDevices), h));
    EXPECT_EQ(h, 3);
}

TEST(FtdiTransport, WriteSendsEveryByteThroughPartialWritesAndFailsOnAStall) {
    Fixture f;
    f.bridge.writeLimit = 3;
    const std::string command = "$@R1,0010,0200;";
    ASSERT_TRUE(f.transport.Write(f.handle, reinterpret_cast<const unsigned char*>(command.data()), command.size()));
    EXPECT_EQ(f.bridge.sent, command);
    f.bridge.writeLimit = 0;
    EXPECT_FALSE(f.transport.Write(f.handle, reinterpret_cast<const unsigned char*>("$G;"), 3));
    f.bridge.writeLimit = 100;
    f.bridge.failing = {"write"};
    EXPECT_FALSE(f.transport.Write(f.handle, reinterpret_cast<const unsigned char*>("$G;"), 3));
}

TEST(FtdiTransport, QueueStatusReportsWhatTheChipHandedOverAndReadTakesItInOrder) {
    Fixture f;
    EXPECT_EQ(f.Waiting(), 0u);
    f.Answer(300, 0);
    EXPECT_EQ(f.Waiting(), 300u);
    f.Answer(4, 44);
    EXPECT_EQ(f.Waiting(), 304u);
    unsigned char out[512];
    std::size_t received = 0;
    ASSERT_TRUE(f.transport.Read(f.handle, out, 299, received));
    EXPECT_EQ(received, 299u);
    EXPECT_EQ(out[298], 298 % 256);
    ASSERT_TRUE(f.transport.Read(f.handle, out, sizeof out, received));
    ASSERT_EQ(received, 5u);
    EXPECT_EQ(out[0], 299 % 256);
    EXPECT_EQ(out[1], 44);
    EXPECT_EQ(f.Waiting(), 0u);
}

TEST(FtdiTransport, BufferNeverTakesMoreThanItHolds) {
    Fixture f;
    f.Answer(kFtdiBufferBytes + 1000, 0);
    EXPECT_EQ(f.Waiting(), kFtdiBufferBytes);
    EXPECT_EQ(f.bridge.chip.size(), 1000u);  // the rest stays in the chip
    static unsigned char out[kFtdiBufferBytes];
    std::size_t received = 0;
    ASSERT_TRUE(f.transport.Read(f.handle, out, 512, received));
    EXPECT_EQ(f.Waiting(), kFtdiBufferBytes);  // the freed room is refilled from the chip
    EXPECT_EQ(f.bridge.chip.size(), 488u);
    ASSERT_TRUE(f.transport.Read(f.handle, out, sizeof out, received));
    EXPECT_EQ(received, kFtdiBufferBytes);
    EXPECT_EQ(out[0], 512 % 256);
    EXPECT_EQ(f.Waiting(), 488u);
}

TEST(FtdiTransport, PurgeAndResetDropBufferedBytes) {
    Fixture f;
    f.Answer(10);
    EXPECT_EQ(f.Waiting(), 10u);
    ASSERT_TRUE(f.transport.Purge(f.handle));
    EXPECT_EQ(f.bridge.purges, 1);
    EXPECT_EQ(f.Waiting(), 0u);
    f.Answer(10);
    EXPECT_EQ(f.Waiting(), 10u);
    ASSERT_TRUE(f.transport.Reset(f.handle));
    f.bridge.chip.clear();
    EXPECT_EQ(f.Waiting(), 0u);
}

TEST(FtdiTransport, LibraryFailuresComeBackAsFalse) {
    Fixture f;
    f.Answer(10);
    f.bridge.failing = {"read", "reset", "latency", "purge"};
    std::size_t waiting = 0;
    EXPECT_FALSE(f.transport.QueueStatus(f.handle, waiting));
    unsigned char out[4];
    std::size_t received = 0;
    EXPECT_FALSE(f.transport.Read(f.handle, out, sizeof out, received));
    EXPECT_EQ(received, 0u);
    EXPECT_FALSE(f.transport.Reset(f.handle));
    EXPECT_FALSE(f.transport.SetLatencyTimer(f.handle, 6));
    EXPECT_FALSE(f.transport.Purge(f.handle));
    f.bridge.failing = {"open"};
    DeviceHandle h = 0;
    EXPECT_FALSE(f.transport.Open("FT2", h));
}

TEST(FtdiTransport, ClosesWhatIsStillOpenWhenDestroyed) {
    FakeBridge bridge;
    {
        FtdiTransport t(std::make_unique<FakeCalls>(bridge));
        DeviceHandle h = 0;
        ASSERT_TRUE(t.Open("FT1", h));
        ASSERT_TRUE(t.Open("FT2", h));
        EXPECT_EQ(bridge.open.size(), 2u);
    }
    EXPECT_TRUE(bridge.open.empty());
}

// The bridge as the library sees it: the chip sends 64-byte packets, each two status bytes and up
// to 62 data bytes; a packet that is not full (status only when there is no data) goes out only
// when the latency timer runs out. A USB transfer takes packets until a short one or its chunk
// is full. ReadData behaves as the library's read does.
class ChipModel final : public FtdiReadPort {
public:
    static constexpr std::size_t kPacketData = 62;
    static constexpr std::size_t kPacketsPerTransfer = 4096 / 64;
    static constexpr int kLatencyMs = 6;

    std::deque<unsigned char> chip;
    std::deque<unsigned char> library;  // the library's own read buffer
    int elapsedMs = 0;
    int transfers = 0;

    int ReadData(unsigned char* buffer, int size) override {
        const auto want = static_cast<std::size_t>(size);
        std::size_t offset = 0;
        while (offset < want) {
            if (library.empty() && Transfer() == 0) break;
            for (; offset < want && !library.empty(); ++offset) {
                buffer[offset] = library.front();
                library.pop_front();
            }
        }
        return static_cast<int>(offset);
    }
    std::size_t Buffered() const override { return library.size(); }

private:
    std::size_t Transfer() {
        ++transfers;
        std::size_t data = 0;
        for (std::size_t packet = 0; packet < kPacketsPerTransfer; ++packet) {
            const bool full = chip.size() >= kPacketData;
            if (!full) elapsedMs += kLatencyMs;
            const std::size_t n = std::min(chip.size(), kPacketData);
            library.insert(library.end(), chip.begin(), chip.begin() + static_cast<std::ptrdiff_t>(n));
            chip.erase(chip.begin(), chip.begin() + static_cast<std::ptrdiff_t>(n));
            data += n;
            if (!full) break;
        }
        return data;
    }
};

class ChipCalls final : public FtdiCalls {
public:
    explicit ChipCalls(ChipModel& m) : m_(m) {}
    bool ListSerials(std::vector<std::string>& serials) override {
        serials = {"FT1"};
        return true;
    }
    bool Open(const std::string&, int& port) override {
        port = 1;
        return true;
    }
    bool Reset(int) override { return true; }
    bool SetLatencyTimer(int, unsigned char) override { return true; }
    bool SetTimeouts(int, unsigned, unsigned) override { return true; }
    bool Purge(int) override { return true; }
    bool Write(int, const unsigned char*, std::size_t count, std::size_t& written) override {
        written = count;
        return true;
    }
    bool Read(int, unsigned char* buffer, std::size_t capacity, std::size_t& received) override {
        return ReadOneTransfer(m_, buffer, capacity, received);
    }
    bool Close(int) override { return true; }

private:
    ChipModel& m_;
};

// A fill that got data returns after the transfer that brought it, not one latency period later
// with a status-only packet; a reply larger than one transfer comes whole and in order.
TEST(FtdiTransport, FillReturnsAfterTheTransferThatBroughtData) {
    struct Case {
        std::size_t replyBytes;
        std::size_t firstFill;  // what the first queue-status call reports
        int firstFillMs;        // time it takes
    };
    const Case cases[] = {
        {0, 0, ChipModel::kLatencyMs},      // nothing to send: the status-only packet is the answer
        {3, 3, ChipModel::kLatencyMs},      // a short reply waits for the latency timer, once
        {300, 300, ChipModel::kLatencyMs},  // four full packets and a short one, one transfer
        {ChipModel::kPacketData * ChipModel::kPacketsPerTransfer, ChipModel::kPacketData * ChipModel::kPacketsPerTransfer,
         0},  // a full transfer needs no latency period at all
        {10000, ChipModel::kPacketData * ChipModel::kPacketsPerTransfer, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replyBytes);
        ChipModel model;
        FtdiTransport t(std::make_unique<ChipCalls>(model));
        DeviceHandle h = 0;
        ASSERT_TRUE(t.Open("FT1", h));
        for (std::size_t i = 0; i < c.replyBytes; ++i) model.chip.push_back(static_cast<unsigned char>(i * 7));
        std::size_t waiting = 0;
        ASSERT_TRUE(t.QueueStatus(h, waiting));
        EXPECT_EQ(waiting, c.firstFill);
        EXPECT_EQ(model.elapsedMs, c.firstFillMs);
        EXPECT_EQ(model.transfers, 1);

        std::vector<unsigned char> got;
        unsigned char out[1024];
        for (int calls = 0; got.size() < c.replyBytes && calls < 100; ++calls) {
            std::size_t received = 0;
            ASSERT_TRUE(t.Read(h, out, sizeof out, received));
            got.insert(got.end(), out, out + received);
        }
        ASSERT_EQ(got.size(), c.replyBytes);
        for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], static_cast<unsigned char>(i * 7)) << i;
        ASSERT_TRUE(t.QueueStatus(h, waiting));
        EXPECT_EQ(waiting, 0u);
    }
}

}  // namespace
}  // namespace ztmca
