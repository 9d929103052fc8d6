/*
 * Channel arithmetic on 32-bit spectra, done in double so a sum or product cannot overflow before
 * it is converted back by RoundToInt32 or TruncateToInt32. The loops run over the first span's
 * size, so the other spans must hold at least as many channels.
 */
#include "analysis/spectrum_arithmetic.h"

#include "graphics/int_convert.h"

namespace ztmca {

bool TimeRatio(std::int32_t sampleTime, std::int32_t backgroundTime, std::string_view sampleLabel,
               std::string_view backgroundLabel, double& factor, std::string& why) {
    if (sampleTime <= 0 || backgroundTime <= 0) {
        // The sample time is tested first, so when both are 0 the sample's label is the one named.
        why = std::string(sampleTime <= 0 ? sampleLabel : backgroundLabel) + " is 0";
        return false;
    }
    // Example: 3600 and 1200 give 3.0.
    factor = static_cast<double>(sampleTime) / backgroundTime;
    return true;
}

void SubtractScaled(std::span<const std::int32_t> sample, std::span<const std::int32_t> background, double factor,
                    std::span<std::int32_t> out) {
    for (std::size_t i = 0; i < sample.size(); ++i)
        out[i] = RoundToInt32(static_cast<double>(sample[i]) - factor * background[i]);
}

void AddCounts(std::span<const std::int32_t> a, std::span<const std::int32_t> b, std::span<std::int32_t> out) {
    for (std::size_t i = 0; i < a.size(); ++i)
        out[i] = TruncateToInt32(static_cast<double>(a[i]) + static_cast<double>(b[i]));
}

std::int32_t AddTimes(std::int32_t a, std::int32_t b) {
    return TruncateToInt32(static_cast<double>(a) + static_cast<double>(b));
}

}  // namespace ztmca
