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

protected:
    ~PlotDecorations() = default;
};

}  // namespace ztmca
