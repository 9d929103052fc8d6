/*
 * Finds where a group of overlapping peaks ends by walking forward from first while the gaps
 * between neighbours stay within both regions' reach.
 */
#include "peaks/fit_groups.h"

#include "peaks/peak_fit.h"

namespace ztmca {

std::size_t FitGroupEnd(std::span<const FoundPeak> peaks, std::size_t first) {
    if (first >= peaks.size()) return first;
    std::size_t end = first + 1;
    while (end < peaks.size() && end - first < static_cast<std::size_t>(kMaxFitPeaks)) {
        const FoundPeak& previous = peaks[end - 1];
        const FoundPeak& next = peaks[end];
        // The gap is compared with the two half-regions together: centroids 100 and 120 with FWHMs
        // 4 and 4 give 20 < 3·8 = 24, so the peaks join.
        if (next.Centroid - previous.Centroid >= kFitRegionFwhms * (previous.Fwhm + next.Fwhm)) break;
        ++end;
    }
    return end;
}

}  // namespace ztmca
