#pragma once
// One Poisson spectrum of 64 channels, fitted here and by bench/curve_fit_peer.py alike: a
// Gaussian of centroid 31.37, FWHM 8 and area 10000 on 40 + 0.02 x channel counts per channel.
#include <array>
#include <cstdint>

namespace ztmca::bench {

constexpr std::array<std::int32_t, 64> kSinglePeakSpectrum = {
    46,  40,  26,  38,   43,   39,   38,   43,   41,  49,  35,  49,  44,  40, 34, 47, 33, 39, 35, 48, 45, 40,
    64,  95,  156, 256,  390,  535,  718,  972,  1152, 1193, 1179, 1095, 939, 721, 500, 339, 209, 141, 105, 71,
    48,  36,  37,  42,   49,   40,   38,   50,   40,  49,  47,  43,  41,  45, 24, 35, 27, 43, 38, 40, 39, 38};

// The region both fit, from a first guess of centroid 32 and FWHM 9.2.
constexpr std::int32_t kSinglePeakFirst = 4;
constexpr std::int32_t kSinglePeakLast = 60;

}  // namespace ztmca::bench
