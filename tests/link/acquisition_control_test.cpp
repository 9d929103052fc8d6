// The start, stop, pause and clear buttons of the PHA and MCS pages.
#include <gtest/gtest.h>

#include "support/main_form_fixture.h"

namespace ztmca {
namespace {

using Strings = std::vector<std::string>;
using testing::DrawnText;
using testing::FakeHost;

class AcquisitionControlTest : public testing::MainFormTest {};

// Start copies the live header over the current one (1234 replaces 99). It selects with $D0, then
// sends $G, and stamps the start into both Edit10 and the header.
TEST_F(AcquisitionControlTest, McaStartCopiesTheLiveHeaderStampsTheStartAndPolls) {
    Open();
    form->State().Memory.LiveHeader.PresetTime = 1234;
    form->State().Memory.CurrentHeader.PresetTime = 99;
    form->Click("McaStart");
    EXPECT_EQ(Commands(), (Strings{"$D0;", "$G;"}));
    EXPECT_TRUE(TimerOn());
    EXPECT_EQ(form->State().Acq.Acquiring, 1);
    EXPECT_EQ(Text("Edit10"), "2026/12/11 09:30:15");
    const SpectrumHeader& h = form->State().Memory.CurrentHeader;
    EXPECT_EQ(h.PresetTime, 1234);
    EXPECT_EQ((std::array<int, 6>{h.Year, h.Month, h.Day, h.Hour, h.Minute, h.Second}),
              (std::array<int, 6>{2026, 12, 11, 9, 30, 15}));
    EXPECT_EQ(form->State().Memory.CurrentName, "MCA");
}

TEST_F(AcquisitionControlTest, McaStartWithoutAnInstrumentSendsNothingAndDoesNotPoll) {
    // The button is enabled by hand so the click reaches its handler even though no device is
    // open.
    form->State().Acq.DeviceOpened = 0;
    (*form)["McaStart"].Enabled = true;
    form->Click("McaStart");
    EXPECT_TRUE(t.traffic.empty());
    EXPECT_FALSE(TimerOn());
    EXPECT_EQ(form->State().Memory.CurrentName, "MCA");
    EXPECT_EQ(form->State().Memory.CurrentHeader.Year, 2026);
}

TEST_F(AcquisitionControlTest, AnAcceptedStopOrClearShowsTheNewStateOnThePlotAtOnce) {
    // The rate and total read-outs end at x = 375, 8 glyphs wide.
    const auto readout = [&](int y) -> std::string {
        for (auto it = host.texts.rbegin(); it != host.texts.rend(); ++it)
            if (it->X == 375 - 8 * FakeHost::kGlyphWidth && it->Y == y) return it->Text;
        return "(not drawn)";
    };
    // The plot title is drawn at (50, 5); as with the read-out, the newest drawing is used.
    const auto title = [&]() -> const DrawnText* {
        for (auto it = host.texts.rbegin(); it != host.texts.rend(); ++it)
            if (it->X == 50 && it->Y == 5) return &*it;
        return nullptr;
    };
    Open();
    // Both the PHA stop and the MCS stop must redraw the title at once, as plain "MCA" and not in
    // red.
    for (const char* stop : {"McaStop", "SxfmStop"}) {
        form->Click("McaStart");
        ASSERT_EQ(form->State().Acq.Acquiring, 1);
        form->State().Memory.CountRate = 5000.0f;
        host.texts.clear();
        form->Click(stop);
        ASSERT_NE(title(), nullptr) << stop;
        EXPECT_EQ(title()->Text, "MCA") << stop;
        EXPECT_NE(title()->Colour, colours::kRed) << stop;
    }
    // In PHA mode the rate read-out goes with the run.
    form->Click("McaStart");
    form->State().Memory.CountRate = 5000.0f;
    form->Click("McaStop");
    // The rate read-out drops to zero, right-aligned in eight characters.
    EXPECT_EQ(readout(5), "    0.00");

    // Clear must reset both the drawn total at row 18 and the running count.
    form->State().Memory.TotalCounts = 123456.0f;
    form->State().Memory.CountsSoFar = 123456;
    host.texts.clear();
    form->Click("McaClear");
    EXPECT_EQ(readout(18), "    0.00");
    EXPECT_EQ(form->State().Memory.CountsSoFar, 0u);
}

TEST_F(AcquisitionControlTest, EachButtonSendsItsCommands) {
    struct Case {
        const char* button;
        bool acquiring;
        Strings commands;
    };
    // The MCS page selects with $D6 by default, and the next test shows that digit following
    // Mcs.ModeCode. Its stop and pause send $S only while acquiring, whereas McsStop always sends
    // it.
    const Case cases[] = {
        {"McaStop", false, {"$D0;", "$S;"}},  // sent even when nothing is acquiring
        {"McaClear", false, {"$D0;", "$C;"}},
        {"SxfmStart", false, {"$D6;", "$G;"}},
        {"SxfmStop", true, {"$D6;", "$S;"}},
        {"SxfmStop", false, {"$D6;"}},
        {"SxfmPause", true, {"$D6;", "$S;"}},
        {"SxfmPause", false, {"$D6;"}},
        {"SxfmClear", false, {"$D6;", "$C;"}},
    };
    Open();
    for (const Case& c : cases) {
        t.traffic.clear();
        form->State().Acq.Acquiring = c.acquiring ? 1 : 0;
        form->Click(c.button);
        EXPECT_EQ(Commands(), c.commands) << c.button << " acquiring " << c.acquiring;
    }
}

TEST_F(AcquisitionControlTest, AcceptedCommandsChangeTheState) {
    Open();
    // Mode code 4 becomes the acquisition mode and the $D digit, and Edit8 then reads MCS.
    form->State().Mcs.ModeCode = 4;
    form->Click("SxfmStart");
    EXPECT_EQ(form->State().Acq.AcquisitionMode, 4);
    EXPECT_EQ(form->State().Acq.Acquiring, 1);
    EXPECT_TRUE(TimerOn());
    EXPECT_EQ(Text("Edit8"), "MCS");
    EXPECT_EQ(Commands(), (Strings{"$D4;", "$G;"}));

    form->Click("SxfmStop");
    EXPECT_EQ(form->State().Acq.Acquiring, 0);
    EXPECT_FALSE(TimerOn());

    // Clear zeroes only the first MemorySize channels: index 511 is cleared while 512 keeps its 8.
    // Clear also resets the mode to 0.
    form->State().Memory.MemorySize = 512;
    form->State().Memory.MainCounts[511] = 7;
    form->State().Memory.MainCounts[512] = 8;
    form->Click("McaClear");
    EXPECT_EQ(form->State().Acq.AcquisitionMode, 0);
    EXPECT_EQ(form->State().Memory.MainCounts[511], 0);
    EXPECT_EQ(form->State().Memory.MainCounts[512], 8);
}

TEST_F(AcquisitionControlTest, RefusedCommandsLeaveTheirStateAlone) {
    Open();
    // Every command is refused here, so no handler may change its state.
    t.ackFor = [](const std::string&) { return std::string("?"); };
    form->State().Acq.AcquisitionMode = 3;
    form->State().Memory.MainCounts[100] = 5;
    form->Click("McaStart");  // refused start: not acquiring, yet polling until the status says it ended
    EXPECT_EQ(form->State().Acq.Acquiring, 0);
    EXPECT_EQ(form->State().Acq.AcquisitionMode, 3);
    EXPECT_TRUE(TimerOn());
    EXPECT_EQ(Text("Edit10"), "");

    form->State().Acq.Acquiring = 1;
    form->Click("McaStop");  // refused stop: polling goes on
    EXPECT_EQ(form->State().Acq.Acquiring, 1);
    EXPECT_TRUE(TimerOn());
    form->Click("McaClear");
    EXPECT_EQ(form->State().Memory.MainCounts[100], 5);
}

TEST_F(AcquisitionControlTest, McsPageIsReachableAndItsStartPollsEvenWithoutAnInstrument) {
    // The MCS page and its controls are enabled even without an instrument.
    EXPECT_TRUE((*form)["SXFM"].Enabled);
    EXPECT_TRUE((*form)["SxfmPause"].Enabled);
    EXPECT_TRUE((*form)["Button7"].Enabled);
    (*form)["SxfmStart"].Enabled = true;
    form->Click("SxfmStart");
    EXPECT_TRUE(TimerOn());
    EXPECT_EQ(form->State().Acq.Acquiring, 0);
    const int realTime = form->State().Acq.RealTime = 77;
    form->TimerTick("Timer1");  // every poll fails at the status read
    // A failed status read leaves the real time untouched, while polling continues.
    EXPECT_EQ(form->State().Acq.RealTime, realTime);
    EXPECT_TRUE(TimerOn());
}

}  // namespace
}  // namespace ztmca
