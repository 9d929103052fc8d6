// Drags and modified clicks on the plot: an ROI window by Shift + drag, an ROI picked by
// Ctrl + click, and the local zoom by a right drag.
#include <algorithm>
#include <cstdio>

#include "app/main_controls.h"
#include "display/view_part.h"
#include "display/view_range.h"

namespace ztmca {
namespace {

constexpr std::int32_t kLeastZoomChannels = 2;

}  // namespace

bool ViewPart::PointerChannel(int x, std::int32_t& channel) const {
    std::int64_t ch = 0;
    if (!ChannelAtColumn(Display.DispStartCh, Display.DispEndCh, Bitmaps.PlotBitmap.Width(), x - Display.PlotX0, ch))
        return false;
    channel = LimitToMemory(ch);
    return true;
}

void ViewPart::PlotMouseDown(const EventArgs& e) {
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
        const int roi = links_.Decorations().RoiAtColumn(e.X - Display.PlotX0, frame_.Geometry, Display.DispStartCh);
        if (roi >= 0) {
            links_.Decorations().SelectRoi(roi);
            return;
        }
    }
    PaintBox1MouseDown(e.Button, e.X, e.Y);
}

void ViewPart::PlotMouseMove(int x, int) {
    std::int32_t channel = 0;
    if (drag_ != PlotDrag::None && PointerChannel(x, channel)) FollowDrag(channel);
}

void ViewPart::FollowDrag(std::int32_t channel) {
    form_.SetNumber(ctl::Label3, channel);
    form_.SetNumber(ctl::Label7, state_.Memory.MainCounts[static_cast<std::size_t>(channel)]);
    const EnergyCalibration& calibration = session_.Calibration();
    if (calibration.Valid == 1) {
        char energy[64];
        std::snprintf(energy, sizeof energy, "%8.2f", static_cast<double>(EnergyOf(calibration, channel)));
        form_.SetText(ctl::Label8, energy);
    }
    char range[48];
    std::snprintf(range, sizeof range, "%d - %dch", std::min(dragAnchor_, channel), std::max(dragAnchor_, channel));
    form_.SetText(ctl::Edit1, range);
}

void ViewPart::PlotMouseUp(MouseButton button, int x, int) {
    const PlotDrag drag = drag_;
    drag_ = PlotDrag::None;
    std::int32_t channel = 0;
    if (drag == PlotDrag::None || !PointerChannel(x, channel)) return;
    const std::int32_t low = std::min(dragAnchor_, channel), high = std::max(dragAnchor_, channel);
    // The read-outs are the cursor's again.
    form_.SetNumber(ctl::Label3, Display.CursorCh);
    if (drag == PlotDrag::RoiWindow && button == MouseButton::Left) {
        links_.Decorations().SetSelectedWindow(low, high);
        RequestRedraw(false);
        return;
    }
    if (drag != PlotDrag::Zoom || button != MouseButton::Right) return;
    // A right click without a drag zooms into nothing.
    if (high - low + 1 < kLeastZoomChannels) {
        RequestRedraw(false);
        return;
    }
    if (!zoomed_) {
        zoomStart_ = Display.DispStartCh;
        zoomEnd_ = Display.DispEndCh;
    }
    zoomed_ = true;
    Display.DispStartCh = low;
    Display.DispEndCh = high;
    ShowRangeLabels();
    DrawCurrentAxis();
    RequestRedraw(true);
}

void ViewPart::PlotDoubleClick(MouseButton button) {
    drag_ = PlotDrag::None;
    if (button == MouseButton::Right) EndZoom();
}

void ViewPart::EndZoom() {
    if (!zoomed_) return;
    zoomed_ = false;
    Display.DispStartCh = zoomStart_;
    Display.DispEndCh = zoomEnd_;
    // With an instrument open its own view comes back, as the poll would take it.
    if (control_.InstrumentOpen() && ReadStatus()) TakeStatusView(state_.Status);
    ShowRangeLabels();
    DrawCurrentAxis();
    RequestRedraw(true);
}

}  // namespace ztmca
