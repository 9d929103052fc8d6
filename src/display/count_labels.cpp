/*
 * Formats axis counts compactly and writes them beside the four inner grid lines of the linear
 * scale. ScaleCounts multiplies a spectrum by a factor into a buffer the caller supplies.
 */
#include "display/count_labels.h"

#include <algorithm>
#include <cstdio>

#include "display/axis_drawing.h"
#include "graphics/int_convert.h"

namespace ztmca {
namespace {

constexpr int kLabelX = 4;

}  // namespace

std::string_view CountLabel(char (&buffer)[32], std::int64_t count) {
    int length = 0;
    const auto n = static_cast<long long>(count);
    // M is used only for whole tenths of a million, and K only from 10000 on and for whole
    // hundreds. 1,250,000 is not a whole tenth of a million, so it prints "1250K"; 2,500,000
    // prints "2.5M"; 12345 prints as is.
    if (count >= 1'000'000 && count % 100'000 == 0)
        length = count % 1'000'000 == 0 ? std::snprintf(buffer, sizeof buffer, "%lldM", n / 1'000'000)
                                        : std::snprintf(buffer, sizeof buffer, "%.1fM", static_cast<double>(count) / 1e6);
    else if (count >= 10'000 && count % 100 == 0)
        length = count % 1000 == 0 ? std::snprintf(buffer, sizeof buffer, "%lldK", n / 1000)
                                   : std::snprintf(buffer, sizeof buffer, "%.1fK", static_cast<double>(count) / 1e3);
    else
        length = std::snprintf(buffer, sizeof buffer, "%lld", n);
    // snprintf returns the untruncated length, or a negative value on error. The clamp keeps the
    // view within the 31 characters actually written.
    return {buffer, static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(sizeof buffer) - 1))};
}

void DrawCountLabels(Bitmap& plot, TextRenderer& text, std::int64_t offset, std::int64_t fullScale, Colour colour) {
    const int h = plot.Height();
    const int d = h / kLinearDivisions;
    char buffer[32];
    // Each number stands just above its grid line; the bottom line is 0 and the top one the
    // full-scale label's.
    for (int division = 1; division < kLinearDivisions; ++division) {
        const std::int64_t count = offset + fullScale * division / kLinearDivisions;
        // Pixel row of this division's grid line. h = 300 gives d = 60 and rows 239, 179, 119 and
        // 59.
        const int line = h - (division * d + 1);
        text.DrawText(plot, kLabelX, line - kTextRowHeight, CountLabel(buffer, count), colour);
    }
}

void ScaleCounts(std::span<const std::int32_t> counts, double factor, std::span<std::int32_t> out) {
    const std::size_t n = std::min(counts.size(), out.size());
    for (std::size_t i = 0; i < n; ++i) out[i] = RoundToInt32(counts[i] * factor);
}

}  // namespace ztmca
