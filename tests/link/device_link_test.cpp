#include "link/device_link.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/fault_transport.h"

namespace ztmca {
namespace {

using namespace std::chrono_literals;
using testing::FakeLinkClock;
using testing::FaultTransport;

class DeviceLinkTest : public ::testing::Test {
protected:
    DeviceLinkTest() { EXPECT_TRUE(t.Open("ZT000001", link.HandleSlots[0])); }

    FakeLinkClock clock;
    FaultTransport t{clock};
    DeviceLink link{t, clock};
};

TEST_F(DeviceLinkTest, SilentInstrumentFailsAtTheBoundAndNoLater) {
    t.silent = true;
    EXPECT_FALSE(link.SendCommand("$G;"));
    EXPECT_GE(clock.Elapsed(), kLinkTimeout);
    EXPECT_LE(clock.Elapsed(), kLinkTimeout + 1ms);
}

TEST_F(DeviceLinkTest, FailedWriteAndFailedQueueEndTheExchangeAtOnce) {
    t.queueFailsAfter = [](const std::string&) { return true; };
    EXPECT_FALSE(link.SendCommand("$G;"));
    t.queueFailsAfter = nullptr;
    t.writesBeforeUnplug = t.traffic.size();
    EXPECT_FALSE(link.SendCommand("$G;"));
    EXPECT_EQ(clock.Elapsed(), 0ms);
}

TEST_F(DeviceLinkTest, OnlyAFirstByteOfExclamationMarkAccepts) {
    const std::pair<const char*, bool> cases[] = {{"!", true}, {"!?", true}, {"?!", false}, {"E", false}};
    for (const auto& [reply, accepted] : cases) {
        t.ackFor = [reply = std::string(reply)](const std::string&) { return reply; };
        EXPECT_EQ(link.SendCommand("$S;"), accepted) << reply;
    }
}

TEST_F(DeviceLinkTest, ReplyLongerThanTheBufferStopsAtItsEndAndDoesNotPoisonTheNextOne) {
    // Each command is answered by its own text repeated, far beyond any buffer.
    t.ackFor = [](const std::string& command) {
        std::string reply;
        while (reply.size() < 1500) reply += command;
        return reply;
    };
    unsigned char buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), 0xAA);
    std::size_t received = 0;
    const unsigned char first[] = {'$', 'A', ';'};
    ASSERT_TRUE(link.ExchangeBytes(first, 3, 4, buffer, 4, received));
    EXPECT_EQ(received, 4u);
    EXPECT_EQ(std::string(buffer, buffer + 4), "$A;$");
    EXPECT_TRUE(std::all_of(buffer + 4, buffer + 8, [](unsigned char b) { return b == 0xAA; }));

    const unsigned char second[] = {'$', 'B', ';'};
    ASSERT_TRUE(link.ExchangeBytes(second, 3, 3, buffer, 4, received));
    EXPECT_EQ(std::string(buffer, buffer + 3), "$B;");
    EXPECT_TRUE(t.pending.empty());
    for (const std::size_t asked : t.readSizes) EXPECT_LE(asked, kAckBufferBytes);
}

TEST_F(DeviceLinkTest, ReplyArrivingAfterItsTimeOutIsNotTakenForTheNextReply) {
    t.delayed = [](const std::string& command) { return command == "$G;"; };
    t.ackFor = [](const std::string& command) { return std::string(command == "$G;" ? "!" : "?"); };
    EXPECT_FALSE(link.SendCommand("$G;"));
    clock.now += 2s;  // the late "!" is waiting now
    EXPECT_FALSE(link.SendCommand("$S;"));
    EXPECT_FALSE(link.SendCommand("$C;"));
}

// Replies that each arrive just inside the bound: a run of exchanges still ends at one bound,
// the rest of the run is not even written, and only the stop command gets a bound of its own,
// after the late reply of the command that timed out can no longer arrive (it is dropped).
TEST_F(DeviceLinkTest, ARunOfExchangesSharesOneBoundExceptTheStopCommand) {
    t.delayed = [](const std::string&) { return true; };
    t.delay = 2900ms;
    {
        const LinkRun run(link);
        const LinkRun nested(link);  // a handler called from a handler adds no time
        EXPECT_TRUE(link.SendCommand("$G;"));
        EXPECT_FALSE(link.SendCommand("$C;"));
        EXPECT_EQ(clock.Elapsed(), kLinkTimeout);
        EXPECT_FALSE(link.SendCommand("$D0;"));
        EXPECT_EQ(clock.Elapsed(), kLinkTimeout);
        EXPECT_TRUE(link.SendCommand("$S;"));
    }
    EXPECT_EQ(clock.Elapsed(), 2900ms + kLinkTimeout + 2900ms);
    std::vector<std::string> written;
    for (const auto& [handle, command] : t.traffic) written.push_back(command);
    EXPECT_EQ(written, (std::vector<std::string>{"$G;", "$C;", "$S;"}));

    // The next run starts afresh, and outside any run each exchange has its own bound.
    {
        const LinkRun run(link);
        EXPECT_TRUE(link.SendCommand("$C;"));
    }
    EXPECT_TRUE(link.SendCommand("$G;"));
    EXPECT_TRUE(link.SendCommand("$G;"));
}

}  // namespace
}  // namespace ztmca
