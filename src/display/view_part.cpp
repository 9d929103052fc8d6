// Start-up of the display, the axis images, the composition onto the paint box and the steps
// that the display's handlers share.
#include "display/view_part.h"

#include <algorithm>

#include "app/main_controls.h"
#include "display/axis_drawing.h"
#include "display/energy_axis.h"
#include "link/status_read.h"

namespace ztmca {

namespace {

constexpr int kScaleStripX = 3;

// Puts the display to its start-up view: channels 0 to 1023 with the cursor at 512, the log scale,
// line mode, white texts on black with green data and no overlays. The plot origin (18, 0) and the
// channel strip at row 300, just under the 300-row plot, are the normal layout. RedrawNeeded makes
// the next paint draw the whole frame.
void ResetView(DisplayState& d) {
    d.DispStartCh = 0;
    d.DispEndCh = 1023;
    d.CursorCh = 512;
    d.VfsIndex = 1;
    d.LogScale = 1;
    d.LineMode = 1;
    d.VfsOffsetOn = 0;
    d.VfsOffset = 0;
    d.VfsOffsetStep = 0;
    d.RedrawNeeded = 1;
    d.BackColor = colours::kBlack;
    d.TextColor = colours::kWhite;
    d.DataColor = colours::kGreen;
    d.OverlapOn = {};
    d.LogOffset = 0;
    d.NumberedAxisOn = false;
    d.OverlayNormalised = false;
    d.PlotX0 = 18;
    d.PlotY0 = 0;
    d.AxisStripY = 300;
}

}  // namespace

// state_ is bound to the session's own state, so the view and the session read and change the same
// memory, status and acquisition values.
ViewPart::ViewPart(Form& form, Session& session, AcquisitionControl& control, ViewLinks links)
    : form_(form), session_(session), control_(control), state_(session.State()), links_(std::move(links)) {}

bool ViewPart::ReadStatus() { return ReadStatusShown(control_, form_); }

void ViewPart::DisplayStartup() {
    DisplayBitmaps& b = Bitmaps;
    // Every bitmap is sized before it is filled: the plot, its background and its blank are 512 by
    // 300, the scale strips 15 wide and the channel strips 20 high, matching the plot's height and
    // width.
    b.PlotBitmap.Resize(512, 300);
    b.PlotBackground.Resize(512, 300);
    b.PlotBlank.Resize(512, 300);
    b.ScaleStrip.Resize(15, 300);
    b.ScaleStripBlank.Resize(15, 300);
    b.ChannelStrip.Resize(512, 20);
    b.ChannelStripBlank.Resize(512, 20);
    b.PaintBox.Resize(form_[ctl::PaintBox1].Width, form_[ctl::PaintBox1].Height);
    // Uncovered parts of the paint box look like the window around it.
    b.PaintBox.Fill(colours::kButtonFace);

    const Colour back = Display.BackColor;
    b.BackFillLarge.Fill(back);
    b.BackFillNormal.Fill(back);
    b.PlotBitmap.CopyFrom(b.BackFillNormal);
    b.PlotBackground.CopyFrom(b.BackFillNormal);
    b.PlotBlank.CopyFrom(b.BackFillNormal);
    b.ScaleStrip.Fill(colours::kButtonFace);
    b.ScaleStripBlank.Fill(colours::kButtonFace);
    // The channel strips take the button face, with their top two rows in the plot's background;
    // SetPlotColours repaints just these rows.
    for (Bitmap* strip : {&b.ChannelStrip, &b.ChannelStripBlank}) {
        strip->Fill(colours::kButtonFace);
        strip->FillRow(0, back);
        strip->FillRow(1, back);
    }
    // The view is reset before the axis is drawn, so the first channel axis shows the start-up
    // range 0 to 1023.
    ResetView(Display);
    DrawLogAxis(true);
    ComposePlot();
    // The window's first paint: the ramp of the start-up memories with the cursor marker.
    PaintBox1Paint();
}

// Sets the log scale and redraws the channel axis and the log scale strip. With full, the grid
// background is redrawn and copied over the plot bitmap, so the trace is gone until the next paint
// draws it again.
void ViewPart::DrawLogAxis(bool full) {
    Display.LogScale = 1;
    DrawChannelAxis();
    DrawLogScaleStrip(Bitmaps.ScaleStrip, Bitmaps.ScaleStripBlank, Bitmaps.PlotBitmap.Height(), form_.Host());
    if (full) {
        DrawPlotBackground(Bitmaps.PlotBackground, Bitmaps.PlotBlank,
                           {true, PhaMode(), Display.TextColor}, form_.Host());
        Bitmaps.PlotBitmap.CopyFrom(Bitmaps.PlotBackground);
    }
    ComposePlot();
}

void ViewPart::DrawLinearAxis(bool full) {
    Display.LogScale = 0;
    DrawChannelAxis();
    DrawLinearScaleStrip(Bitmaps.ScaleStrip, Bitmaps.ScaleStripBlank, Bitmaps.PlotBitmap.Height());
    if (full) {
        DrawPlotBackground(Bitmaps.PlotBackground, Bitmaps.PlotBlank,
                           {false, PhaMode(), Display.TextColor}, form_.Host());
        Bitmaps.PlotBitmap.CopyFrom(Bitmaps.PlotBackground);
    }
    ComposePlot();
}

void ViewPart::DrawChannelAxis() {
    const EnergyCalibration& calibration = session_.Calibration();
    // Energy ticks are used only when the energy axis is on, the calibration is valid and
    // DrawEnergyTicks succeeds; in any other case channel ticks are drawn.
    const bool energy = Display.EnergyAxisOn && calibration.Valid != 0 &&
                        DrawEnergyTicks(Bitmaps.ChannelStrip, Bitmaps.ChannelStripBlank, Display.DispStartCh,
                                        Display.DispEndCh, calibration, form_.Host());
    if (!energy)
        DrawChannelTicks(Bitmaps.ChannelStrip, Bitmaps.ChannelStripBlank, Display.DispStartCh, Display.DispEndCh);
    // The strip goes straight into the paint box, so a new range shows without a ComposePlot.
    Bitmaps.PaintBox.Draw(Bitmaps.ChannelStrip, Display.PlotX0, Display.AxisStripY);
}

void ViewPart::ComposePlot() {
    // The scale strip goes first: in the large layout it is wider than the gap left of the plot,
    // and the plot must stay whole.
    Bitmaps.PaintBox.Draw(Bitmaps.ScaleStrip, kScaleStripX, 0);
    Bitmaps.PaintBox.Draw(Bitmaps.PlotBitmap, Display.PlotX0, Display.PlotY0);
    Bitmaps.PaintBox.Draw(Bitmaps.ChannelStrip, Display.PlotX0, Display.AxisStripY);
}

int ViewPart::MemoryChannels() const { return ChannelsInUse(state_.Memory.MemorySize); }

std::int32_t ViewPart::LimitToMemory(std::int64_t channel) const {
    // With no channels in use, last is 0 and every channel becomes 0. With 1024 channels, 1500
    // gives 1023 and -5 gives 0.
    const int last = std::max(MemoryChannels() - 1, 0);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(channel, 0, last));
}

bool ViewPart::PhaMode() const { return state_.Acq.AcquisitionMode == 0 || state_.Acq.AcquisitionMode == 1; }

void ViewPart::ShowRangeLabels() {
    form_.SetNumber(ctl::Label1, Display.DispStartCh, "ch");
    form_.SetNumber(ctl::Label2, Display.DispEndCh, "ch");
    form_.SetNumber(ctl::Label3, Display.CursorCh);
}

void ViewPart::DrawCurrentAxis() {
    // Either way the axis is redrawn in full, which also wipes the plot bitmap to the background.
    if (Display.LogScale == 1)
        DrawLogAxis(true);
    else
        DrawLinearAxis(true);
}

// The cursor is kept within the memory, so it always fits the command's four digits.
bool ViewPart::SendCursorCommand() { return control_.Driver().Instrument.SetCursor(LimitToMemory(Display.CursorCh)); }

// Only the blanks, the background fills and the strips' top rows change here; the plot bitmap
// keeps its old colour until an axis is redrawn, as ApplyScheme does next.
void ViewPart::SetPlotColours(Colour back, Colour text) {
    DisplayBitmaps& b = Bitmaps;
    b.PlotBlank.Fill(back);
    b.BackFillNormal.Fill(back);
    b.BackFillLarge.Fill(back);
    for (Bitmap* strip : {&b.ChannelStripBlank, &b.ChannelStrip}) {
        strip->FillRow(0, back);
        strip->FillRow(1, back);
    }
    Display.BackColor = back;
    Display.TextColor = text;
}

void ViewPart::ResetViewTo(int n) {
    // The zoom ends without its saved range coming back. For n = 2048 the view is 0 to 2047 with
    // the cursor at 1024.
    zoomed_ = false;
    Display.DispStartCh = 0;
    Display.DispEndCh = n - 1;
    Display.CursorCh = n / 2;
    ShowRangeLabels();
}

void ViewPart::TakeStatusView(const DeviceStatus& s) {
    const std::int32_t logBefore = Display.LogScale;
    const std::int32_t vfsBefore = Display.VfsIndex;
    // While zoomed the operator's range stays; the cursor and the scale are taken from the status
    // in either case.
    if (!zoomed_) {
        Display.DispStartCh = s.I16(status::kDispStart);
        form_.SetNumber(ctl::Label1, Display.DispStartCh, "ch");
        Display.DispEndCh = s.I16(status::kDispEnd);
        form_.SetNumber(ctl::Label2, Display.DispEndCh, "ch");
    }
    Display.CursorCh = s.I16(status::kCursor);
    form_.SetNumber(ctl::Label3, Display.CursorCh);
    if (s.I16(status::kLogScale) != 0) {
        Display.LogScale = 1;
    } else {
        Display.LogScale = 0;
        const std::int16_t index = s.I16(status::kVfsIndex);
        // An index of 0 from the instrument is taken as 1; in log mode the previous index is kept.
        Display.VfsIndex = index == 0 ? 1 : index;
    }
    // The grid and scale strip belong to the scale: a new one from the instrument needs its axis.
    if (Display.LogScale != logBefore || Display.VfsIndex != vfsBefore) DrawCurrentAxis();
}

// Only marks the need; the whole frame is drawn at the next paint.
void ViewPart::NeedFullRedraw() { Display.RedrawNeeded = 1; }

void ViewPart::RequestRedraw(bool redrawNeeded) {
    if (redrawNeeded) Display.RedrawNeeded = 1;
    // The paint is done at once; with false it goes by whatever RedrawNeeded already held.
    PaintBox1Paint();
}

}  // namespace ztmca
