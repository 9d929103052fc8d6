#pragma once
// What the regions of interest add to the plot: their sums (worked out with the frame), their
// marks, and the capture of a clicked channel.
#include <array>
#include <cstdint>
#include <span>

#include "app/roi_table.h"
#include "graphics/plot_columns.h"
#include "graphics/text_renderer.h"

namespace ztmca {

// The sums of the ROIs shown, as one redraw worked them out.
struct RoiFrameSums {
    struct Sums {
        bool Set = false;  // an ROI switched on
        float Gross = 0.0f;
        float Net = 0.0f;
        std::int32_t GrossSum = 0;
    };
    std::array<Sums, kRoiShown> Rois{};
};

class PlotDecorations {
public:
    // The sums of the counts on display, without keeping them.
    virtual void WorkOutSums(std::span<const std::int32_t> counts, RoiFrameSums& sums) const = 0;
    // The sums the plot shows from now on.
    virtual void TakeSums(const RoiFrameSums& sums) = 0;
    virtual void DrawMarks(Bitmap& plot, TextRenderer& text, const PlotArrays& columns, const PlotGeometry& geometry,
                           std::int32_t dispStartCh) = 0;
    virtual void Capture(std::int32_t channel) = 0;
    // The window of the ROI selected in the list, set as typing its channels and switching it on.
    virtual void SetSelectedWindow(std::int32_t low, std::int32_t high) = 0;
    // The ROI whose shading covers a plot column in the last redraw (the one drawn last), or -1.
    virtual int RoiAtColumn(int column, const PlotGeometry& geometry, std::int32_t dispStartCh) const = 0;
    // Selects an ROI in the list, as the operator would.
    virtual void SelectRoi(int roi) = 0;

protected:
    ~PlotDecorations() = default;
};

}  // namespace ztmca
