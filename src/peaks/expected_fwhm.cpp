/*
 * Picks the expected peak width at a channel: the default rule when the hint has no usable width
 * and channel, otherwise the hint's width scaled by the square root of the channel ratio.
 */
#include "peaks/expected_fwhm.h"

#include <algorithm>
#include <cmath>

namespace ztmca {

double DefaultFwhm(double channel) { return std::max(3.0, 0.025 * channel); }

double ExpectedFwhm(double channel, const FwhmHint& hint) {
    const bool usable = std::isfinite(hint.Fwhm) && hint.Fwhm > 0.0 && std::isfinite(hint.Channel) && hint.Channel > 0.0;
    if (!usable) return DefaultFwhm(channel);
    // A hint of 4 at channel 400 gives 4·√(1600/400) = 8 at channel 1600; negative channels count
    // as 0, which then gives 2.
    return std::max(kMinExpectedFwhm, hint.Fwhm * std::sqrt(std::max(channel, 0.0) / hint.Channel));
}

}  // namespace ztmca
