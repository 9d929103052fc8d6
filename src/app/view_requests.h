#pragma once
// What a presenter asks of the spectrum view. The main form binds each request to the view; a
// presenter holds these requests, never the view itself.
#include <cstdint>
#include <functional>

#include "app/app_state.h"

namespace ztmca {

// Where the view stands, as handlers outside it read it.
struct ViewPosition {
    std::int32_t CursorCh = 0;
    std::int32_t DispStartCh = 0;
    std::int32_t DispEndCh = 0;
    bool EnergyAxis = false;
};

struct ViewRequests {
    // The log axis, rebuilt; with full also the plot background.
    std::function<void(bool full)> DrawLogAxis;
    // The next repaint redraws the whole plot.
    std::function<void()> NeedFullRedraw;
    // Sets RedrawNeeded when asked, then repaints (without it only the cursor read-out changes).
    std::function<void(bool redrawNeeded)> RequestRedraw;
    // The "MCA" button was checked without its handler: the view stands for the MCA memory again.
    std::function<void()> MarkMcaMemoryShown;
    // The instrument's display window, cursor and scale from a status block, with their labels.
    std::function<void(const DeviceStatus& status)> TakeStatusView;
    // A spectrum of n channels was taken in: the view shows all of it, from channel 0.
    std::function<void(int n)> ResetViewTo;
    std::function<ViewPosition()> Position;
    // The cursor to this channel; it shows at the next redraw.
    std::function<void(std::int32_t channel)> MoveCursorTo;
    // Work memory k (1..3) on display, as its button shows it.
    std::function<void(int k)> ShowWorkMemory;
};

}  // namespace ztmca
