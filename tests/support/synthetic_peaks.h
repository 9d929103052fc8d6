#pragma once
// Synthetic spectra for the peak tests and benchmarks: Gaussians of known centroid, FWHM and
// area integrated over each channel, on a linear background, with Poisson noise from a seeded
// generator.
#include <cmath>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace ztmca::testing {

struct SyntheticPeak {
    double Centroid = 0.0;
    double Fwhm = 0.0;
    double Area = 0.0;
};

struct SyntheticBackground {
    double Offset = 0.0;  // counts per channel at channel 0
    double Slope = 0.0;   // per channel
};

// Expected counts of channel c, which spans c - 0.5 .. c + 0.5.
inline std::vector<double> ExpectedCounts(int channels, SyntheticBackground background,
                                          std::span<const SyntheticPeak> peaks) {
    std::vector<double> expected(static_cast<std::size_t>(channels));
    for (int c = 0; c < channels; ++c) {
        double value = background.Offset + background.Slope * c;
        for (const SyntheticPeak& p : peaks) {
            const double scale = std::sqrt(2.0) * p.Fwhm / 2.3548200450309493;
            value += 0.5 * p.Area * (std::erf((c + 0.5 - p.Centroid) / scale) - std::erf((c - 0.5 - p.Centroid) / scale));
        }
        expected[static_cast<std::size_t>(c)] = value;
    }
    return expected;
}

inline void DrawPoisson(std::span<const double> expected, std::mt19937_64& rng, std::vector<std::int32_t>& counts) {
    counts.resize(expected.size());
    for (std::size_t c = 0; c < expected.size(); ++c) {
        counts[c] = expected[c] > 0.0 ? static_cast<std::int32_t>(std::poisson_distribution<long long>(expected[c])(rng)) : 0;
    }
}

// Exact expected counts, rounded: a spectrum without noise.
inline std::vector<std::int32_t> Rounded(std::span<const double> expected) {
    std::vector<std::int32_t> counts(expected.size());
    for (std::size_t c = 0; c < expected.size(); ++c) counts[c] = static_cast<std::int32_t>(std::lround(expected[c]));
    return counts;
}

}  // namespace ztmca::testing
