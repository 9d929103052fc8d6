#pragma once
// Channel-by-channel arithmetic on spectra of the same size: a background scaled by the ratio of
// measuring times and subtracted, and two spectra added.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ztmca {

// sampleTime / backgroundTime (any one unit). False when a time is not above 0, with why naming
// that time by its label ("live time of WK1 is 0"): nothing can be scaled by it.
bool TimeRatio(std::int32_t sampleTime, std::int32_t backgroundTime, std::string_view sampleLabel,
               std::string_view backgroundLabel, double& factor, std::string& why);

// out = sample - factor x background, rounded to whole counts (negative results stay negative),
// over sample.size() channels; background and out hold at least as many.
void SubtractScaled(std::span<const std::int32_t> sample, std::span<const std::int32_t> background, double factor,
                    std::span<std::int32_t> out);

// out = a + b, held at the 32-bit limits, over a.size() channels.
void AddCounts(std::span<const std::int32_t> a, std::span<const std::int32_t> b, std::span<std::int32_t> out);

// A sum of two times that stays within 32 bits.
std::int32_t AddTimes(std::int32_t a, std::int32_t b);

}  // namespace ztmca
