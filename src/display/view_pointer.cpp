// The pointer and the wheel on the plot: cursor placement, ROI capture, energy read-out.
#include <cstdio>

#include "app/main_controls.h"
#include "display/view_part.h"
#include "display/view_range.h"

namespace ztmca {
namespace {

constexpr int kRoiPage = 2;

}  // namespace

void ViewPart::MoveCursorBy(int delta) {
    Display.CursorCh = LimitToMemory(static_cast<std::int64_t>(Display.CursorCh) + delta);
    form_.SetNumber(ctl::Label3, Display.CursorCh);
    RequestRedraw(true);
    if (acq_.InstrumentOpen()) SendCursorCommand();
}

void ViewPart::PaintBox1MouseDown(MouseButton button, int x, int) {
    if (button != MouseButton::Left) return;
    // With an instrument open its own display window decides which channel lies under the pointer.
    const bool open = acq_.InstrumentOpen();
    const std::int32_t s0 = open ? state_.Status.I16(status::kDispStart) : Display.DispStartCh;
    const std::int32_t e0 = open ? state_.Status.I16(status::kDispEnd) : Display.DispEndCh;
    std::int64_t channel = 0;
    if (!ChannelAtColumn(s0, e0, Bitmaps.PlotBitmap.Width(), x - Display.PlotX0, channel)) return;
    // A click beside the plot gives a channel outside the range; it is kept within the memory.
    const std::int32_t ch = LimitToMemory(channel);
    if (form_[ctl::AXFM].ItemIndex == kRoiPage && decorations_ != nullptr) decorations_->Capture(ch);
    Display.CursorCh = ch;
    if (open) SendCursorCommand();
    form_.SetNumber(ctl::Label3, ch);
    if (calibration_ != nullptr && calibration_->Valid == 1) {
        char energy[64];
        std::snprintf(energy, sizeof energy, "%8.2f", static_cast<double>(EnergyOf(*calibration_, ch)));
        form_.SetText(ctl::Label8, energy);
        form_.SetText(ctl::Label9, FieldText(calibration_->Unit));
    }
    RequestRedraw(true);
}

void ViewPart::FormMouseWheelDown() { MoveCursorBy(1); }

void ViewPart::FormMouseWheelUp() { MoveCursorBy(-1); }

}  // namespace ztmca
