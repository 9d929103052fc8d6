// The pointer, the wheel and the displayed memories.
#include <cstring>
#include <functional>
#include <vector>

#include "form_fixture.h"

namespace ztmca::testing {
namespace {

using Pointer = FormFixture;

// With the range 0..1023 on 512 columns each column holds two channels, so x = 18 + 100 lands on
// column 100 and channel 200; a press left of the plot gives channel 0 and one far to the right
// gives the last channel, 1023. Each accepted press sends one "$@C" command with the channel in
// four zero-padded digits.
TEST_F(Pointer, ClickPlacesTheCursorAndTellsTheInstrument) {
    OpenInstrument();
    form->State().Status.SetI16(status::kDispStart, 0);
    form->State().Status.SetI16(status::kDispEnd, 1023);
    struct Case {
        int x;
        std::int32_t channel;
        const char* command;
    };
    const Case cases[] = {
        {18 + 100, 200, "$@C0200;"},
        {18 + 511, 1022, "$@C1022;"},
        {5, 0, "$@C0000;"},      // left of the plot
        {1200, 1023, "$@C1023;"},  // far right: kept within the memory
    };
    for (const Case& c : cases) {
        // Cleared per case so the comparison below sees only the command of this press.
        t.writes.clear();
        form->MouseDown("PaintBox1", MouseButton::Left, c.x, 40);
        EXPECT_EQ(form->Display().CursorCh, c.channel) << c.x;
        EXPECT_EQ(Text("Label3"), std::to_string(c.channel));
        EXPECT_EQ(t.writes, std::vector<std::string>{c.command});
    }
    t.writes.clear();
    // A right press changes nothing: no command, and the cursor stays at 1023 from the last case.
    form->MouseDown("PaintBox1", MouseButton::Right, 300, 40);
    EXPECT_TRUE(t.writes.empty());
    EXPECT_EQ(form->Display().CursorCh, 1023);
}

// The mapping uses DispStartCh and DispEndCh, not the instrument's kDispStart and kDispEnd. For
// 480..543, 64 channels on 512 columns give 8 columns a channel, so column 17 is 17 / 8 = 2
// channels in, channel 482. A press on Form1 is mapped the same way as one on PaintBox1.
TEST_F(Pointer, TheRangeOnDisplayMapsThePointerWhateverTheInstrumentsWindow) {
    OpenInstrument();
    // The instrument still holds an expanded window that a file read has replaced on display.
    form->State().Status.SetI16(status::kDispStart, 338);
    form->State().Status.SetI16(status::kDispEnd, 593);
    form->Display().DispStartCh = 480;
    form->Display().DispEndCh = 543;
    form->MouseDown("Form1", MouseButton::Left, 18 + 17, 40);  // 8 columns per channel
    EXPECT_EQ(form->Display().CursorCh, 482);
    form->Display().DispStartCh = 0;
    form->Display().DispEndCh = 1023;
    // Full range again: column 200 at two channels a column is channel 400.
    form->MouseDown("PaintBox1", MouseButton::Left, 18 + 200, 40);
    EXPECT_EQ(form->Display().CursorCh, 400);
    // A reversed range gives no channel; the click is ignored.
    form->Display().DispEndCh = -5;
    t.writes.clear();
    // With DispEndCh below DispStartCh the press yields no channel: the cursor keeps 400 and
    // nothing is sent.
    form->MouseDown("PaintBox1", MouseButton::Left, 200, 40);
    EXPECT_EQ(form->Display().CursorCh, 400);
    EXPECT_TRUE(t.writes.empty());
}

// A fresh form each pass keeps the layout of one pass out of the other. After the file read the
// expected channel is worked out on the full range 0..1023, not on the expanded 338..593 the
// instrument still holds: with a width of 512, x is PlotX0 + 200 and the channel is 400 / 2 * 2 =
// 400.
TEST_F(Pointer, ClickAfterAFileReadInAnExpandedViewLandsUnderThePointerInBothLayouts) {
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large" : "normal");
        form = std::make_unique<MainForm>(host, t);
        if (large) {
            form->Resize(WindowState::Normal);  // the window opening
            form->Resize(WindowState::Normal);  // leaving the normal state: maximized
        }
        OpenInstrument();
        form->State().Status.SetI16(status::kDispStart, 338);
        form->State().Status.SetI16(status::kDispEnd, 593);
        form->Display().DispStartCh = 338;
        form->Display().DispEndCh = 593;
        SpectrumHeader h;
        h.MemorySize = 1024;
        std::vector<std::int32_t> counts(1024, 3);
        form->Files.TakeSpectrumIn(h, counts);
        const int width = form->Bitmaps().PlotBitmap.Width();
        // PlotX0 and the bitmap width come from the form, so the same arithmetic holds in
        // whichever layout the pass set up.
        form->MouseDown("PaintBox1", MouseButton::Left, form->Display().PlotX0 + 400 * width / 1024, 40);
        EXPECT_EQ(form->Display().CursorCh, 400 / (1024 / width) * (1024 / width));
    }
}

// Column 256 is channel 512. With no valid calibration the read-out shows "0.00" and the unit
// "Ch"; with gain 0.01 and offset 0 it is 512 x 0.01 = 5.12, right-aligned in eight characters.
TEST_F(Pointer, EnergyReadoutOnlyWithAValidCalibration) {
    form->MouseDown("PaintBox1", MouseButton::Left, 18 + 256, 40);
    EXPECT_EQ(Text("Label8"), "0.00");
    EXPECT_EQ(Text("Label9"), "Ch");
    form->Calibration().Valid = 1;
    form->Calibration().Gain = 0.01f;
    form->Calibration().Offset = 0.0f;
    // Unit is a character array, so the text is copied into its storage.
    std::strcpy(form->Calibration().Unit.data(), "keV");
    form->MouseDown("PaintBox1", MouseButton::Left, 18 + 256, 40);
    EXPECT_EQ(Text("Label8"), "    5.12");
    EXPECT_EQ(Text("Label9"), "keV");
    // The wheel moves the energy read-out with the cursor.
    form->MouseWheel(true);
    EXPECT_EQ(Text("Label3"), "513");
    EXPECT_EQ(Text("Label8"), "    5.13");
}

// The cases run in order and each starts from the cursor the previous one left. From 295 the wheel
// goes down to 294 (2.94 keV); snapping goes to the peak at 300 (3.00); reading a file of 2048
// channels puts the cursor at 1024 (10.24); the new calibration of 0..1000 channels to 0..20 keV
// has gain 0.02, so 1024 gives 20.48.
TEST_F(Pointer, EnergyReadoutFollowsEveryMoveOfTheCursorAndANewCalibration) {
    form->Calibration() = {1, {}, 0.01f, 0.0f};
    std::strcpy(form->Calibration().Unit.data(), "keV");
    SetCounts(0);
    // A parabola over channels 290..310 with its top, 1000, at channel 300 and 100 at each end, so
    // the peak snap has one clear maximum.
    for (int ch = 290; ch <= 310; ++ch) form->State().Memory.MainCounts[static_cast<std::size_t>(ch)] = 1000 - 9 * (ch - 300) * (ch - 300);
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* energy;
    };
    const Case cases[] = {
        {"wheel", [&] { form->MouseWheel(false); }, "    2.94"},
        {"snap peak", [&] { form->Click("SnapPeak"); }, "    3.00"},
        {"file read", [&] { form->Files.TakeSpectrumIn(SpectrumHeader{}, std::vector<std::int32_t>(2048, 1)); form->View.RequestRedraw(true); }, "   10.24"},
        {"exec calib",
         [&] {
             form->SetText("LowCh", "0");
             form->SetText("HiCh", "1000");
             form->SetText("LoEng", "0");
             form->SetText("HiEng", "20");
             form->SetText("ChKev", "keV");
             form->Click("EngCalib");
         },
         "   20.48"},
    };
    form->Display().CursorCh = 295;
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(Text("Label8"), c.energy) << c.what;
        EXPECT_EQ(Text("Label9"), "keV") << c.what;
    }
}

// Each wheel step sends a cursor command even when the cursor is already at an end, so the two
// steps at each end give four writes, two of them repeats.
TEST_F(Pointer, WheelStepsStopAtTheEndsOfTheMemory) {
    OpenInstrument();
    form->Display().CursorCh = 1;
    form->MouseWheel(false);
    form->MouseWheel(false);
    EXPECT_EQ(form->Display().CursorCh, 0);
    form->Display().CursorCh = 1022;
    form->MouseWheel(true);
    form->MouseWheel(true);
    EXPECT_EQ(form->Display().CursorCh, 1023);
    EXPECT_EQ(Text("Label7"), "1023");
    EXPECT_EQ(t.writes, (std::vector<std::string>{"$@C0000;", "$@C0000;", "$@C1023;", "$@C1023;"}));
    // A cursor from outside (a status block) comes back into the memory at the first step.
    form->Display().CursorCh = 30000;
    form->MouseWheel(true);
    EXPECT_EQ(form->Display().CursorCh, 1023);
}

using Memories = FormFixture;

// Mem2Spec shows work memory WK2 (index 1): its name, counts up to the header's MemorySize, times,
// calibration gain and ROI windows, including a negative low channel, are taken as they stand.
TEST_F(Memories, WorkMemoryButtonsShowTheirMemoryWithItsHeader) {
    SpectrumMemory& m = form->State().Memory;
    m.WorkNames[1] = "WK2 sample";
    SpectrumHeader& h = m.WorkHeaders[1];
    h.MemorySize = 2048;
    h.LiveTime = 900;
    h.RealTime = 1000;
    h.PresetTime = 1200;
    h.CalibrationMarker = 0.0f;
    h.CalibrationGain = 0.5f;
    h.CalibrationOffset = 1.5f;
    h.RoiLch[3] = -2;
    h.RoiHch[3] = 700;
    h.RoiColor[3] = 0x00FF;
    m.WorkCounts[1].fill(7);
    m.WorkCounts[1][2047] = 99;
    // Channel 2048 lies past the header's 2048 channels, so this 55 must not be copied.
    m.WorkCounts[1][2048] = 55;
    form->Click("Mem2Spec");
    EXPECT_EQ(m.CurrentName, "WK2 sample");
    EXPECT_EQ(m.MainCounts[2047], 99);
    EXPECT_EQ(m.MainCounts[2048], 2048);  // past the header's memory size: the ramp stays
    EXPECT_EQ(form->State().Acq.LiveTime, 900);
    EXPECT_EQ(form->State().Acq.RealTime, 1000);
    EXPECT_EQ(form->State().Acq.PresetTimeShown, 1200);
    EXPECT_EQ(form->Calibration().Valid, 1);
    EXPECT_EQ(form->Calibration().Gain, 0.5f);
    EXPECT_EQ(form->Rois().Entries[3].RoiLch, -2);
    EXPECT_EQ(form->Rois().Entries[3].RoiHch, 700);
    EXPECT_EQ(form->Rois().Entries[3].Color, 0x00FF);
    // With 2048 channels the cursor sits at 1024, which holds 7; the read-out is set by the click
    // itself, and RedrawNeeded is 0 because the plot is redrawn at once.
    EXPECT_EQ(Text("Label7"), "7");  // the cursor read-out at once
    EXPECT_EQ(form->Display().RedrawNeeded, 0);
}

TEST_F(Memories, ShowingAMemoryRedrawsThePlotAtOnce) {
    form->State().Memory.WorkNames[0] = "WK1 sample";
    form->State().Memory.WorkHeaders[0].MemorySize = 1024;
    form->State().Memory.WorkCounts[0].fill(0);
    Redraw();
    const int rampPixels = CountInPlot(colours::kGreen);
    // Clearing the drawn texts first means the title found below can only come from the click's
    // own redraw.
    host.texts.clear();
    form->Click("Mem1Spec");
    const DrawnText* title = TextAt(50, 5);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Text, "WK1 sample");
    EXPECT_LT(CountInPlot(colours::kGreen), rampPixels);  // WK1 is empty: its trace lies on the floor
    host.texts.clear();
    form->Click("MCA1Spec");
    title = TextAt(50, 5);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Text, "MCA");
}

// The MCA memory is read from the instrument and the status block sets the range, cursor, scale
// and full-scale index. The live time is worked out from the total counts, not from the count
// rate, and the calibration is cleared even though the live header's marker was set.
TEST_F(Memories, McaMemoryTakesLiveTimeFromTheTotalCountsAfterTheReadOut) {
    OpenInstrument();
    form->State().Memory.LiveHeader.CalibrationMarker = 1.0f;
    form->State().Memory.CurrentName = "WK1";
    t.channels.fill(0);
    t.channels[100] = 1000000;
    t.status.SetI32(status::kRealTime, 10009);
    t.status.SetI16(status::kCountRate, 500);  // not what the live time comes from
    t.status.SetI16(status::kDispStart, 0);
    t.status.SetI16(status::kDispEnd, 511);
    t.status.SetI16(status::kCursor, 40);
    t.status.SetI16(status::kLogScale, 0);
    t.status.SetI16(status::kVfsIndex, 5);
    t.status.SetI16(status::kMemorySize, 1024);
    form->Click("MCA1Spec");
    const AcquisitionState& acq = form->State().Acq;
    EXPECT_EQ(form->State().Memory.CurrentName, "MCA");
    EXPECT_EQ(form->State().Memory.MainCounts[100], 1000000);
    // 1000 - 1 000 000 x 1.2 (single precision) x 0.00001 lies just under 988.
    EXPECT_EQ(acq.LiveTime, 987);
    EXPECT_EQ(acq.RealTime, form->State().Pha.PresetTime);
    EXPECT_EQ(form->Display().DispEndCh, 511);
    EXPECT_EQ(form->Display().CursorCh, 40);
    EXPECT_EQ(form->Display().LogScale, 0);
    EXPECT_EQ(form->Display().VfsIndex, 5);
    EXPECT_EQ(Text("Label2"), "511ch");
    EXPECT_EQ(form->Calibration().Valid, 0);
}

// WK1 holds a copy of the start-up ramp. With the live memory set to zero the trace lies on the
// bottom row in green while WK1 stays drawn in yellow; the pixel checked is the bottom row the
// last frame recorded for overlay column 300.
TEST_F(Memories, OverlapDrawsTheMemoryInItsColourUntilSwitchedOff) {
    SpectrumMemory& m = form->State().Memory;
    m.WorkCounts[0] = m.MainCounts;  // WK1 holds the start-up ramp
    m.WorkHeaders[0].MemorySize = 1024;
    form->SetChecked("Mem1Spec", true);
    form->Click("OverLapON");
    EXPECT_EQ(form->Display().OverlapOn[0], 1);
    // The live memory changes; WK1's ramp stays on the plot in yellow.
    SetCounts(0);
    Redraw();
    EXPECT_EQ(PlotPixel(300, form->View.LastFrame().Overlays[0].Bottom[300]), colours::kYellow);
    EXPECT_GT(CountInPlot(colours::kYellow), 400);
    EXPECT_EQ(PlotPixel(300, 299), colours::kGreen);
    // A second click toggles the overlay off and the plot is redrawn without any yellow.
    form->Click("OverLapON");
    EXPECT_EQ(form->Display().OverlapOn[0], 0);
    EXPECT_EQ(CountInPlot(colours::kYellow), 0);
    // WK2's overlay has a colour of its own.
    m.WorkCounts[1][600] = 100000;
    m.WorkHeaders[1].MemorySize = 1024;
    form->SetChecked("Mem2Spec", true);
    form->Click("OverLapON");
    EXPECT_GT(CountInPlot(colours::kMagenta), 0);
}

// WK1 is both the trace and the overlay, so after each change of range, scale or layout the
// overlay's column arrays must equal ColumnTop and ColumnBottom column by column. Every 97th
// channel holds 5010 and the rest 10, so mismatched columns would show.
TEST_F(Memories, AnOverlayFollowsTheRangeTheScaleAndTheLayoutAsTheTraceDoes) {
    SpectrumMemory& m = form->State().Memory;
    for (int ch = 0; ch < 1024; ++ch) m.WorkCounts[0][static_cast<std::size_t>(ch)] = 10 + 5000 * (ch % 97 == 0);
    m.WorkHeaders[0].MemorySize = 1024;
    form->Click("Mem1Spec");  // the trace shows WK1 itself: the overlay must lie on it
    form->Click("OverLapON");
    // An ASSERT failing here ends only this lambda call; the later steps still run and report
    // under their own label.
    const auto onTheTrace = [&](const char* after) {
        const OverlayTrace& overlay = form->View.LastFrame().Overlays[0];
        const int w = form->Geometry().W;
        ASSERT_EQ(overlay.Columns, std::min(w, kPlotArrayLength)) << after;
        for (int x = 0; x < overlay.Columns; ++x) {
            ASSERT_EQ(overlay.Top[static_cast<std::size_t>(x)], form->Plot().ColumnTop[static_cast<std::size_t>(x)])
                << after << ", column " << x;
            ASSERT_EQ(overlay.Bottom[static_cast<std::size_t>(x)], form->Plot().ColumnBottom[static_cast<std::size_t>(x)])
                << after << ", column " << x;
        }
    };
    onTheTrace("switched on");
    form->Click("Expand");
    onTheTrace("<exp>");
    form->Click("LogDisp");
    onTheTrace("a new scale");
    form->Resize(WindowState::Normal);  // the window opening
    form->Resize(WindowState::Normal);  // leaving the normal state: the large layout
    ASSERT_TRUE(form->View.LargeLayout());
    onTheTrace("the large layout");
    form->Resize(WindowState::Maximized);
    onTheTrace("the normal layout again");
}

// A work memory whose header has a size sets the memory size, the full range 0..4095 and a cursor
// in the middle, 2048. The operator's ROI 2990..3010 stays; its gross sum covers 2990..3009:
// nineteen channels of 2 and channel 3000 with 90, so 128.
TEST_F(Memories, ShowingALoadedWorkMemoryTakesItsSizeAndAnEmptyOneKeepsTheView) {
    SpectrumMemory& m = form->State().Memory;
    m.WorkHeaders[1].MemorySize = 4096;
    m.WorkCounts[1].fill(2);
    m.WorkCounts[1][3000] = 90;
    form->Rois().Entries[0].On = 1;
    form->Rois().Entries[0].RoiLch = 2990;  // the operator's ROI; the header brings none
    form->Rois().Entries[0].RoiHch = 3010;
    form->Click("Mem2Spec");
    EXPECT_EQ(m.MemorySize, 4096);
    EXPECT_EQ(Text("Edit9"), "4096");
    EXPECT_EQ(form->Display().DispStartCh, 0);
    EXPECT_EQ(form->Display().DispEndCh, 4095);
    EXPECT_EQ(Text("Label2"), "4095ch");
    EXPECT_EQ(form->Display().CursorCh, 2048);
    form->View.RequestRedraw(true);
    EXPECT_EQ(form->Rois().Entries[0].GrossSum, 19 * 2 + 90);  // the window's high channel is not summed
    // WK1 was never loaded: the size and view stay.
    form->Click("Mem1Spec");
    EXPECT_EQ(m.MemorySize, 4096);
    EXPECT_EQ(form->Display().DispEndCh, 4095);
}

// With an instrument, the MCA button first reads the status block ($R0), takes the memory size of
// 1024 from it, and then sends $R1 to $R8. Mem2Spec first leaves a different size, 4096, so the
// change can be seen.
TEST_F(Memories, McaMemoryWithAnInstrumentTakesItsSizeFromTheStatusBeforeTheReadOut) {
    OpenInstrument();
    form->State().Memory.MemorySize = 4096;
    t.status.SetI16(status::kMemorySize, 1024);
    form->Click("Mem2Spec");
    t.writes.clear();
    form->Click("MCA1Spec");
    std::vector<std::string> expected{"$R0;"};
    for (int n = 1; n <= 8; ++n) expected.push_back("$R" + std::to_string(n) + ";");
    EXPECT_EQ(t.writes, expected);
    EXPECT_EQ(form->State().Memory.MemorySize, 1024);
    EXPECT_EQ(Text("Edit9"), "1024");
}

// WK1 was never loaded and, with no instrument open, the MCA memory brings an empty live header;
// in both cases the ROI window, its colour and the three times stay as the operator set them.
TEST_F(Memories, EmptyHeadersKeepTheOperatorsRoisAndTimes) {
    RoiEntry& roi = form->Rois().Entries[0];
    roi.RoiLch = 90;
    roi.RoiHch = 120;
    roi.Color = 0x00FF00;
    AcquisitionState& acq = form->State().Acq;
    acq.LiveTime = 11;
    acq.RealTime = 12;
    acq.PresetTimeShown = 13;
    for (const char* button : {"Mem1Spec", "MCA1Spec"}) {
        form->Click(button);
        EXPECT_EQ(roi.RoiLch, 90) << button;
        EXPECT_EQ(roi.RoiHch, 120) << button;
        EXPECT_EQ(roi.Color, 0x00FF00) << button;
        EXPECT_EQ(acq.LiveTime, 11) << button;
        EXPECT_EQ(acq.RealTime, 12) << button;
        EXPECT_EQ(acq.PresetTimeShown, 13) << button;
    }
}

// Each colour is stored in a signed 16-bit header field and mapped back to a colour when the
// memory is shown. Switching to MCA and back to WK1 reloads the header on each pass, so every case
// is read afresh.
TEST_F(Memories, RoiColoursComeBackFromTheirSixteenBitImages) {
    // What the header keeps of a colour, and the colour that comes back.
    struct Case {
        std::int16_t stored;
        Colour shown;
    };
    const Case cases[] = {
        {0x0000, colours::kBlue},                       // the default blue; black comes back blue too
        {static_cast<std::int16_t>(0xFF00), 0x00FF00},  // lime, not aqua
        {-1, 0x00FFFF},                                 // yellow, not white
        {0x00FF, 0x0000FF},                             // red
        {static_cast<std::int16_t>(0x8080), 0x008080},  // olive, the first of olive's and gray's image
        {0x1234, 0x1234},                               // no standard colour: as it stands
    };
    SpectrumHeader& h = form->State().Memory.WorkHeaders[0];
    h.MemorySize = 1024;
    h.RoiLch[1] = 5;
    for (const Case& c : cases) {
        h.RoiColor[0] = c.stored;
        form->Click("MCA1Spec");
        form->Click("Mem1Spec");
        EXPECT_EQ(static_cast<Colour>(form->Rois().Entries[0].Color), c.shown) << c.stored;
    }
}

}  // namespace
}  // namespace ztmca::testing
