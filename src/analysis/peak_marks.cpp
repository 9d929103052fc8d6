/*
 * Draws the peak overlays onto the plot bitmap: a short tick above each peak, each fitted curve's
 * model counts across its region, and a dashed vertical marker for each chosen line, with its
 * label. PlaceOf turns a fractional channel into a pixel column using the view's mapping. With
 * Step > 0, each column shows Step channels; otherwise each channel takes Ppc pixels. DrawCurve
 * uses the same mapping in the other direction. DrawLineMarkers writes the boxes of the labels it
 * draws into the caller's span and returns how many it wrote. DrawPeakTicks places each tick from
 * the trace's column tops held in the view.
 */
#include "analysis/peak_marks.h"

#include <algorithm>
#include <cmath>

#include "analysis/peak_report.h"

namespace ztmca {
namespace {

// The pixel column of a (fractional) channel, and the column whose top the trace reached there.
struct Place {
    // Shown stays false when the mapping is invalid, the channel is not finite, or the channel
    // falls outside the drawn columns; X and Column are then 0.
    bool Shown = false;
    int X = 0;
    int Column = 0;
};

// Example with Step 4 and StartCh 100: channel 109.3 gives offset 9.3, and floor(9.3 / 4) = 2, so
// X = Column = 2.
Place PlaceOf(const PlotFrameView& view, double channel) {
    Place p;
    if (!view.Mapping.Valid || !std::isfinite(channel)) return p;
    const double offset = channel - view.StartCh;
    // Columns at or past the smaller of the width and kPlotArrayLength count as off the plot, so
    // Column stays below both when DrawPeakTicks indexes ColumnTop with it.
    const int limit = std::min(view.Width, kPlotArrayLength);
    if (view.Mapping.Step > 0) {
        const double column = std::floor(offset / view.Mapping.Step);
        if (column < 0.0 || column >= limit) return p;
        p.Column = p.X = static_cast<int>(column);
    } else {
        // The +0.5 centres the mark in the channel's Ppc pixels: with Ppc 3 and offset 2.0,
        // floor(2.5 * 3) = 7, the middle of pixels 6 to 8.
        const double x = std::floor((offset + 0.5) * view.Mapping.Ppc);
        if (x < 0.0 || x >= limit) return p;
        p.X = static_cast<int>(x);
        p.Column = p.X;
    }
    p.Shown = true;
    return p;
}

// Row 0 is the top. The height from the scale is subtracted from Height, and the result is clamped
// so off-scale counts land on the first or last row: Height 200 and height 50.4 give floor(149.6)
// = 149.
int RowOfCounts(double counts, const CountScale& scale) {
    const double height = HeightOfCounts(counts, scale);
    return static_cast<int>(std::clamp(std::floor(scale.Height - height), 0.0, static_cast<double>(scale.Height - 1)));
}

// Each column's highest expected count over the channels it shows inside the region.
void DrawCurve(Bitmap& plot, const PlotFrameView& view, const FittedCurve& curve) {
    const int limit = std::min(view.Width, kPlotArrayLength);
    // The region is clipped to the channels the view shows; a region wholly outside them draws
    // nothing.
    const std::int32_t first = std::max(curve.Region.First, view.StartCh);
    const std::int32_t last = std::min(curve.Region.Last, view.EndCh);
    if (first > last) return;
    const int step = view.Mapping.Step;
    // Column x shows the channels StartCh + x*Step to StartCh + x*Step + Step - 1, or the one
    // channel StartCh + x/Ppc; these are narrowed to the region, and false means none remain.
    const auto channelsOf = [&](int x, std::int32_t& from, std::int32_t& to) {
        if (step > 0) {
            from = view.StartCh + x * step;
            to = from + step - 1;
        } else {
            from = to = view.StartCh + x / view.Mapping.Ppc;
        }
        from = std::max(from, first);
        to = std::min(to, last);
        return from <= to;
    };
    // x0 and x1 are the first and last columns touching the region. With StartCh 0, Ppc 2, first
    // 10 and last 12, x0 is 20 and x1 is 25, the last pixel of channel 12; with Step 4 they are 2
    // and 3.
    const int x0 = step > 0 ? (first - view.StartCh) / step : (first - view.StartCh) * view.Mapping.Ppc;
    const int x1 = step > 0 ? (last - view.StartCh) / step : (last - view.StartCh + 1) * view.Mapping.Ppc - 1;
    bool started = false;
    int lastX = 0, lastY = 0;
    for (int x = std::max(x0, 0); x <= std::min(x1, limit - 1); ++x) {
        std::int32_t from = 0, to = 0;
        if (!channelsOf(x, from, to)) continue;
        double value = 0.0;
        // The column takes the highest model value among its channels, so a narrow peak squeezed
        // into one column keeps its top; starting at 0 keeps the value from going below zero.
        for (std::int32_t c = from; c <= to; ++c) value = std::max(value, ModelCounts(curve.Model, c));
        const int y = RowOfCounts(value, view.Scale);
        // The first column only moves the pen; each later column joins the previous one with a
        // line.
        if (started)
            plot.LineTo(x, y);
        else
            plot.MoveTo(x, y);
        started = true;
        lastX = x;
        lastY = y;
    }
    // This also makes a curve covering a single column visible, because no LineTo is drawn for it.
    if (started) plot.SetPixel(lastX, lastY, kFitCurveColour);
}

}  // namespace

// Each tick is kPeakTickLength pixels long and ends 3 pixels above the trace's top at the peak's
// column. The position comes from PeakCentroid, so a converged fit moves the tick to the fitted
// centroid. Peaks off the plot are skipped.
void DrawPeakTicks(Bitmap& plot, const PlotFrameView& view, std::span<const PeakRow> rows) {
    plot.SetPen(view.TextColour);
    for (const PeakRow& row : rows) {
        const Place p = PlaceOf(view, PeakCentroid(row));
        if (!p.Shown) continue;
        const int bottom = view.Columns.ColumnTop[static_cast<std::size_t>(p.Column)] - 3;
        plot.MoveTo(p.X, bottom - kPeakTickLength);
        plot.LineTo(p.X, bottom);
    }
}

// The pen is set once for all curves; without a valid mapping no curve is drawn.
void DrawFittedCurves(Bitmap& plot, const PlotFrameView& view, std::span<const FittedCurve> curves) {
    if (!view.Mapping.Valid) return;
    plot.SetPen(kFitCurveColour);
    for (const FittedCurve& curve : curves) DrawCurve(plot, view, curve);
}

// Each line's keV energy is divided by the calibration's keV per unit to get a channel. The label
// is then set in the first of kMarkerLabelRows rows where it starts more than 3 pixels past that
// row's last label. This check relies on the lines coming in increasing energy. The marker runs
// from the label's top to the bottom of the plot, or from kMarkerLabelTop when the label is left
// out.
std::size_t DrawLineMarkers(Bitmap& plot, TextRenderer& text, const PlotFrameView& view,
                            std::span<const MarkerLine> lines, const EnergyCalibration& calibration,
                            std::span<LabelBox> boxes) {
    if (calibration.Valid == 0 || !view.Mapping.Valid) return 0;
    const double keV = CalibrationKeV(calibration);
    const int height = plot.Height();
    // rowEnd holds the right edge of the last label drawn in each row; -1 marks a row with no
    // label yet.
    std::array<int, kMarkerLabelRows> rowEnd;
    rowEnd.fill(-1);
    std::size_t placed = 0;
    for (const MarkerLine& line : lines) {
        const Place p = PlaceOf(view, ChannelOfEnergy(calibration, line.EnergyKeV / keV));
        if (!p.Shown) continue;
        const int width = text.TextWidth(line.Tag);
        const int left = p.X + 2;
        int top = kMarkerLabelTop;
        for (int r = 0; r < kMarkerLabelRows; ++r) {
            // A row is refused when the label would overlap it, run past the plot's right edge, or
            // exceed the room in boxes. The last two tests do not depend on the row, so they
            // refuse every row. Example: rowEnd[0] = 120 and left = 122 gives 122 <= 123, so row 1
            // is tried.
            if (left <= rowEnd[static_cast<std::size_t>(r)] + 3 || left + width > plot.Width() || placed >= boxes.size())
                continue;
            top = kMarkerLabelTop + r * kTextRowHeight;
            text.DrawText(plot, left, top, line.Tag, kLineMarkerColour);
            rowEnd[static_cast<std::size_t>(r)] = left + width;
            boxes[placed++] = {left, top, left + width, top + kTextRowHeight};
            break;
        }
        // Dashed, so the trace under it stays readable.
        for (int y = top; y < height; ++y)
            if ((y / 2) % 2 == 0) plot.SetPixel(p.X, y, kLineMarkerColour);
    }
    return placed;
}

}  // namespace ztmca
