/*
 * Maps the channels of the display range onto pixel columns and counts onto pixel heights.
 * MapColumns picks how many channels share a column or how many columns a channel spans,
 * CountScale carries one redraw's offsets and scale, and FillColumns uses both to store, per
 * column, the rows of its highest and lowest count and, in dot mode, a row per channel. HeightOf
 * and RowOf turn a reduced count into a screen row limited to the plot, and HeightOfCounts does
 * the same for real values. Log heights are cached in the PlotArrays and hold only while Decade is
 * unchanged.
 */
#include "display/plot_mapping.h"

#include <algorithm>
#include <cmath>

namespace ztmca {
namespace {

// Start of the running minimum of a column: a column whose counts all lie above it keeps it.
constexpr std::int64_t kColumnMinimumStart = 16000000;

}  // namespace

// n / width drops any remainder: 0..1023 on 512 columns gives Step 2; 0..999 gives Step 1,
// covering channels 0..511; 100..355 has fewer channels than columns, so Ppc 2 and Step -2.
ColumnMapping MapColumns(std::int32_t startCh, std::int32_t endCh, int width) {
    ColumnMapping m;
    const std::int64_t n = static_cast<std::int64_t>(endCh) - startCh + 1;
    if (n < 1 || width < 1) return m;
    m.Valid = true;
    m.Step = static_cast<int>(n / width);
    if (m.Step == 0) {
        m.Ppc = static_cast<int>(width / n);
        m.Step = -m.Ppc;
    }
    return m;
}

std::int64_t ReducedCount(std::int32_t count, const CountScale& scale) {
    if (!scale.Reduce) return count;
    return std::max<std::int64_t>(static_cast<std::int64_t>(count) - scale.Subtract, 0);
}

// On the log scale 0.5 is added before the logarithm, so a count of 1 still rises log10(1.5)*50,
// about 8 pixels with Decade 50; linear heights are H*value/FullScale, 300*150/100 = 450 for a
// count above full scale.
std::int64_t HeightOf(std::int64_t value, const CountScale& scale) {
    if (scale.Log) {
        if (value < 1) return 0;
        return static_cast<std::int64_t>(std::log10(static_cast<double>(value) + 0.5) * scale.Decade);
    }
    return static_cast<std::int64_t>(scale.Height) * value / scale.FullScale;
}

double HeightOfCounts(double value, const CountScale& scale) {
    if (scale.Reduce) value = std::max(value - static_cast<double>(scale.Subtract), 0.0);
    if (scale.Log) return value < 1.0 ? 0.0 : std::log10(value + 0.5) * scale.Decade;
    return scale.Height * value / scale.FullScale;
}

// Height 0 lands on the bottom row 299 of a 300-row plot; heights of 300 or more land on row 0.
int RowOf(std::int64_t height, int plotHeight) {
    return static_cast<int>(std::clamp<std::int64_t>(plotHeight - height, 0, plotHeight - 1));
}

void FillColumns(std::span<const std::int32_t> counts, std::int32_t startCh, int width,
                 const ColumnMapping& mapping, const CountScale& scale, bool dots, PlotArrays& plot) {
    const int h = scale.Height;
    // The cached log heights are rebuilt only when Decade has changed since the last fill.
    if (scale.Log && plot.LogHeightsDecade != scale.Decade) {
        for (std::size_t v = 0; v < plot.LogHeights.size(); ++v)
            plot.LogHeights[v] = static_cast<std::int32_t>(HeightOf(static_cast<std::int64_t>(v), scale));
        plot.LogHeightsDecade = scale.Decade;
    }
    const auto height = [&](std::int64_t v) -> std::int64_t {
        if (scale.Log && v >= 0 && v < static_cast<std::int64_t>(plot.LogHeights.size()))
            return plot.LogHeights[static_cast<std::size_t>(v)];
        return HeightOf(v, scale);
    };
    const std::int64_t channels = static_cast<std::int64_t>(std::min(counts.size(), plot.ChannelYLog.size()));
    auto countAt = [&](std::int64_t ch) -> std::int64_t {
        return ch >= 0 && ch < channels ? ReducedCount(counts[static_cast<std::size_t>(ch)], scale) : 0;
    };
    const int columns = std::min(width, kPlotArrayLength);
    // Several columns per channel: column x shows channel startCh + x / Ppc as a single point.
    if (mapping.Step < 0) {
        for (int x = 0; x < columns; ++x) {
            const int y = RowOf(height(countAt(static_cast<std::int64_t>(startCh) + x / mapping.Ppc)), h);
            plot.ColumnTop[x] = y;
            plot.ColumnBottom[x] = y;
        }
        return;
    }
    auto& rows = scale.Log ? plot.ChannelYLog : plot.ChannelYLin;
    for (int x = 0; x < columns; ++x) {
        const std::int64_t first = static_cast<std::int64_t>(mapping.Step) * x + startCh;
        std::int64_t maximum = 0;
        std::int64_t minimum = kColumnMinimumStart;
        for (int j = 0; j < mapping.Step; ++j) {
            const std::int64_t ch = first + j;
            const std::int64_t v = countAt(ch);
            if (v >= maximum) maximum = v;
            if (v <= minimum) minimum = v;
            if (dots && ch >= 0 && ch < channels) {
                // Log rows above the plot stay above it (-1) and are clipped when drawn.
                const std::int64_t y = h - height(v);
                rows[static_cast<std::size_t>(ch)] =
                    static_cast<std::int32_t>(std::clamp<std::int64_t>(y, scale.Log ? -1 : 0, h - 1));
            }
        }
        plot.ColumnTop[x] = RowOf(height(maximum), h);
        plot.ColumnBottom[x] = RowOf(height(minimum), h);
    }
}

}  // namespace ztmca
