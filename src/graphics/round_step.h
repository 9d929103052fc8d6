#pragma once
// Round axis steps of 1, 2 and 5 times a power of ten, for the energy labels of plot and report.
#include <cmath>

namespace ztmca {

// The first step of 1, 2, 5 x 10^n that is at least raw (raw > 0).
inline double RoundStep(double raw) {
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0})
        if (m * decade >= raw * (1.0 - 1e-12)) return m * decade;
    return 10.0 * decade;
}

// The round step after step: 1 -> 2 -> 5 -> 10.
inline double NextRoundStep(double step) {
    const double decade = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double m = step / decade;
    return (m < 1.5 ? 2.0 : m < 3.5 ? 5.0 : 10.0) * decade;
}

// Decimals a label of a round step needs: none from 1 up, one for 0.1 to 0.5, ...
inline int StepDecimals(double step) {
    return step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
}

}  // namespace ztmca
