// The instrument's replies, byte for byte, and its refusal of anything malformed.
#include <gtest/gtest.h>

#include <random>

#include "graphics/byte_order.h"
#include "simulated/sim_fixture.h"

namespace ztmca::testing {
namespace {

TEST(SimulatedProtocol, AnswersEveryCommandOfTheSetWithTheRightReply) {
    SimFixture sim;
    // $?; answers with the identification string instead of an acknowledgement.
    EXPECT_EQ(sim.Send("$?;"), "ZT-740");
    for (const char* command : {"$M16;", "$P100;", "$p5000;", "$N3;", "$d0;", "$N7;", "$d1;", "$N2;", "$d2;",
                                "$D0;", "$D1;", "$D6;", "$D0;", "$O;", "$V5;", "$V;", "$v;", "$V;;", "$E;", "$e;",
                                "$@C0100;", "$@R1,0010,0020;", "$G;", "$S;", "$C;"})
        EXPECT_EQ(sim.Send(command), "!") << command;
    // $R0 returns the 304-byte status block. $R1 and $R16 return 512-byte channel blocks, and 16
    // is the last block for the 2048 channels set by $M16.
    EXPECT_EQ(sim.Send("$R0;").size(), 304u);
    EXPECT_EQ(sim.Send("$R1;").size(), 512u);
    EXPECT_EQ(sim.Send("$R16;").size(), 512u);
}

TEST(SimulatedProtocol, RefusesMalformedAndOutOfRangeCommandsWithOneNonAckByte) {
    SimFixture sim;  // 1024 channels: blocks 1..8
    // Every one of these is refused: block numbers out of range or with leading zeros, size codes
    // not offered, empty or non-digit values, digit fields of the wrong width, a ROI low above
    // high, and anything not framed as exactly one command.
    for (const char* command :
         {"$R9;", "$R00;", "$R01;", "$R-1;", "$R99999999999;", "$M5;", "$M128;", "$M08;", "$P-1;", "$P;", "$P1x;",
          "$p2147483648;", "$D7;", "$D;", "$D00;", "$V0;", "$VE;", "$V12;", "$d3;", "$@C1024;", "$@C512;",
          "$@C00512;", "$@R1,0200,0100;", "$@R2,0001,0002;", "$@R1,001,0002;", "$X;", "$;", "$G", "G;", "$G;;",
          "$G;$S;", "$?", "$?;x", "!"})
        {
            const std::string reply = sim.Send(command);
            // A refusal is one byte other than '!'.
            ASSERT_EQ(reply.size(), 1u) << command;
            EXPECT_NE(reply[0], '!') << command;
        }
    // A memory of 8192 channels has 64 blocks, no more.
    EXPECT_TRUE(sim.Accepted("$M64;"));
    // $M64 gives 8192 channels, so block 64 is valid and block 65 is refused.
    EXPECT_EQ(sim.Send("$R64;").size(), 512u);
    EXPECT_EQ(sim.Send("$R65;").size(), 1u);
}

TEST(SimulatedProtocol, ChannelBlocksCarryTheMemoryLittleEndianLowestChannelFirst) {
    SimulationOptions options;
    options.InputRate = 50000;
    SimFixture sim(options);
    // This is a 1 s preset; the 2 s wait lets the run end, so the counts stay still while the
    // blocks are read.
    sim.Send("$P10;");
    sim.Send("$G;");
    sim.Wait(std::chrono::seconds(2));
    for (int block = 1; block <= 8; ++block) {
        const std::string reply = sim.Send("$R" + std::to_string(block) + ";");
        ASSERT_EQ(reply.size(), 512u);
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(reply.data()), reply.size());
        // Block b holds channels (b - 1) × 128 up to b × 128 - 1, each as four little-endian
        // bytes, 512 bytes in all.
        for (int i = 0; i < 128; ++i)
            ASSERT_EQ(ReadU32(bytes, 4 * i), sim.instrument->Count((block - 1) * 128 + i)) << block << " " << i;
    }
}

TEST(SimulatedProtocol, SurvivesGarbageOfAnyLength) {
    SimFixture sim;
    // The fixed seed 7 makes the garbage repeatable.
    std::mt19937 random(7);
    for (int length = 1; length < 3000; length += 7) {
        std::string garbage(static_cast<std::size_t>(length), '\0');
        for (char& c : garbage) c = static_cast<char>(random());
        // Some inputs start with '$' or end with ';', so they look framed.
        if (length % 3 == 0) garbage.front() = '$';
        if (length % 2 == 0) garbage.back() = ';';
        const std::string reply = sim.Send(garbage);
        ASSERT_EQ(reply.size(), 1u);
        EXPECT_NE(reply[0], '!');
    }
    // The instrument still answers the identification command afterwards.
    EXPECT_EQ(sim.Send("$?;"), "ZT-740");
}

TEST(SimulatedProtocol, RepeatingTheMemorySizeKeepsTheSpectrumAndANewSizeClearsIt) {
    SimFixture sim;
    sim.Send("$G;");
    sim.Wait(std::chrono::seconds(1));
    sim.Send("$S;");
    const std::uint64_t events = sim.instrument->RecordedEvents();
    ASSERT_GT(events, 0u);
    // $M8 repeats the current 1024 channels and keeps the counts, while $M4 switches to 512
    // channels and clears them.
    EXPECT_TRUE(sim.Accepted("$M8;"));
    EXPECT_EQ(sim.instrument->RecordedEvents(), events);
    EXPECT_TRUE(sim.Accepted("$M4;"));
    EXPECT_EQ(sim.instrument->RecordedEvents(), 0u);
    EXPECT_EQ(sim.instrument->MemorySize(), 512);
}

TEST(SimulatedProtocol, ARunningAcquisitionKeepsItsMemorySizeAndMode) {
    SimFixture sim;
    sim.Send("$G;");
    // During a run, $M16 and $D2 are refused while $D0 is accepted.
    EXPECT_NE(sim.Send("$M16;"), "!");
    EXPECT_NE(sim.Send("$D2;"), "!");
    EXPECT_EQ(sim.Send("$D0;"), "!");  // the stop button's mode command while running
    EXPECT_EQ(sim.Send("$S;"), "!");
    EXPECT_EQ(sim.Send("$S;"), "!");  // stopping what is stopped is fine
    // Once the run is stopped, the new memory size is accepted.
    EXPECT_EQ(sim.Send("$M16;"), "!");
}

}  // namespace
}  // namespace ztmca::testing
