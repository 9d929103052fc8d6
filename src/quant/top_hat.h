#pragma once
// The top-hat digital filter through which every spectrum of the fit passes: a centre lobe of
// +1 between two side lobes whose weights make the kernel sum to zero, so a linear background
// filters to nothing. Spectra are handled up to channel 4095.
#include <array>
#include <cstdint>
#include <span>

namespace ztmca {

constexpr int kFitChannels = 4096;

struct FilterWidths {
    std::int32_t SideWidth = 8;
    std::int32_t CenterWidth = 16;
};

using FitCounts = std::array<std::int32_t, kFitChannels>;
using FitRow = std::array<double, kFitChannels>;

// out[i] = sum of w_j x counts[i + j - H - 1] for i = 0 .. n - 1; terms before channel 0 are left
// out, and the filtering ends at the first term at channel 4096 or beyond. Returns how many
// positions were written (4082 for n = 4096 with the standard widths).
int TopHatFilter(const FitCounts& counts, int n, FitRow& out, FilterWidths widths = {});
// The same with the squared weights and the kernel one channel later (counts[i + j - H]).
int TopHatVariance(const FitCounts& counts, int n, FitRow& out, FilterWidths widths = {});

}  // namespace ztmca
