#include "display/plot_trace.h"

#include <algorithm>
#include <array>
#include <limits>

#include "graphics/pen_line.h"

namespace ztmca {
namespace {

// Rows painted per pass: a band of a large plot stays in the cache while its columns are
// painted, where a bar from top to bottom would touch a new cache line at every pixel.
constexpr int kBandRows = 32;

// The pixels a trace's pen would paint, kept as one run of rows per column: every piece a
// column gets (the join from the left, its bar, the join to the right) starts or ends next to
// that column's bottom row, so together they are one run. Painted band by band.
class ColumnSpans {
public:
    explicit ColumnSpans(int columns) : columns_(columns) {
        std::fill_n(low_.begin(), columns, std::numeric_limits<int>::max());
        std::fill_n(high_.begin(), columns, std::numeric_limits<int>::min());
    }

    // The pixels of a pen's line from (x0, y0) to (x1, y1), the end point itself unpainted.
    void AddSegment(int x0, int y0, int x1, int y1) {
        if (x0 == x1) {
            if (y0 == y1) return;
            Add(x0, y0 < y1 ? y0 : y1 + 1, y0 < y1 ? y1 - 1 : y0);
            return;
        }
        WalkPenLine(x0, y0, x1, y1, [this](int x, int y) { Add(x, y, y); });
    }

    void Paint(Bitmap& plot, Colour colour) const {
        const int w = plot.Width(), h = plot.Height(), n = std::min(columns_, w);
        Colour* pixels = plot.Data();
        for (int band = 0; band < h; band += kBandRows) {
            const int bandLast = std::min(band + kBandRows, h) - 1;
            for (int x = 0; x < n; ++x) {
                const int last = std::min(high_[x], bandLast);
                for (int y = std::max(low_[x], band); y <= last; ++y) pixels[static_cast<std::size_t>(y) * w + x] = colour;
            }
        }
    }

private:
    void Add(int x, int low, int high) {
        if (x < 0 || x >= columns_) return;
        low_[x] = std::min(low_[x], low);
        high_[x] = std::max(high_[x], high);
    }

    std::array<int, kPlotArrayLength> low_;
    std::array<int, kPlotArrayLength> high_;
    int columns_;
};

}  // namespace

void DrawLineTrace(Bitmap& plot, const PlotArrays& arrays, const ColumnMapping& mapping, int width,
                   Colour colour) {
    const int columns = std::min(width, kPlotArrayLength);
    if (columns <= 0) return;
    ColumnSpans spans(columns);
    int penX = 0, penY = arrays.ColumnBottom[0];
    for (int x = 0; x < columns; ++x) {
        if (mapping.Step >= 1) {
            spans.AddSegment(penX, penY, x, arrays.ColumnBottom[x]);
            penX = x;
            penY = arrays.ColumnBottom[x];
        }
        spans.AddSegment(penX, penY, x, arrays.ColumnTop[x]);
        penX = x;
        penY = arrays.ColumnBottom[x];
    }
    spans.Paint(plot, colour);
}

void DrawDotTrace(Bitmap& plot, const PlotArrays& arrays, const ColumnMapping& mapping, std::int32_t startCh,
                  int width, int memoryChannels, bool log, Colour colour) {
    const int columns = std::min(width, kPlotArrayLength);
    if (mapping.Step < 1) {
        for (int x = 0; x < columns; ++x) plot.SetPixel(x, arrays.ColumnTop[x], colour);
        return;
    }
    const auto& rows = log ? arrays.ChannelYLog : arrays.ChannelYLin;
    const std::int64_t channels = std::min<std::int64_t>(memoryChannels, static_cast<std::int64_t>(rows.size()));
    const int bottom = plot.Height() - 1;
    for (int x = 0; x < columns; ++x) {
        const std::int64_t first = static_cast<std::int64_t>(mapping.Step) * x + startCh;
        for (int j = 0; j < mapping.Step; ++j) {
            const std::int64_t ch = first + j;
            const int y = ch >= 0 && ch < channels ? rows[static_cast<std::size_t>(ch)] : bottom;
            plot.SetPixel(x, y, colour);
        }
    }
}

void DrawOverlay(Bitmap& plot, std::span<const std::int32_t> top, std::span<const std::int32_t> bottom,
                 int columns, Colour colour) {
    const int n = std::min({columns, static_cast<int>(top.size()), static_cast<int>(bottom.size()), kPlotArrayLength});
    if (n <= 0) return;
    ColumnSpans spans(n);
    for (int x = 0; x < n; ++x) {
        spans.AddSegment(x > 0 ? x - 1 : 0, bottom[x > 0 ? x - 1 : 0], x, bottom[x]);
        spans.AddSegment(x, bottom[x], x, top[x]);
    }
    spans.Paint(plot, colour);
}

CursorMarker CursorMarkerAt(const ColumnMapping& mapping, std::int32_t cursorCh, std::int32_t startCh, int width) {
    CursorMarker m;
    if (!mapping.Valid) return m;
    const std::int64_t offset = static_cast<std::int64_t>(cursorCh) - startCh;
    const std::int64_t column = mapping.Step > 0 ? offset / mapping.Step : offset * mapping.Ppc;
    // The first column and columns outside the plot get no marker.
    if (column <= 0 || column >= width || column >= kPlotArrayLength) return m;
    m.Shown = true;
    m.Column = static_cast<int>(column);
    m.X = mapping.Step > 0 ? m.Column : m.Column + mapping.Ppc / 2;
    return m;
}

void DrawCursorMarker(Bitmap& plot, const PlotArrays& arrays, const CursorMarker& marker, Colour colour) {
    if (!marker.Shown) return;
    const int top = arrays.ColumnTop[marker.Column];
    plot.SetPen(colour);
    plot.MoveTo(marker.X, top - kCursorMarkerLength);
    plot.LineTo(marker.X, top);
}

}  // namespace ztmca
