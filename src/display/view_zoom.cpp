// The local zoom: while zoomed the range is the operator's own, and the instrument's view comes
// back when it ends.
#include "display/view_part.h"

namespace ztmca {

void ViewPart::ZoomTo(std::int32_t low, std::int32_t high) {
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
