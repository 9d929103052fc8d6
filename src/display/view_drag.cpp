// Drags and modified clicks on the plot: an ROI window by Shift + drag, an ROI picked by
// Ctrl + click, and the local zoom by a right drag.
#include <algorithm>
#include <cstdio>

#include "app/main_controls.h"
#include "display/view_controls.h"
#include "display/view_range.h"

namespace ztmca {
namespace {

// A zoom must cover at least two channels.
constexpr std::int32_t kLeastZoomChannels = 2;

}  // namespace

// Event x is in paint-box pixels, so PlotX0 is taken off to get a plot column. When
// ChannelAtColumn fails, false is returned and channel is left unchanged. Otherwise the channel is
// limited to the memory in use, which keeps later MainCounts lookups in range.
bool ViewControls::PointerChannel(int x, std::int32_t& channel) const {
    std::int64_t ch = 0;
    if (!ChannelAtColumn(display_.DispStartCh, display_.DispEndCh, view_.Bitmaps.PlotBitmap.Width(), x - display_.PlotX0, ch))
        return false;
    channel = view_.LimitToMemory(ch);
    return true;
}

// Every press clears any earlier drag. A right press or Shift + left press off the plot's channels
// starts no drag and is not passed on as a click. A Ctrl + click that hits no ROI falls through to
// the ordinary click.
void ViewControls::PlotMouseDown(const EventArgs& e) {
    drag_ = PlotDrag::None;
    std::int32_t channel = 0;
    if (e.Button == MouseButton::Right || (e.Button == MouseButton::Left && e.Shift)) {
        if (!PointerChannel(e.X, channel)) return;
        drag_ = e.Button == MouseButton::Right ? PlotDrag::Zoom : PlotDrag::RoiWindow;
        dragAnchor_ = channel;
        FollowDrag(channel);
        return;
    }
    if (e.Button == MouseButton::Left && e.Ctrl) {
        const int roi = rois_().RoiAtColumn(e.X - display_.PlotX0, view_.LastFrame().Geometry, display_.DispStartCh);
        if (roi >= 0) {
            rois_().SelectRoi(roi);
            return;
        }
    }
    PaintBox1MouseDown(e.Button, e.X, e.Y);
}

// Moves with no drag, or off the plot's channels, leave the read-outs as they were.
void ViewControls::PlotMouseMove(int x, int) {
    std::int32_t channel = 0;
    if (drag_ != PlotDrag::None && PointerChannel(x, channel)) FollowDrag(channel);
}

void ViewControls::FollowDrag(std::int32_t channel) {
    form_.SetNumber(ctl::Label3, channel);
    form_.SetNumber(ctl::Label7, state_.Memory.MainCounts[static_cast<std::size_t>(channel)]);
    const EnergyCalibration& calibration = session_.Calibration();
    // Without a valid calibration, Label8 keeps whatever text it last had.
    if (calibration.Valid == 1) {
        char energy[64];
        std::snprintf(energy, sizeof energy, "%8.2f", static_cast<double>(EnergyOf(calibration, channel)));
        form_.SetText(ctl::Label8, energy);
    }
    char range[48];
    // The range is printed low to high whichever way the drag went; anchor 120 dragged to 80 shows
    // "80 - 120ch".
    std::snprintf(range, sizeof range, "%d - %dch", std::min(dragAnchor_, channel), std::max(dragAnchor_, channel));
    form_.SetText(ctl::Edit1, range);
}

void ViewControls::PlotMouseUp(MouseButton button, int x, int) {
    // The drag is cleared before any check, so every release ends it, even one off the plot's
    // channels.
    const PlotDrag drag = drag_;
    drag_ = PlotDrag::None;
    std::int32_t channel = 0;
    if (drag == PlotDrag::None || !PointerChannel(x, channel)) return;
    const std::int32_t low = std::min(dragAnchor_, channel), high = std::max(dragAnchor_, channel);
    // The read-outs are the cursor's again.
    form_.SetNumber(ctl::Label3, display_.CursorCh);
    // Only the left button must match at release; Shift is not checked again.
    if (drag == PlotDrag::RoiWindow && button == MouseButton::Left) {
        rois_().SetSelectedWindow(low, high);
        view_.RequestRedraw(false);
        return;
    }
    if (drag != PlotDrag::Zoom || button != MouseButton::Right) return;
    // A right click without a drag zooms into nothing.
    if (high - low + 1 < kLeastZoomChannels) {
        view_.RequestRedraw(false);
        return;
    }
    view_.ZoomTo(low, high);
}

// Any double click cancels a drag in progress; a right double click also ends the zoom.
void ViewControls::PlotDoubleClick(MouseButton button) {
    drag_ = PlotDrag::None;
    if (button == MouseButton::Right) view_.EndZoom();
}

}  // namespace ztmca
