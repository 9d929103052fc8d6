// The transport around the simulated instruments: listing, opening, latency, purging, and the
// program's own read-outs running against it.
#include <gtest/gtest.h>

#include "link/status_read.h"
#include "main_form/main_form.h"
#include "simulated/sim_fixture.h"
#include "support/null_host.h"

namespace ztmca::testing {
namespace {

using std::chrono::microseconds;

// Sends the string's bytes as one write, so tests can write commands as text, and returns the
// transport's own success flag.
bool WriteText(UsbTransport& t, DeviceHandle h, std::string_view text) {
    return t.Write(h, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// Returns how many reply bytes are queued on the handle. A failed status query is recorded as a
// test failure and then yields 0, so callers only need to compare counts.
std::size_t Waiting(UsbTransport& t, DeviceHandle h) {
    std::size_t waiting = 0;
    EXPECT_TRUE(t.QueueStatus(h, waiting));
    return waiting;
}

// Two instruments, the second with its own identity, show several rules. Listing replaces the
// vector's contents. Each serial has one open handle at a time. A closed handle refuses every
// call, while its serial becomes free to open again.
TEST(SimulatedTransport, ListsOpensAndClosesInstrumentsBySerialNumber) {
    ManualClock clock;
    SimulatedTransport t(clock);
    SimulationOptions other;
    other.Identity = "ZT-520";
    t.AddInstrument("A1");
    t.AddInstrument("B2", other);
    // Seeded with a stale entry, so the check below shows that ListDevices overwrites the vector
    // instead of appending to it.
    std::vector<std::string> serials{"stale"};
    ASSERT_TRUE(t.ListDevices(serials));
    EXPECT_EQ(serials, (std::vector<std::string>{"A1", "B2"}));

    DeviceHandle a = 0, b = 0, again = 0;
    ASSERT_TRUE(t.Open("A1", a));
    ASSERT_TRUE(t.Open("B2", b));
    EXPECT_NE(a, b);
    EXPECT_FALSE(t.Open("A1", again));  // one owner at a time
    EXPECT_FALSE(t.Open("C3", again));
    EXPECT_TRUE(t.Reset(a));
    EXPECT_TRUE(t.SetLatencyTimer(a, 6));
    EXPECT_FALSE(t.SetLatencyTimer(a, 0));
    EXPECT_TRUE(t.SetTimeouts(a, 3000, 3000));

    // The identity query goes to B2 only. Its reply is the ZT-520 identity set above, which the
    // two reads below take as 4 bytes and then the remaining 2.
    ASSERT_TRUE(WriteText(t, b, "$?;"));
    EXPECT_EQ(Waiting(t, a), 0u);  // replies stay with their instrument
    unsigned char reply[16];
    std::size_t received = 0;
    ASSERT_TRUE(t.Read(b, reply, 4, received));  // never more than asked for
    EXPECT_EQ(std::string(reinterpret_cast<char*>(reply), received), "ZT-5");
    // Asking for 16 bytes with only 2 left returns just those 2, so a read hands over what is
    // queued without waiting for the full count.
    ASSERT_TRUE(t.Read(b, reply, sizeof reply, received));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(reply), received), "20");

    // After the first close the handle is gone, so a second close and every write, queue query and
    // read on it fail. Reset and purge on handles 0 and 99 fail as well.
    ASSERT_TRUE(t.Close(a));
    EXPECT_FALSE(t.Close(a));
    EXPECT_FALSE(WriteText(t, a, "$?;"));
    std::size_t waiting = 0;
    EXPECT_FALSE(t.QueueStatus(a, waiting));
    EXPECT_FALSE(t.Read(a, reply, 1, received));
    EXPECT_FALSE(t.Reset(0));
    EXPECT_FALSE(t.Purge(99));
    // The close released A1, so the serial opens again.
    EXPECT_TRUE(t.Open("A1", again));
}

// With a 125 µs latency, nothing is queued at 124 µs and the whole 304-byte reply is there at 125
// µs, so the reply appears in one step.
TEST(SimulatedTransport, ReplyAppearsOnlyAfterTheModelledLatency) {
    SimFixture sim;
    sim.transport.SetLatency(microseconds(125));
    ASSERT_TRUE(WriteText(sim.transport, sim.handle, "$R0;"));
    EXPECT_EQ(Waiting(sim.transport, sim.handle), 0u);
    sim.Wait(microseconds(124));
    EXPECT_EQ(Waiting(sim.transport, sim.handle), 0u);
    sim.Wait(microseconds(1));
    EXPECT_EQ(Waiting(sim.transport, sim.handle), 304u);
}

// Replies to three commands pile up unread in one queue. A 2-byte read takes the front, whose
// first byte is '!' and whose second is not, and Purge then empties the queue.
TEST(SimulatedTransport, UnreadRepliesQueueUpUntilPurged) {
    SimFixture sim;
    // Return values are ignored here; only the queued total is checked.
    WriteText(sim.transport, sim.handle, "$G;");
    WriteText(sim.transport, sim.handle, "$X;");
    WriteText(sim.transport, sim.handle, "$R1;");
    EXPECT_EQ(Waiting(sim.transport, sim.handle), 514u);
    unsigned char two[2];
    std::size_t received = 0;
    sim.transport.Read(sim.handle, two, 2, received);
    EXPECT_EQ(two[0], '!');
    EXPECT_NE(two[1], '!');
    ASSERT_TRUE(sim.transport.Purge(sim.handle));
    EXPECT_EQ(Waiting(sim.transport, sim.handle), 0u);
    // An empty write sends nothing and gets nothing back.
    EXPECT_TRUE(sim.transport.Write(sim.handle, nullptr, 0));
    EXPECT_EQ(Waiting(sim.transport, sim.handle), 0u);
}

// Every name SimulatedSourceNames yields must build a transport holding exactly one instrument
// that opens and answers the identity query. The two other names tried, the empty one included,
// give nullptr.
TEST(SimulatedTransport, MadeForEachNamedSourceAndNoOther) {
    ASSERT_EQ(SimulatedSourceNames().front(), "gamma");
    for (std::string_view name : SimulatedSourceNames()) {
        auto t = MakeSimulatedTransport(name);
        ASSERT_NE(t, nullptr) << name;
        std::vector<std::string> serials;
        ASSERT_TRUE(t->ListDevices(serials));
        ASSERT_EQ(serials.size(), 1u);
        DeviceHandle h = 0;
        ASSERT_TRUE(t->Open(serials[0], h));
        ASSERT_TRUE(WriteText(*t, h, "$?;"));
        EXPECT_EQ(Waiting(*t, h), 6u);
    }
    EXPECT_EQ(MakeSimulatedTransport("co60"), nullptr);
    EXPECT_EQ(MakeSimulatedTransport(""), nullptr);
}

// A pulled cable kills the open handle for good and hides the instrument; plugged back, it is
// listed and opens as a freshly powered instrument with the same source.
TEST(SimulatedTransport, UnplugKillsTheHandleAndReplugBringsAFreshInstrument) {
    SimulationOptions brass;
    brass.Source = SourceKind::Brass;
    SimFixture sim(brass);
    // The second instrument shows that unplugging SIM1 leaves other serials listed.
    sim.transport.AddInstrument("SIM2");
    EXPECT_EQ(sim.transport.Describe(), "Simulated: brass");
    // A 2 s run first gives the instrument recorded events, so the re-plugged one can be told
    // apart by its zero count.
    sim.Send("$G;");
    sim.Wait(std::chrono::seconds(2));
    sim.Status();
    ASSERT_GT(sim.instrument->RecordedEvents(), 0u);

    // Unplug is by serial and fails for a serial never added.
    ASSERT_TRUE(sim.transport.Unplug("SIM1"));
    EXPECT_FALSE(sim.transport.Unplug("nope"));
    std::vector<std::string> serials;
    ASSERT_TRUE(sim.transport.ListDevices(serials));
    EXPECT_EQ(serials, std::vector<std::string>{"SIM2"});
    std::size_t waiting = 0;
    unsigned char reply[8];
    std::size_t received = 0;
    // Every call on the handle that was open now fails, and the serial cannot be reopened while
    // unplugged.
    EXPECT_FALSE(WriteText(sim.transport, sim.handle, "$R0;"));
    EXPECT_FALSE(sim.transport.QueueStatus(sim.handle, waiting));
    EXPECT_FALSE(sim.transport.Read(sim.handle, reply, sizeof reply, received));
    EXPECT_FALSE(sim.transport.Purge(sim.handle));
    DeviceHandle again = 0;
    EXPECT_FALSE(sim.transport.Open("SIM1", again));

    // Replug lists SIM1 again ahead of SIM2.
    ASSERT_TRUE(sim.transport.Replug("SIM1"));
    ASSERT_TRUE(sim.transport.ListDevices(serials));
    EXPECT_EQ(serials, (std::vector<std::string>{"SIM1", "SIM2"}));
    EXPECT_FALSE(WriteText(sim.transport, sim.handle, "$R0;"));  // the old handle stays dead
    // Only a new Open gives a working handle. The fixture's handle is replaced so that its later
    // calls use the new one.
    ASSERT_TRUE(sim.transport.Open("SIM1", again));
    sim.handle = again;
    const SimulatedInstrument* fresh = sim.transport.Instrument("SIM1");
    // The fresh instrument keeps the brass source but has no events and is not running.
    EXPECT_EQ(fresh->RecordedEvents(), 0u);
    EXPECT_EQ(fresh->Source(), SourceKind::Brass);
    EXPECT_EQ(sim.Status().I16(status::kRunning), 0);
}

// The program's own link and read-out code, not the fixture, drives a 3 s run at 8192 channels.
// Every channel must be copied exactly, and TotalCounts leaves out the channels below 10.
TEST(SimulatedTransport, ProgramReadOutsTakeTheInstrumentsMemoryAndStatus) {
    SimFixture sim;
    NullHost host;
    MainForm form(host, sim.transport, sim.clock);
    // Giving the link the fixture's open handle in slot 0 skips the program's own open sequence.
    form.Link().HandleSlots[0] = sim.handle;
    sim.transport.SetLatency(microseconds(125));  // the link's waits move the manual clock on
    ASSERT_TRUE(form.Link().SendCommand("$M64;"));
    ASSERT_TRUE(form.Link().SendCommand("$G;"));
    sim.Wait(std::chrono::seconds(3));
    ASSERT_TRUE(form.Link().SendCommand("$S;"));
    ASSERT_TRUE(ReadStatusShown(form.InstrumentControl(), form));
    EXPECT_EQ(form.State().Status.I16(status::kMemorySize), 8192);
    // Set to the memory size the status just reported, before the spectrum is read.
    form.State().Memory.MemorySize = 8192;
    ASSERT_TRUE(form.InstrumentControl().ReadSpectrum());
    std::uint64_t sum = 0;
    for (int c = 0; c < 8192; ++c) {
        ASSERT_EQ(form.State().Memory.MainCounts[c], static_cast<std::int32_t>(sim.instrument->Count(c))) << c;
        // Only channels from 10 up enter the expected sum that TotalCounts must equal.
        if (c >= 10) sum += sim.instrument->Count(c);
    }
    // The comparison is in float, the type TotalCounts holds, so the integer sum is converted the
    // same way.
    EXPECT_EQ(form.State().Memory.TotalCounts, static_cast<float>(sum));
}

}  // namespace
}  // namespace ztmca::testing
