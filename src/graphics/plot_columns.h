#pragma once
// What the last full redraw worked out per column: the rows of each column and the geometry that
// maps channels to columns. The trace, the ROI marks and the overlays all read it.
#include <array>
#include <cstdint>

namespace ztmca {

constexpr int kPlotArrayLength = 4096;  // column arrays and captured overlay traces

// Per-column and per-channel y values of the last full redraw. The per-channel arrays cover the
// whole 8192-channel memory so the dot trace of an MCS memory never runs past them.
struct PlotArrays {
    std::array<std::int32_t, kPlotArrayLength> ColumnTop{};
    std::array<std::int32_t, kPlotArrayLength> ColumnBottom{};
    std::array<std::int32_t, 8192> ChannelYLog{};
    std::array<std::int32_t, 8192> ChannelYLin{};
    // Log-scale heights of the counts 0 .. 8191 at one number of pixels per decade, worked out
    // again only when that changes: the logarithm of every channel was most of a log redraw.
    std::array<std::int32_t, 8192> LogHeights{};
    int LogHeightsDecade = -1;
};

// Geometry of the last full redraw, read by the ROI marks and the cursor marker.
struct PlotGeometry {
    int W = 512;
    int H = 300;
    int Step = 2;  // channels per column; negative: -(columns per channel)
    int Ppc = 0;   // columns per channel when Step < 0
};

}  // namespace ztmca
