// The scale and view buttons beside the plot, with the commands that keep the instrument's own
// display in step.
#include <algorithm>
#include <cstdint>

#include "app/main_controls.h"
#include "display/view_part.h"
#include "display/view_range.h"

namespace ztmca {

namespace {

std::int32_t Saturated(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// Largest count of the channels first .. last within the memory; 0 when there are none.
std::int32_t ViewPart::LargestCount(std::int64_t first, std::int64_t last) const {
    const std::int64_t from = std::max<std::int64_t>(first, 0);
    const std::int64_t to = std::min<std::int64_t>(last, MemoryChannels() - 1);
    std::int32_t peak = 0;
    for (std::int64_t ch = from; ch <= to; ++ch)
        peak = std::max(peak, state_.Memory.MainCounts[static_cast<std::size_t>(ch)]);
    return peak;
}

void ViewPart::LinearRedraw() {
    Display.RedrawNeeded = 1;
    DrawLinearAxis(true);
    PaintBox1Paint();
}

// After the range changed locally: status block, labels, channel axis, scale, full redraw.
void ViewPart::ShowNewRange() {
    DisplayState& d = Display;
    state_.Status.SetI16(status::kDispStart, static_cast<std::int16_t>(d.DispStartCh));
    state_.Status.SetI16(status::kDispEnd, static_cast<std::int16_t>(d.DispEndCh));
    ShowRangeLabels();
    DrawChannelAxis();
    DrawCurrentAxis();
    RequestRedraw(true);
}

// The instrument decides the range after an accepted expand or compress.
void ViewPart::TakeRangeFromInstrument() {
    if (ReadStatus()) {
        Display.DispStartCh = state_.Status.I16(status::kDispStart);
        Display.DispEndCh = state_.Status.I16(status::kDispEnd);
        ShowRangeLabels();
    }
    DrawChannelAxis();
    // Plot and axis must show the same range.
    RequestRedraw(true);
}

void ViewPart::ChangeRange(bool expand) {
    // The instrument's halving and doubling start from the zoomed range and end the zoom.
    zoomed_ = false;
    DisplayState& d = Display;
    ViewRange range{d.DispStartCh, d.DispEndCh, d.CursorCh};
    const int width = Bitmaps.PlotBitmap.Width();
    if (expand)
        ExpandRange(range, width, MemoryChannels());
    else
        CompressRange(range, width, MemoryChannels());
    d.DispStartCh = range.StartCh;
    d.DispEndCh = range.EndCh;
    d.CursorCh = range.CursorCh;
    ShowNewRange();
    if (control_.InstrumentOpen() && (expand ? control_.Driver().Instrument.Expand() : control_.Driver().Instrument.Compress())) TakeRangeFromInstrument();
}


void ViewPart::LogDispClick() {
    Display.LogScale = 1;
    DrawLogAxis(true);
    if (!control_.InstrumentOpen()) {
        RequestRedraw(true);
        return;
    }
    // A refused command leaves the plot erased until the next full redraw.
    if (!control_.Driver().Instrument.LogScale()) return;
    Display.RedrawNeeded = 1;
    DrawLogAxis(true);
    PaintBox1Paint();
}

void ViewPart::AutoVfsClick() {
    Display.LogScale = 0;
    state_.Memory.PeakCount = LargestCount(static_cast<std::int64_t>(Display.DispStartCh) + 1,
                                          static_cast<std::int64_t>(Display.DispEndCh) - 2);
    Display.VfsIndex = FindFullScaleIndex(state_.Memory.PeakCount);
    LinearRedraw();
    if (!control_.InstrumentOpen()) return;
    const std::int32_t index = Display.VfsIndex;
    form_.SetText(ctl::Edit1, encode::FullScale(index).Text());
    if (control_.Driver().Instrument.SetFullScale(index)) Display.VfsIndex = index;
}

void ViewPart::VfcUpClick() {
    Display.LogScale = 0;
    Display.VfsIndex = std::clamp(Display.VfsIndex - 1, 1, kMaxVfsIndex);
    LinearRedraw();
    if (control_.InstrumentOpen() && control_.Driver().Instrument.FullScaleDown()) LinearRedraw();
}

void ViewPart::VfcDnClick() {
    Display.LogScale = 0;
    Display.VfsIndex = std::clamp(Display.VfsIndex + 1, 1, kMaxVfsIndex);
    LinearRedraw();
    if (control_.InstrumentOpen() && control_.Driver().Instrument.FullScaleUp()) LinearRedraw();
}

void ViewPart::ExpandClick() { ChangeRange(true); }

void ViewPart::CompresClick() { ChangeRange(false); }

void ViewPart::LinDotClick() {
    Display.LineMode = 1 - Display.LineMode;
    RequestRedraw(true);
}

void ViewPart::VfsOfsetClick() {
    if (Display.VfsOffsetOn == 1) {
        Display.VfsOffsetOn = 0;
        RequestRedraw(true);
        return;
    }
    Display.VfsOffsetOn = 1;
    if (Display.LogScale == 1) DrawLinearAxis(true);
    state_.Memory.PeakCount = LargestCount(static_cast<std::int64_t>(Display.DispStartCh) + 1,
                                          static_cast<std::int64_t>(Display.DispEndCh) - 1);
    const int index = FindFullScaleIndex(state_.Memory.PeakCount);
    Display.VfsIndex = index;
    Display.VfsOffset = FullScaleTable[static_cast<std::size_t>(index - 1)];
    Display.VfsOffsetStep = Display.VfsOffset / 10;
    LinearRedraw();
}

void ViewPart::VfsOfsetUpClick() {
    if (Display.VfsOffsetOn == 1)
        Display.VfsOffset = Saturated(static_cast<std::int64_t>(Display.VfsOffset) - Display.VfsOffsetStep);
    RequestRedraw(true);
}

void ViewPart::VfsOfsetDnClick() {
    if (Display.VfsOffsetOn == 1)
        Display.VfsOffset = Saturated(static_cast<std::int64_t>(Display.VfsOffset) + Display.VfsOffsetStep);
    RequestRedraw(true);
}

}  // namespace ztmca
