#pragma once
// The peaks on the plot: a tick above each found peak, the fitted curves over the trace, and the
// chosen lines as labelled vertical markers. Nothing here allocates: the redraw calls it.
#include <array>
#include <span>

#include "analysis/marker_lines.h"
#include "analysis/peak_analysis.h"
#include "app/energy_calibration.h"
#include "display/plot_overlay.h"

namespace ztmca {

constexpr Colour kFitCurveColour = colours::kAzure;  // apart from the trace, the cursor and the overlays
constexpr Colour kLineMarkerColour = colours::kAmber;
constexpr int kPeakTickLength = 6;
constexpr int kMarkerLabelTop = 34;  // below the read-outs
constexpr int kMarkerLabelRows = 3;
constexpr std::size_t kMaxMarkerLabels = 256;

struct LabelBox {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;  // Right and Bottom exclusive
};

void DrawPeakTicks(Bitmap& plot, const PlotFrameView& view, std::span<const PeakRow> rows);
void DrawFittedCurves(Bitmap& plot, const PlotFrameView& view, std::span<const FittedCurve> curves);
// Lines in increasing energy. A label that would run into another in every row, or off the plot,
// is left out (its marker stays). Returns how many labels were drawn; their boxes go to boxes.
std::size_t DrawLineMarkers(Bitmap& plot, TextRenderer& text, const PlotFrameView& view,
                            std::span<const MarkerLine> lines, const EnergyCalibration& calibration,
                            std::span<LabelBox> boxes);

}  // namespace ztmca
