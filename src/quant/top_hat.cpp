#include "quant/top_hat.h"

#include <algorithm>

namespace ztmca {
namespace {

// shift is H + 1 for the filter and H for the variance.
int Filter(const FitCounts& counts, int n, FitRow& out, FilterWidths widths, bool squared) {
    const int side = widths.SideWidth;
    const int centre = widths.CenterWidth;
    const int length = centre + 2 * side;
    if (side <= 0 || centre <= 0) return 0;
    const double sideWeight = (centre * -0.5) / side;
    const double outer = squared ? sideWeight * sideWeight : sideWeight;
    const int half = (2 * side + centre) / 2;
    const int shift = squared ? half : half + 1;
    const int positions = std::min(n, kFitChannels);
    for (int i = 0; i < positions; ++i) {
        // The last kernel channel of position i decides whether it can be produced at all.
        if (i + length - 1 - shift >= kFitChannels) return i;
        double sum = 0.0;
        for (int j = 0; j < length; ++j) {
            const int ch = i + j - shift;
            if (ch < 0) continue;
            const double w = (j < side || j >= side + centre) ? outer : 1.0;
            sum += w * counts[static_cast<std::size_t>(ch)];
        }
        out[static_cast<std::size_t>(i)] = sum;
    }
    return positions;
}

}  // namespace

int TopHatFilter(const FitCounts& counts, int n, FitRow& out, FilterWidths widths) {
    return Filter(counts, n, out, widths, false);
}

int TopHatVariance(const FitCounts& counts, int n, FitRow& out, FilterWidths widths) {
    return Filter(counts, n, out, widths, true);
}

}  // namespace ztmca
