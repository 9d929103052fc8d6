#pragma once
// Saturating conversion to 32-bit integers, for values from the instrument, files and edit boxes.
#include <cmath>
#include <cstdint>
#include <limits>

namespace ztmca {

// Truncates toward zero; values beyond the 32-bit range saturate and NaN gives 0, so a garbled
// status block or an absurd set-up value can never make the conversion undefined.
inline std::int32_t TruncateToInt32(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    constexpr double kMin = std::numeric_limits<std::int32_t>::min();
    if (value >= kMax) return std::numeric_limits<std::int32_t>::max();
    if (value <= kMin) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// Rounds to the nearest whole count (halves away from zero), saturating as above.
inline std::int32_t RoundToInt32(double value) { return TruncateToInt32(std::round(value)); }

}  // namespace ztmca
