#pragma once
// What a handler outside the display asks of the plot: a new axis, a repaint, the instrument's view.
#include "app/app_state.h"

namespace ztmca {

class PlotRefresh {
public:
    // The log axis, rebuilt; with full also the plot background.
    virtual void DrawLogAxis(bool full) = 0;
    // The axis of the scale in use (log or linear), rebuilt with the plot background.
    virtual void DrawCurrentAxis() = 0;
    // The next repaint redraws the whole plot.
    virtual void NeedFullRedraw() = 0;
    // Sets RedrawNeeded when asked, then repaints (without it only the cursor read-out changes).
    virtual void RequestRedraw(bool redrawNeeded) = 0;
    // The "MCA" button was checked without its handler: the view stands for the MCA memory again.
    virtual void MarkMcaMemoryShown() = 0;
    // The instrument's display window, cursor and scale from a status block, with their labels.
    virtual void TakeStatusView(const DeviceStatus& status) = 0;
    // A spectrum of n channels was taken in: the view shows all of it, from channel 0.
    virtual void ResetViewTo(int n) = 0;

protected:
    ~PlotRefresh() = default;
};

}  // namespace ztmca
