#pragma once
// What the regions of interest add to the plot: their sums (worked out before drawing), their
// marks, and the capture of a clicked channel.
#include <cstdint>

#include "graphics/plot_columns.h"
#include "graphics/text_renderer.h"

namespace ztmca {

class PlotDecorations {
public:
    virtual void ComputeSums() = 0;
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
