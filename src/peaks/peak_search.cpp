#include "peaks/peak_search.h"

#include <algorithm>
#include <cmath>

namespace ztmca {
namespace {

// The centre box spans about 1.2 FWHM (84 % of a Gaussian's area, near the best signal to noise
// of a box); each side box is as wide as the centre, so a slowly curving continuum still
// filters to almost nothing.
constexpr double kCentreFraction = 1.2;
constexpr double kMaxFwhm = 1000.0;
constexpr std::int32_t kMaxMinWidth = 64;

std::int32_t CentreWidth(double fwhm) {
    const auto half = static_cast<std::int32_t>(std::lround((kCentreFraction * fwhm - 1.0) / 2.0));
    return 2 * std::max(half, std::int32_t{1}) + 1;
}

}  // namespace

std::string_view SearchOutcomeText(SearchOutcome outcome) {
    switch (outcome) {
        case SearchOutcome::Done: return {};
        case SearchOutcome::BadThreshold: return "Threshold: enter a number of standard deviations above 0";
        case SearchOutcome::BadMinWidth: return "Minimum width: enter 1 to 64 channels";
        case SearchOutcome::BadFwhm: return "FWHM: enter 0 (automatic) or a width of up to 1000 channels";
        case SearchOutcome::TooManyChannels: return "Spectrum: more channels than a memory holds";
    }
    return {};
}

PeakSearch::PeakSearch()
    : prefix_(kMaxChannels + 1, 0.0), filter_(kMaxChannels, 0.0), significance_(kMaxChannels, 0.0) {}

void PeakSearch::Keep(const FoundPeak& peak) {
    if (foundCount_ < found_.size()) {
        found_[foundCount_++] = peak;
        return;
    }
    auto weakest = std::min_element(found_.begin(), found_.end(),
                                    [](const FoundPeak& a, const FoundPeak& b) { return a.Significance < b.Significance; });
    if (weakest->Significance < peak.Significance) *weakest = peak;
}

SearchOutcome CheckSearchSettings(const SearchSettings& settings) {
    if (!std::isfinite(settings.Threshold) || settings.Threshold <= 0.0) return SearchOutcome::BadThreshold;
    if (settings.MinWidth < 1 || settings.MinWidth > kMaxMinWidth) return SearchOutcome::BadMinWidth;
    if (!std::isfinite(settings.Fwhm) || settings.Fwhm < 0.0 || settings.Fwhm > kMaxFwhm) return SearchOutcome::BadFwhm;
    return SearchOutcome::Done;
}

SearchOutcome PeakSearch::Run(std::span<const std::int32_t> counts, const SearchSettings& settings) {
    foundCount_ = 0;
    channels_ = 0;
    if (const SearchOutcome checked = CheckSearchSettings(settings); checked != SearchOutcome::Done) return checked;
    if (counts.size() > static_cast<std::size_t>(kMaxChannels)) return SearchOutcome::TooManyChannels;

    const auto n = static_cast<std::int32_t>(counts.size());
    channels_ = counts.size();
    // Negative contents (a damaged file) count as empty channels.
    prefix_[0] = 0.0;
    for (std::int32_t i = 0; i < n; ++i) prefix_[i + 1] = prefix_[i] + std::max(counts[i], 0);
    const auto sum = [&](std::int32_t first, std::int32_t last) { return prefix_[last + 1] - prefix_[first]; };

    for (std::int32_t i = 0; i < n; ++i) {
        filter_[i] = 0.0;
        significance_[i] = 0.0;
        const double fwhm = settings.Fwhm > 0.0 ? settings.Fwhm : ExpectedFwhm(i, settings.Hint);
        // Near the ends the centre box narrows, keeping at least one background channel each side.
        const std::int32_t h = std::min({CentreWidth(fwhm) / 2, i - 1, n - 2 - i});
        if (h < 1) continue;
        const std::int32_t m = 2 * h + 1;
        // Both side boxes as wide as the narrower has room for: symmetric, a sloping line still
        // filters to nothing.
        const std::int32_t side = std::min({m, i - h, n - 1 - i - h});
        const double sides = sum(i - h - side, i - h - 1) + sum(i + h + 1, i + h + side);
        const double weight = m / (2.0 * side);
        const double centre = sum(i - h, i + h);
        filter_[i] = centre - weight * sides;
        // Under "no peak here" all the filter's channels share one mean, best estimated from all
        // their counts; given that total, the centre's count is binomial and the filter's
        // variance is weight x total. One count more keeps an empty stretch from looking
        // infinitely quiet.
        const double variance = weight * (centre + sides + 1.0);
        significance_[i] = filter_[i] / std::sqrt(variance);
    }

    const double threshold = settings.Threshold;
    const auto emit = [&](std::int32_t c) {
        FoundPeak peak;
        peak.Channel = c;
        peak.Significance = significance_[c];
        peak.Fwhm = settings.Fwhm > 0.0 ? settings.Fwhm : ExpectedFwhm(c, settings.Hint);
        double offset = 0.0;
        if (c > 0 && c < n - 1) {
            const double curvature = filter_[c - 1] - 2.0 * filter_[c] + filter_[c + 1];
            if (curvature < 0.0) offset = std::clamp(0.5 * (filter_[c - 1] - filter_[c + 1]) / curvature, -0.5, 0.5);
        }
        peak.Centroid = c + offset;
        // A weak, wide peak's significance can dip under the threshold and rise again: maxima
        // closer than the expected width are one peak, at the more significant.
        if (foundCount_ > 0 && peak.Centroid - found_[foundCount_ - 1].Centroid < peak.Fwhm) {
            if (peak.Significance > found_[foundCount_ - 1].Significance) found_[foundCount_ - 1] = peak;
            return;
        }
        Keep(peak);
    };
    // Each run of channels above the threshold holds one peak, or several when the significance
    // falls by the threshold between them and rises by it again.
    std::int32_t i = 0;
    while (i < n) {
        if (significance_[i] < threshold) {
            ++i;
            continue;
        }
        std::int32_t last = i;
        while (last + 1 < n && significance_[last + 1] >= threshold) ++last;
        if (last - i + 1 >= settings.MinWidth) {
            bool rising = true;
            std::int32_t top = i, bottom = i;
            for (std::int32_t c = i; c <= last; ++c) {
                if (rising) {
                    if (significance_[c] > significance_[top]) {
                        top = c;
                    } else if (significance_[c] < significance_[top] - threshold) {
                        emit(top);
                        rising = false;
                        bottom = c;
                    }
                } else if (significance_[c] < significance_[bottom]) {
                    bottom = c;
                } else if (significance_[c] > significance_[bottom] + threshold) {
                    rising = true;
                    top = c;
                }
            }
            if (rising) emit(top);
        }
        i = last + 1;
    }
    std::sort(found_.begin(), found_.begin() + static_cast<std::ptrdiff_t>(foundCount_),
              [](const FoundPeak& a, const FoundPeak& b) { return a.Channel < b.Channel; });
    return SearchOutcome::Done;
}

}  // namespace ztmca
