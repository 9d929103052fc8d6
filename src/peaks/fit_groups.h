#pragma once
// "Fit all found peaks": neighbours whose fit regions overlap are fitted together, since a
// neighbour's counts inside a region would otherwise be taken for background.
#include <cstddef>
#include <span>

#include "peaks/peak_search.h"

namespace ztmca {

// peaks in increasing channel order (as PeakSearch gives them). Returns one past the last peak
// of the group that starts at first: each next peak joins while its region (3 FWHM either side,
// as FitRegionFor) overlaps the previous peak's and the group holds fewer than kMaxFitPeaks.
// first itself when first is not below peaks.size().
std::size_t FitGroupEnd(std::span<const FoundPeak> peaks, std::size_t first);

}  // namespace ztmca
