#pragma once
// What an ROI's sums say with their uncertainty: the net area as a weighted sum of channel counts
// and the net-weighted centroid.
#include <cstdint>
#include <span>

#include "roi/roi_integration.h"

namespace ztmca {

struct RoiStatistics {
    RoiSums Sums;                   // the plot's own integration, single precision
    double NetUncertainty = 0.0;    // standard uncertainty of Sums.Net under Poisson statistics
    bool HasCentroid = false;       // false when the net counts over the window do not add up above 0
    double Centroid = 0.0;          // channel
};

// Same window rules as IntegrateWindow (low <= ch < high, neighbours outside the memory replaced
// by the nearest channel inside). Allocates nothing.
RoiStatistics MeasureRoiStatistics(std::span<const std::int32_t> counts, std::int32_t low, std::int32_t high);

}  // namespace ztmca
