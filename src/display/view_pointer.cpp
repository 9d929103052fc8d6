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
    if (control_.InstrumentOpen()) SendCursorCommand();
}

void ViewPart::PaintBox1MouseDown(MouseButton button, int x, int) {
    if (button != MouseButton::Left) return;
    // The channel under the pointer comes from the range on display, which the poll keeps in step
    // with the instrument; a file read in between changes only the range on display.
    std::int64_t channel = 0;
    if (!ChannelAtColumn(Display.DispStartCh, Display.DispEndCh, Bitmaps.PlotBitmap.Width(), x - Display.PlotX0,
                         channel))
        return;
    // A click beside the plot gives a channel outside the range; it is kept within the memory.
    const std::int32_t ch = LimitToMemory(channel);
    if (form_[ctl::AXFM].ItemIndex == kRoiPage) links_.Decorations().Capture(ch);
    Display.CursorCh = ch;
    if (control_.InstrumentOpen()) SendCursorCommand();
    form_.SetNumber(ctl::Label3, ch);
    RequestRedraw(true);
}

void ViewPart::FormMouseWheelDown() { MoveCursorBy(1); }

void ViewPart::FormMouseWheelUp() { MoveCursorBy(-1); }

}  // namespace ztmca
