// The scale and view buttons beside the plot, with the commands that keep the instrument's own
// display in step.
#include <algorithm>
#include <cstdint>

#include "app/main_controls.h"
#include "display/view_controls.h"
#include "display/view_range.h"

namespace ztmca {

namespace {

// Clamps a 64-bit result into the int32 range instead of letting it wrap. For example, an offset
// of INT32_MAX plus a step of 100 stays INT32_MAX.
std::int32_t Saturated(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// state_ and display_ are bound once, to session.State() and view.Display, so this object must not
// outlive the session or the view. The ROI decorations are fetched through rois_ each time they
// are used.
ViewControls::ViewControls(Form& form, Session& session, AcquisitionControl& control, ViewPart& view,
                           std::function<PlotDecorations&()> rois)
    : form_(form),
      session_(session),
      state_(session.State()),
      control_(control),
      view_(view),
      display_(view.Display),
      rois_(std::move(rois)) {}

// Largest count of the channels first .. last within the memory; 0 when there are none.
std::int32_t ViewControls::LargestCount(std::int64_t first, std::int64_t last) const {
    // Both ends are clamped to the memory, and when first > last after clamping the loop is
    // skipped and 0 is returned. For example, first 1 and last 510 with 256 channels in use scans
    // channels 1..255. Counts below 0 never win, because peak starts at 0.
    const std::int64_t from = std::max<std::int64_t>(first, 0);
    const std::int64_t to = std::min<std::int64_t>(last, view_.MemoryChannels() - 1);
    std::int32_t peak = 0;
    for (std::int64_t ch = from; ch <= to; ++ch)
        peak = std::max(peak, state_.Memory.MainCounts[static_cast<std::size_t>(ch)]);
    return peak;
}

// Setting RedrawNeeded before the paint makes the next frame a full one, which is where the
// columns are rebuilt for the new scale.
void ViewControls::LinearRedraw() {
    display_.RedrawNeeded = 1;
    view_.DrawLinearAxis(true);
    view_.PaintBox1Paint();
}

// After the range changed locally: status block, labels, channel axis, scale, full redraw.
void ViewControls::ShowNewRange() {
    // The status block gets the new start and end first, so it matches the range shown on the
    // labels and axes.
    DisplayState& d = display_;
    state_.Status.SetI16(status::kDispStart, static_cast<std::int16_t>(d.DispStartCh));
    state_.Status.SetI16(status::kDispEnd, static_cast<std::int16_t>(d.DispEndCh));
    view_.ShowRangeLabels();
    view_.DrawChannelAxis();
    view_.DrawCurrentAxis();
    view_.RequestRedraw(true);
}

// The instrument decides the range after an accepted expand or compress.
void ViewControls::TakeRangeFromInstrument() {
    // Only a successful status read replaces the locally computed range. On failure the local
    // range stays, and the axis and plot are still refreshed for it.
    if (view_.ReadStatus()) {
        display_.DispStartCh = state_.Status.I16(status::kDispStart);
        display_.DispEndCh = state_.Status.I16(status::kDispEnd);
        view_.ShowRangeLabels();
    }
    view_.DrawChannelAxis();
    // Plot and axis must show the same range.
    view_.RequestRedraw(true);
}

// The local range is worked out and shown straight away. Only an accepted instrument command lets
// the instrument's range override it, so with the device closed the local halving or doubling is
// what stays.
void ViewControls::ChangeRange(bool expand) {
    // The instrument's halving and doubling start from the zoomed range and end the zoom.
    view_.ForgetZoom();
    DisplayState& d = display_;
    ViewRange range{d.DispStartCh, d.DispEndCh, d.CursorCh};
    const int width = view_.Bitmaps.PlotBitmap.Width();
    if (expand)
        ExpandRange(range, width, view_.MemoryChannels());
    else
        CompressRange(range, width, view_.MemoryChannels());
    d.DispStartCh = range.StartCh;
    d.DispEndCh = range.EndCh;
    d.CursorCh = range.CursorCh;
    ShowNewRange();
    // Sends Expand or Compress to match the button, and only while the instrument is open.
    if (control_.InstrumentOpen() && (expand ? control_.Driver().Instrument.Expand() : control_.Driver().Instrument.Compress())) TakeRangeFromInstrument();
}

// The log flag and axis change at once. With no instrument a plain full redraw follows; with one,
// the plot is repainted only after the command is accepted.
void ViewControls::LogDispClick() {
    display_.LogScale = 1;
    view_.DrawLogAxis(true);
    if (!control_.InstrumentOpen()) {
        view_.RequestRedraw(true);
        return;
    }
    // A refused command leaves the plot erased until the next full redraw.
    if (!control_.Driver().Instrument.LogScale()) return;
    display_.RedrawNeeded = 1;
    view_.DrawLogAxis(true);
    view_.PaintBox1Paint();
}

void ViewControls::AutoVfsClick() {
    display_.LogScale = 0;
    // The peak is taken from one channel after the start to two channels before the end; a range
    // of 0..511 scans 1..509. The 64-bit arithmetic keeps the ±1 and −2 from overflowing at the
    // int32 limits.
    state_.Memory.PeakCount = LargestCount(static_cast<std::int64_t>(display_.DispStartCh) + 1,
                                          static_cast<std::int64_t>(display_.DispEndCh) - 2);
    display_.VfsIndex = FindFullScaleIndex(state_.Memory.PeakCount);
    LinearRedraw();
    if (!control_.InstrumentOpen()) return;
    // The chosen index is copied so that the same value goes to Edit1 as encoded full-scale text
    // and to the instrument.
    const std::int32_t index = display_.VfsIndex;
    form_.SetText(ctl::Edit1, encode::FullScale(index).Text());
    if (control_.Driver().Instrument.SetFullScale(index)) display_.VfsIndex = index;
}

void ViewControls::VfcUpClick() {
    display_.LogScale = 0;
    // Moving the index down by one is paired with FullScaleDown. The clamp holds it within
    // 1..kMaxVfsIndex, so index 1 stays 1. An accepted command triggers a second linear repaint.
    display_.VfsIndex = std::clamp(display_.VfsIndex - 1, 1, kMaxVfsIndex);
    LinearRedraw();
    if (control_.InstrumentOpen() && control_.Driver().Instrument.FullScaleDown()) LinearRedraw();
}

void ViewControls::VfcDnClick() {
    display_.LogScale = 0;
    // The index moves up by one, clamped the same way, and is paired with FullScaleUp.
    display_.VfsIndex = std::clamp(display_.VfsIndex + 1, 1, kMaxVfsIndex);
    LinearRedraw();
    if (control_.InstrumentOpen() && control_.Driver().Instrument.FullScaleUp()) LinearRedraw();
}

void ViewControls::ExpandClick() { ChangeRange(true); }

void ViewControls::CompresClick() { ChangeRange(false); }

void ViewControls::LinDotClick() {
    // Flips LineMode between 0 and 1; the frame draws dots when it is 0.
    display_.LineMode = 1 - display_.LineMode;
    view_.RequestRedraw(true);
}

void ViewControls::VfsOfsetClick() {
    // A second click turns the offset off and only redraws. Turning it on scans from one after the
    // start to one before the end, picks a full-scale index, and sets the offset to the table
    // entry just before that index. The step is a tenth of that entry, so an entry of 1000 gives
    // steps of 100.
    if (display_.VfsOffsetOn == 1) {
        display_.VfsOffsetOn = 0;
        view_.RequestRedraw(true);
        return;
    }
    display_.VfsOffsetOn = 1;
    if (display_.LogScale == 1) view_.DrawLinearAxis(true);
    state_.Memory.PeakCount = LargestCount(static_cast<std::int64_t>(display_.DispStartCh) + 1,
                                          static_cast<std::int64_t>(display_.DispEndCh) - 1);
    const int index = FindFullScaleIndex(state_.Memory.PeakCount);
    display_.VfsIndex = index;
    display_.VfsOffset = FullScaleTable[static_cast<std::size_t>(index - 1)];
    display_.VfsOffsetStep = display_.VfsOffset / 10;
    LinearRedraw();
}

void ViewControls::VfsOfsetUpClick() {
    if (display_.VfsOffsetOn == 1)
        display_.VfsOffset = Saturated(static_cast<std::int64_t>(display_.VfsOffset) - display_.VfsOffsetStep);
    view_.RequestRedraw(true);
}

void ViewControls::VfsOfsetDnClick() {
    if (display_.VfsOffsetOn == 1)
        display_.VfsOffset = Saturated(static_cast<std::int64_t>(display_.VfsOffset) + display_.VfsOffsetStep);
    view_.RequestRedraw(true);
}

void ViewControls::LogOfsetClick(std::int32_t offset) {
    // The offset is always stored, but the redraw happens only in log scale, because the scale
    // applies LogOffset only there.
    display_.LogOffset = offset;
    if (display_.LogScale == 1) view_.RequestRedraw(true);
}

}  // namespace ztmca
