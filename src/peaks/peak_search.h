#pragma once
// Automatic peak search: a zero-area box filter (a smoothed second difference) whose width
// follows the expected FWHM at each channel, tested against the background's own fluctuation.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "peaks/expected_fwhm.h"

namespace ztmca {

struct SearchSettings {
    double Threshold = 4.0;   // significance in standard deviations of the background
    std::int32_t MinWidth = 1;  // adjacent channels that must stay above the threshold
    double Fwhm = 0.0;        // > 0: this width at every channel; 0: ExpectedFwhm with Hint
    FwhmHint Hint;
};

enum class SearchOutcome {
    Done,
    BadThreshold,      // not a finite number above 0
    BadMinWidth,       // below 1 or above 64 channels
    BadFwhm,           // negative, not finite, or wider than 1000 channels
    TooManyChannels,   // more than kMaxChannels
};

// The message naming the setting at fault; empty for Done.
std::string_view SearchOutcomeText(SearchOutcome outcome);

// The settings' own checks (threshold, minimum width, FWHM), as Run makes them.
SearchOutcome CheckSearchSettings(const SearchSettings& settings);

struct FoundPeak {
    std::int32_t Channel = 0;   // channel of the filter's maximum
    double Centroid = 0.0;      // the maximum refined between channels (parabola through three)
    double Significance = 0.0;  // filter output over its standard deviation under no peak
    double Fwhm = 0.0;          // the width the filter assumed there: the fit's first guess
};

constexpr std::size_t kMaxFoundPeaks = 1024;

// Holds its working rows from construction, so a search allocates nothing.
class PeakSearch {
public:
    PeakSearch();

    // Searches counts (at most kMaxChannels channels). Found peaks, in increasing channel order,
    // are in Peaks() until the next call; beyond kMaxFoundPeaks the most significant are kept.
    SearchOutcome Run(std::span<const std::int32_t> counts, const SearchSettings& settings);
    std::span<const FoundPeak> Peaks() const { return {found_.data(), foundCount_}; }

    // The significance row of the last search, one value per channel (0 where the filter does
    // not fit inside the spectrum).
    std::span<const double> Significance() const { return {significance_.data(), channels_}; }

private:
    void Keep(const FoundPeak& peak);

    std::vector<double> prefix_;
    std::vector<double> filter_;
    std::vector<double> significance_;
    std::array<FoundPeak, kMaxFoundPeaks> found_{};
    std::size_t foundCount_ = 0;
    std::size_t channels_ = 0;
};

}  // namespace ztmca
