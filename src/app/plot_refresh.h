#pragma once
// What a handler outside the display asks of the plot: a new axis, a repaint.
namespace ztmca {

class PlotRefresh {
public:
    // The log axis, rebuilt; with full also the plot background.
    virtual void DrawLogAxis(bool full) = 0;
    // Sets RedrawNeeded when asked, then repaints (without it only the cursor read-out changes).
    virtual void RequestRedraw(bool redrawNeeded) = 0;

protected:
    ~PlotRefresh() = default;
};

}  // namespace ztmca
