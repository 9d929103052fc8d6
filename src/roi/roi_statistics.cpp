#include "roi/roi_statistics.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ztmca {
namespace {

std::int64_t Inside(std::int64_t ch, std::int64_t size) { return std::clamp<std::int64_t>(ch, 0, size - 1); }

// A count's Poisson variance is the count itself; a negative count (never measured) adds none.
double Variance(std::int32_t count) { return count > 0 ? static_cast<double>(count) : 0.0; }

}  // namespace

// net = gross - (left + right) (R - L) / 2 with gross = sum of n_ch for L <= ch < R and left, right
// each the mean of three channels beside the window. So net = sum a_ch n_ch with a_ch = 1 inside the
// window minus (R - L) / 6 for every time ch stands among the six background channels (a channel
// such as L, or one that the memory's end makes stand in twice, gets one combined coefficient).
// The counts being independent Poisson variables, var(net) = sum a_ch^2 n_ch.
RoiStatistics MeasureRoiStatistics(std::span<const std::int32_t> counts, std::int32_t low, std::int32_t high) {
    RoiStatistics s;
    s.Sums = IntegrateWindow(counts, low, high);
    const std::int64_t size = static_cast<std::int64_t>(counts.size());
    if (counts.empty() || high < 0 || low >= size) return s;

    const std::int64_t l = low, r = high;
    const std::array<std::int64_t, 6> background{Inside(l, size),     Inside(l - 1, size), Inside(l - 2, size),
                                                 Inside(r, size),     Inside(r + 1, size), Inside(r + 2, size)};
    const double share = static_cast<double>(r - l) / 6.0;
    const auto backgroundCoefficient = [&](std::int64_t ch) {
        return share * static_cast<double>(std::count(background.begin(), background.end(), ch));
    };
    const std::int64_t first = std::max<std::int64_t>(l, 0);
    const std::int64_t end = std::min<std::int64_t>(r, size);
    const auto at = [&](std::int64_t ch) { return counts[static_cast<std::size_t>(ch)]; };

    double variance = 0.0;
    for (std::int64_t ch = first; ch < end; ++ch) {
        const double a = 1.0 - backgroundCoefficient(ch);
        variance += a * a * Variance(at(ch));
    }
    for (std::size_t k = 0; k < background.size(); ++k) {
        const std::int64_t ch = background[k];
        const bool seen = std::find(background.begin(), background.begin() + static_cast<std::ptrdiff_t>(k), ch) !=
                          background.begin() + static_cast<std::ptrdiff_t>(k);
        if (seen || (ch >= first && ch < end)) continue;
        const double a = backgroundCoefficient(ch);
        variance += a * a * Variance(at(ch));
    }
    s.NetUncertainty = std::sqrt(variance);
    if (end <= first) return s;

    const auto mean = [&](std::size_t k) {
        return (static_cast<double>(at(background[k])) + at(background[k + 1]) + at(background[k + 2])) / 3.0;
    };
    // Net counts per channel: a straight background through the two means, each at the middle of
    // its three channels (L - 1 and R + 1), shifted to the total the net sum takes off.
    const double left = mean(0);
    const double right = mean(3);
    const double slope = (right - left) / static_cast<double>(r - l + 2);
    const double middle = static_cast<double>(l + r - 1) / 2.0;
    double weights = 0.0, moments = 0.0;
    for (std::int64_t ch = first; ch < end; ++ch) {
        const double net = at(ch) - ((left + right) / 2.0 + slope * (static_cast<double>(ch) - middle));
        weights += net;
        moments += net * static_cast<double>(ch);
    }
    if (weights > 0.0) {
        s.HasCentroid = true;
        s.Centroid = moments / weights;
    }
    return s;
}

}  // namespace ztmca
