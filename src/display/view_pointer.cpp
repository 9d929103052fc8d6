// The pointer, the wheel and the cursor keys on the plot: cursor placement and ROI capture.
#include <cstdio>

#include "app/main_controls.h"
#include "display/view_controls.h"
#include "display/view_range.h"

namespace ztmca {
namespace {

constexpr int kRoiPage = 2;

}  // namespace

void ViewControls::MoveCursorBy(int delta) {
    display_.CursorCh = view_.LimitToMemory(static_cast<std::int64_t>(display_.CursorCh) + delta);
    form_.SetNumber(ctl::Label3, display_.CursorCh);
    view_.RequestRedraw(true);
    if (control_.InstrumentOpen()) view_.SendCursorCommand();
}

void ViewControls::PaintBox1MouseDown(MouseButton button, int x, int) {
    if (button != MouseButton::Left) return;
    // The channel under the pointer comes from the range on display, which the poll keeps in step
    // with the instrument; a file read in between changes only the range on display.
    std::int64_t channel = 0;
    if (!ChannelAtColumn(display_.DispStartCh, display_.DispEndCh, view_.Bitmaps.PlotBitmap.Width(), x - display_.PlotX0,
                         channel))
        return;
    // A click beside the plot gives a channel outside the range; it is kept within the memory.
    const std::int32_t ch = view_.LimitToMemory(channel);
    if (form_[ctl::AXFM].ItemIndex == kRoiPage) rois_().Capture(ch);
    display_.CursorCh = ch;
    if (control_.InstrumentOpen()) view_.SendCursorCommand();
    form_.SetNumber(ctl::Label3, ch);
    view_.RequestRedraw(true);
}

void ViewControls::CursorKeyDown(CursorKey key, bool shift) {
    const int step = shift ? 10 : 1;
    switch (key) {
        case CursorKey::Left: MoveCursorBy(-step); break;
        case CursorKey::Right: MoveCursorBy(step); break;
        case CursorKey::Home: MoveCursorBy(display_.DispStartCh - display_.CursorCh); break;
        case CursorKey::End: MoveCursorBy(display_.DispEndCh - display_.CursorCh); break;
    }
}

void ViewControls::FormMouseWheelDown() { MoveCursorBy(1); }

void ViewControls::FormMouseWheelUp() { MoveCursorBy(-1); }

}  // namespace ztmca
