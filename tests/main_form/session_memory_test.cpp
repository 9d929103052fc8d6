// The session kept between runs: what a restart shows, what a bad remembered value leaves, what
// the open sends, and what "New session" returns to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/main_controls.h"
#include "link/simulated/simulated_transport.h"
#include "main_form/main_form.h"
#include "main_form/remembered_session.h"
#include "support/call_log_transport.h"
#include "support/fake_host.h"
#include "support/fake_link_clock.h"

namespace ztmca {
namespace {

// Compares the sizes first, so the pixel loops never read past the smaller bitmap, then returns
// false at the first pixel that differs.
bool SamePicture(const Bitmap& a, const Bitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

// Every form made by Start shares this fixture's host, transport log and clock, and the tests rely
// on that sharing: a form made after an earlier one is destroyed finds what the earlier one left
// remembered.
class SessionMemoryTest : public ::testing::Test {
protected:
    // Members are built in declaration order (clock, simulated, log, host), which is the order
    // these initializers need: simulated takes the clock, and log wraps simulated.
    SessionMemoryTest() : simulated(clock), log(simulated) {
        simulated.AddInstrument(std::string(kSimulatedSerial), SimulationOptions{});
    }
    // A start of the program on the same desktop: it finds what the last run remembered.
    std::unique_ptr<MainForm> Start() {
        // Each call builds a new form over the same shared host, log and clock.
        auto form = std::make_unique<MainForm>(host, log, clock);
        form->Resize(WindowState::Normal);  // the window's opening
        return form;
    }

    // An operator's session: a PHA set-up of 2048 channels and 5 s, a linear scale, the energy
    // axis, the light scheme, ROI # 3 and a fitted calibration.
    static void Change(MainForm& form, testing::FakeHost& host) {
        // The action is queued before Button10 is clicked, so it runs on the dialog that click
        // opens. Item 2 of McaMemory is the 2048-channel memory the restart test expects, and "5"
        // later reads back as PresetTime 50, so the time is kept in tenths of a second.
        host.modalActions.push_back([](Form& dialog) {
            dialog.SelectItem("McaMemory", 2);
            dialog.EnterText("PresetRT", "5");
            dialog.Click("OkButton");
        });
        form.Click(ctl::Button10);
        // Two steps of the full scale; the test records the resulting VfsIndex instead of naming a
        // value.
        form.Click(ctl::VfcDn);
        form.Click(ctl::VfcDn);
        form.Click(ctl::EnergyAxis1);
        form.Click(ctl::Button2);
        form.SelectItem(ctl::ROINoSelect, 3);
        form.SelectItem(ctl::ROIColor, 4);
        form.EnterText(ctl::Element, "Cu-Ka");
        form.EnterText(ctl::EditROILow, "100");
        form.EnterText(ctl::EditROIHigh, "220");
        form.Click(ctl::ROIOnCheck);
        EnergyCalibration calibration;
        SetFittedCalibration(calibration, {-1.5, 0.25, 1e-6}, 2048, "keV");
        form.ApplyCalibration(calibration);
        form.Click(ctl::Expand);  // any later event remembers the calibration as well
    }
    // True when the log holds a write of exactly this command anywhere among the calls since the
    // last clear.
    bool Sent(const std::string& command) const {
        return std::find(log.calls.begin(), log.calls.end(), "write " + command) != log.calls.end();
    }

    testing::FakeLinkClock clock;
    SimulatedTransport simulated;
    testing::CallLogTransport log;
    testing::FakeHost host;
};

TEST_F(SessionMemoryTest, ARestartShowsTheSameSetUpViewRoisAndCalibrationAndTheOpenSendsTheSetUp) {
    std::unique_ptr<MainForm> before = Start();
    Change(*before, host);
    // The ROI, calibration and full-scale index are copied out before the first form is destroyed,
    // because the reference b dies with it.
    const MainForm& b = *before;
    const RoiEntry roi = b.Rois().Entries[3];
    const EnergyCalibration calibration = b.Calibration();
    const std::int32_t vfs = b.Display().VfsIndex;
    before.reset();
    // Clearing the log here means any call seen later comes from the second form alone.
    log.calls.clear();

    std::unique_ptr<MainForm> after = Start();
    MainForm& a = *after;
    EXPECT_TRUE(log.calls.empty()) << "the instrument is told nothing at start-up";
    // The "5" entered in the dialog, in tenths of a second.
    EXPECT_EQ(a.State().Pha.PresetTime, 50);
    EXPECT_EQ(a.State().Memory.MemorySize, 2048);
    EXPECT_EQ(a[ctl::Edit9].Text, "2048");
    EXPECT_EQ(a.Display().LogScale, 0);
    EXPECT_EQ(a.Display().VfsIndex, vfs);
    EXPECT_TRUE(a.Display().EnergyAxisOn);
    EXPECT_TRUE(a[ctl::EnergyAxis1].Checked);
    EXPECT_EQ(a.Display().BackColor, colours::kWhite);
    EXPECT_EQ(a.Display().TextColor, colours::kBlack);
    const RoiEntry& r = a.Rois().Entries[3];
    // std::tie compares the five ROI fields at once and prints both sides on a mismatch.
    EXPECT_EQ(std::tie(r.Defined, r.On, r.RoiLch, r.RoiHch, r.Color), std::tie(roi.Defined, roi.On, roi.RoiLch, roi.RoiHch, roi.Color));
    EXPECT_EQ(ElementText(r), "Cu-Ka");
    EXPECT_EQ(a.Calibration().Valid, 1);
    EXPECT_TRUE(a.Calibration().Fitted);
    EXPECT_EQ(std::tie(a.Calibration().C0, a.Calibration().C1, a.Calibration().C2),
              std::tie(calibration.C0, calibration.C1, calibration.C2));
    EXPECT_EQ(a.Calibration().Gain, calibration.Gain);
    char energy[32];
    // The expected read-out is built in the same "%8.2f" format from the saved calibration at the
    // restored cursor channel, so it matches only if the label is computed from that calibration.
    std::snprintf(energy, sizeof energy, "%8.2f", static_cast<double>(EnergyOf(calibration, a.Display().CursorCh)));
    EXPECT_EQ(a[ctl::Label8].Text, energy) << "the energy read-out shows the calibration";
    EXPECT_EQ(a[ctl::Label9].Text, "keV");

    a.Click(ctl::McaOpen);
    ASSERT_EQ(a.State().Acq.DeviceOpened, 1);
    EXPECT_TRUE(Sent("$P50;")) << "the restored confirmed set-up goes to the instrument at the open";
    // SetupToSend back at None after the open means the restored set-up counts as sent and is not
    // queued again.
    EXPECT_EQ(a.State().Acq.SetupToSend, SetupKind::None);
}

TEST_F(SessionMemoryTest, NewSessionGivesTheStartValuesAndKeepsTheSpectra) {
    // The first form is made before any change, so it holds the start values that every control is
    // later compared with.
    const std::unique_ptr<MainForm> first = Start();
    std::unique_ptr<MainForm> form = Start();
    MainForm& f = *form;
    Change(f, host);
    // Counts are written straight into both memories to show that New session leaves the spectra
    // alone while everything else resets.
    f.State().Memory.MainCounts[7] = 1234;
    f.State().Memory.WorkCounts[1][9] = 99;
    f.EnterText(ctl::LowCh, "100");
    f.EnterText(ctl::HiEng, "662");

    f.Click(ctl::NewSession1);
    EXPECT_EQ(f.State().Memory.MainCounts[7], 1234);
    EXPECT_EQ(f.State().Memory.WorkCounts[1][9], 99);
    EXPECT_EQ(f.Calibration().Valid, 0);
    EXPECT_EQ(f.Rois().Entries[3].Defined, 0);
    EXPECT_EQ(f.State().Acq.SetupToSend, SetupKind::None);
    EXPECT_EQ(f.State().Pha.PresetTime, first->State().Pha.PresetTime);
    // Each listed control is compared on four properties, and its name is printed with any
    // mismatch.
    for (const ControlId id : ctl::kAll) {
        const Control& now = f[id];
        const Control& start = (*first)[id];
        EXPECT_EQ(now.Text, start.Text) << id.Name;
        EXPECT_EQ(now.Checked, start.Checked) << id.Name;
        EXPECT_EQ(now.ItemIndex, start.ItemIndex) << id.Name;
        EXPECT_EQ(now.Color, start.Color) << id.Name;
    }
    // The same spectrum in the first start's memory: the plots differ only by the session.
    first->State().Memory.MainCounts[7] = 1234;
    // Forces the first form to redraw with its new count; the two forms' plots must then match
    // pixel for pixel.
    first->View.RequestRedraw(true);
    f.Paint(ctl::PaintBox1);
    first->Paint(ctl::PaintBox1);
    EXPECT_TRUE(SamePicture(f.Bitmaps().PaintBox, first->Bitmaps().PaintBox)) << "the plot as at a first start";

    // The start values are what the next run finds.
    form.reset();
    const std::unique_ptr<MainForm> next = Start();
    EXPECT_EQ(next->Calibration().Valid, 0);
    EXPECT_EQ(next->State().Memory.MemorySize, 1024);
    EXPECT_EQ(next->Display().BackColor, colours::kBlack);
}

// Every remembered line is checked on its own: a bad one leaves the start value, the others count.
TEST(RememberedSession, ABadOrOutOfRangeValueKeepsTheStartValue) {
    // The encoding of a default session is the reference: decoding any bad line alone into a fresh
    // session must leave that encoding unchanged.
    const std::string start = EncodeRememberedSession(RememberedSession{});
    const char* const bad[] = {
        "memory 1000",                 // no memory size
        "memory 16384",                // beyond the largest memory
        "memory 99999999999",          // beyond 32 bits
        "pha.memory 8192",             // a PHA memory holds at most 4096
        "pha.stop 2",
        "pha.preset_counts 0",
        "pha.dead_time 1e400",
        "pha.dead_time nan",
        "pha.comment 0123456789012345678901234567890123456789012345678901234567890123456789",
        "pha.comment tab\there",
        "mcs.dwell_unit 6",
        "setup.confirmed maybe",
        "view.full_scale 0",
        "view.full_scale 23",
        "view.large 2",
        "scheme.back 16777216",
        "scheme.data -1",
        "ROI 3 200 100 on #FF0000 Cu",   // low above high
        "ROI 3 100 2000 on #FF0000 Cu",  // outside the 1024 channels
        "ROI 16 1 2 on #FF0000 Cu",
        "ROI 3 1 2 on red Cu",
        "ROI 3 1 2 on #FF0000 TooLongName",
        "calibration 1 0.25 -1.5 -1.5 0.25",           // cut short
        "calibration 1 0.25 -1.5 -1.5 0.25 inf keV",
        "calibration 1 1e39 0 0 1 0 keV",              // no float32 gain
        "calibration 0 0.25 -1.5 -1.5 0.25 0 kiloelectronvolt",
        "pha.memory",
        "",
        "\x01\xff\x00 garbage",
    };
    for (const char* line : bad) {
        RememberedSession s;
        DecodeRememberedSession(line, s);
        EXPECT_EQ(EncodeRememberedSession(s), start) << line;
        // Beside good lines, the bad one alone is left out.
        DecodeRememberedSession(std::string("memory 2048\n") + line + "\nview.log 0\n", s);
        EXPECT_EQ(s.MemorySize, 2048) << line;
        EXPECT_EQ(s.LogScale, 0) << line;
    }
    RememberedSession s;
    // 64 KiB plus one newline come ahead of a valid line: a text over that size is ignored as a
    // whole, so MemorySize stays at its default of 1024.
    DecodeRememberedSession(std::string(64 * 1024 + 1, '\n') + "memory 2048", s);
    EXPECT_EQ(s.MemorySize, 1024) << "a text larger than any written is not looked at";
}

// Sets fields away from their start values, then checks that encoding, decoding and encoding again
// give the same text.
TEST(RememberedSession, EveryValueComesBackAsWritten) {
    RememberedSession s;
    s.Pha.StopCondition = 1;
    s.Pha.MemorySize = 4096;
    s.Pha.PresetTime = 123;
    s.Pha.PresetCounts = 456789;
    s.Pha.DeadTimePerEvent = 3.7f;
    SetCommentText(s.Pha, "Soil sample #4");
    s.Mcs = {3, 8192, 4, 17, 55};
    s.Confirmed = SetupKind::Mcs;
    s.MemorySize = 8192;
    s.LogScale = 0;
    s.VfsIndex = 12;
    s.LargeLayout = true;
    s.EnergyAxis = true;
    s.BackColor = 0x123456;
    s.DataColor = 0xABCDEF;
    // ROI 15 is the highest slot, since "ROI 16" is refused. The name "Pb-La" is padded with zeros
    // to eight characters, and 7000 to 8191 fits the 8192-channel memory.
    s.Rois.Entries[15] = {1, 0, {'P', 'b', '-', 'L', 'a', '\0', '\0', '\0'}, 7000, 8191, 0x0000FF, 0, 0, 0};
    SetFittedCalibration(s.Calibration, {0.1, 1.0 / 3.0, -2e-7}, 8192, "MeV");

    const std::string text = EncodeRememberedSession(s);
    RememberedSession back;
    DecodeRememberedSession(text, back);
    EXPECT_EQ(EncodeRememberedSession(back), text);
    // Equal text alone would not show that C1 survives, since a text with too few digits would
    // re-encode the same way; the exact comparison with 1/3 does.
    EXPECT_EQ(back.Calibration.C1, 1.0 / 3.0);
    EXPECT_EQ(back.Calibration.Gain, s.Calibration.Gain);
}

}  // namespace
}  // namespace ztmca
