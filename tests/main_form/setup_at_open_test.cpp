// The instrument runs what the window shows: a set-up confirmed before the open goes to the
// instrument at the open, and a larger memory is read at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "link/simulated/simulated_transport.h"
#include "main_form/main_form.h"
#include "support/call_log_transport.h"
#include "support/fake_host.h"
#include "support/fake_link_clock.h"

namespace ztmca {
namespace {

using namespace std::chrono_literals;

// The form is built in the initializer list after clock, log and host, which are declared before
// it; the instrument is added afterwards in the body, with an input rate of 20000.
class SetupAtOpenTest : public ::testing::Test {
protected:
    SetupAtOpenTest() : simulated(clock), log(simulated), form(host, log, clock) {
        SimulationOptions options;
        options.InputRate = 20000;
        instrument = &simulated.AddInstrument(std::string(kSimulatedSerial), options);
    }
    // Queues the dialog's steps, then opens the dialog with Button10. The lambda copies its
    // arguments because it runs only when the dialog opens, and a memoryItem of -1 leaves the
    // memory list as it is.
    void PhaDialog(const char* preset, const char* button, int memoryItem = -1) {
        host.modalActions.push_back([=](Form& dialog) {
            if (memoryItem >= 0) dialog.SelectItem("McaMemory", memoryItem);
            dialog.EnterText("PresetRT", preset);
            dialog.Click(button);
        });
        form.Click("Button10");
    }
    bool Sent(const std::string& command) const {
        return std::find(log.calls.begin(), log.calls.end(), "write " + command) != log.calls.end();
    }
    void TickUntilEnd() {
        // Advances 100 ms per tick while Timer1 is enabled, for at most 10000 ticks (1000 s), so a
        // run that never ends fails instead of hanging.
        for (int ticks = 0; form["Timer1"].Enabled && ticks < 10000; ++ticks) {
            clock.now += 100ms;
            form.TimerTick("Timer1");
        }
    }
    const std::string& Progress() const { return form.Comforts.Status().Texts().Progress; }

    testing::FakeLinkClock clock;
    SimulatedTransport simulated;
    testing::CallLogTransport log;
    SimulatedInstrument* instrument = nullptr;
    testing::FakeHost host;
    MainForm form;
};

TEST_F(SetupAtOpenTest, TheSetUpConfirmedBeforeTheOpenIsSentAndTheRunEndsAtIt) {
    PhaDialog("5", "OkButton");
    // A later Cancel stores its values but confirms nothing.
    PhaDialog("20", "CancelButton");
    // Confirming alone sends nothing; the instrument hears of the set-up only at the open.
    EXPECT_FALSE(Sent("$P50;"));
    form.Click("McaOpen");
    EXPECT_TRUE(Sent("$P50;"));
    // The cancelled "20" would have gone out as $P200;.
    EXPECT_FALSE(Sent("$P200;"));
    EXPECT_EQ(form["Edit1"].Text.rfind("PHA SetUp sent: ", 0), 0u) << form["Edit1"].Text;
    EXPECT_EQ(form.State().Pha.PresetTime, 50);

    form.Click("McaClear");
    form.Click("McaStart");
    // 20 ticks of 100 ms put the run 2 s into its 5 s, while the progress text still names the
    // preset.
    for (int ticks = 0; ticks < 20; ++ticks) {
        clock.now += 100ms;
        form.TimerTick("Timer1");
    }
    EXPECT_NE(Progress().find(" of 5.0 s ("), std::string::npos) << Progress();
    TickUntilEnd();
    // The instrument's own real time, kept in ns, ends within 0.2 s of the 5 s preset.
    EXPECT_NEAR(instrument->RealTimeNs() / 1e9, 5.0, 0.2);
    EXPECT_EQ(Progress().find("(100 %)") != std::string::npos, true) << Progress();

    // Sent once: a second open of the same run sends nothing again.
    log.calls.clear();
    form.Click("McaOpen");
    EXPECT_FALSE(Sent("$P50;"));
}

TEST_F(SetupAtOpenTest, MemoryEnlargedByTheSetUpIsReadAtOnce) {
    // The instrument is opened first, so the later set-up that enlarges the memory from 1024 to
    // 2048 channels takes effect on an open instrument.
    form.Click("McaOpen");
    PhaDialog("2", "OkButton", 1);  // 1024 channels
    form.Click("McaClear");
    form.Click("McaStart");
    TickUntilEnd();
    PhaDialog("2", "OkButton", 2);  // 2048 channels
    ASSERT_EQ(form.State().Memory.MemorySize, 2048);
    // Each upper channel, 1024 to 2047, must equal the instrument's count straight after the
    // dialog, with no further run started.
    for (int ch = 1024; ch < 2048; ++ch)
        ASSERT_EQ(static_cast<std::uint32_t>(form.State().Memory.MainCounts[static_cast<std::size_t>(ch)]),
                  instrument->Count(ch))
            << "channel " << ch;
}

}  // namespace
}  // namespace ztmca
