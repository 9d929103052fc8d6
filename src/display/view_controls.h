#pragma once
// The view's controls: the scale and range buttons beside the plot, the wheel and the cursor
// keys, and the pointer on the plot (clicks, drags, the zoom). They change the view and keep the
// instrument's own display in step; the view draws what they leave.
#include <cstdint>
#include <functional>

#include "app/form.h"
#include "app/plot_decorations.h"
#include "display/view_part.h"
#include "link/acquisition_control.h"
#include "session/session.h"

namespace ztmca {

enum class CursorKey { Left, Right, Home, End };

class ViewControls final {
public:
    ViewControls(Form& form, Session& session, AcquisitionControl& control, ViewPart& view,
                 std::function<PlotDecorations&()> rois);
    ViewControls(const ViewControls&) = delete;
    ViewControls& operator=(const ViewControls&) = delete;

    void LogDispClick();
    void AutoVfsClick();
    void VfcUpClick();
    void VfcDnClick();
    void ExpandClick();
    void CompresClick();
    void LinDotClick();
    void VfsOfsetClick();
    void VfsOfsetUpClick();
    void VfsOfsetDnClick();
    void LogOfsetClick(std::int32_t offset);

    void FormMouseWheelDown();
    void FormMouseWheelUp();
    // The wheel's move by any number of channels (the cursor keys), with its command and read-outs.
    void MoveCursorBy(int delta);
    // The arrow keys move the cursor as the wheel does (ten channels with shift); Home and End
    // put it on the first and last channel on display.
    void CursorKeyDown(CursorKey key, bool shift);

    void PaintBox1MouseDown(MouseButton button, int x, int y);
    // The mouse on the plot itself: Shift + left drag sets the selected ROI's window on release,
    // Ctrl + click on a shaded ROI selects it, a right drag zooms into the channels dragged over
    // and a right double click ends the zoom. Anything else is the click above.
    void PlotMouseDown(const EventArgs& e);
    void PlotMouseMove(int x, int y);
    void PlotMouseUp(MouseButton button, int x, int y);
    void PlotDoubleClick(MouseButton button);

private:
    enum class PlotDrag { None, RoiWindow, Zoom };

    std::int32_t LargestCount(std::int64_t first, std::int64_t last) const;
    void LinearRedraw();
    void ShowNewRange();
    void TakeRangeFromInstrument();
    void ChangeRange(bool expand);
    bool PointerChannel(int x, std::int32_t& channel) const;
    // During a drag the read-outs follow the pointer, and the status line shows the channels.
    void FollowDrag(std::int32_t channel);

    Form& form_;
    Session& session_;
    AppState& state_;
    AcquisitionControl& control_;
    ViewPart& view_;
    DisplayState& display_;
    std::function<PlotDecorations&()> rois_;
    PlotDrag drag_ = PlotDrag::None;
    std::int32_t dragAnchor_ = 0;
};

}  // namespace ztmca
