#pragma once
// What is drawn over the trace after it (found peaks, fitted curves, line markers): it reads
// the frame the redraw worked out and changes no state of the plot.
#include <cstdint>

#include "display/plot_mapping.h"
#include "graphics/bitmap.h"
#include "graphics/plot_columns.h"
#include "graphics/text_renderer.h"

namespace ztmca {

struct PlotFrameView {
    const PlotArrays& Columns;
    ColumnMapping Mapping;
    CountScale Scale;
    std::int32_t StartCh = 0;
    std::int32_t EndCh = 0;
    int Width = 0;
    Colour TextColour = 0;
};

class PlotOverlay {
public:
    virtual void DrawOverTrace(Bitmap& plot, TextRenderer& text, const PlotFrameView& view) = 0;

protected:
    ~PlotOverlay() = default;
};

}  // namespace ztmca
