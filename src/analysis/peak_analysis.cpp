/*
 * Holds the found-peak rows and the curves of fits made from them in fixed arrays. Search replaces
 * the rows; FitGroupOf and FitAll split the rows into groups with FitGroupEnd and fit each group
 * through FitGroup, which leaves the result in result_, copies it into the group's rows and
 * replaces the curves it overlaps. FitAll also probes each fit's leftover counts with ResidualPeak
 * and tries one extra row at a time. Inserted rows go at their position's place, so row order
 * follows the spectrum.
 */
#include "analysis/peak_analysis.h"

#include <algorithm>
#include <cmath>

#include "peaks/fit_groups.h"

namespace ztmca {

void PeakAnalysis::Clear() {
    rowCount_ = 0;
    curveCount_ = 0;
}

SearchOutcome PeakAnalysis::Search(std::span<const std::int32_t> counts, const SearchSettings& settings) {
    // A failed search leaves the earlier rows, curves and threshold in place; only Done replaces
    // them.
    const SearchOutcome outcome = search_.Run(counts, settings);
    if (outcome != SearchOutcome::Done) return outcome;
    Clear();
    threshold_ = settings.Threshold;
    for (const FoundPeak& peak : search_.Peaks()) {
        // Each row is reset before it is filled, because the slot may still hold an earlier fit.
        rows_[rowCount_] = PeakRow{};
        rows_[rowCount_++].Found = peak;
    }
    return outcome;
}

std::span<const FoundPeak> PeakAnalysis::FoundPeaks() {
    // The grouping reads a plain FoundPeak span, but the rows mix these peaks with fit data, so
    // they are copied side by side into found_; the span is stale once the rows change.
    for (std::size_t i = 0; i < rowCount_; ++i) found_[i] = rows_[i].Found;
    return {found_.data(), rowCount_};
}

void PeakAnalysis::DropCurvesOver(FitRegion region) {
    const auto overlaps = [&](const FittedCurve& c) {
        // Closed intervals overlap when each one starts no later than the other ends.
        return c.Region.First <= region.Last && region.First <= c.Region.Last;
    };
    // remove_if moves the kept curves to the front in their order; the new count ends where they
    // end.
    curveCount_ = static_cast<std::size_t>(std::remove_if(curves_.begin(), curves_.begin() + static_cast<std::ptrdiff_t>(curveCount_), overlaps) -
                                           curves_.begin());
}

void PeakAnalysis::FitGroup(std::span<const std::int32_t> counts, std::size_t first, std::size_t end) {
    const std::size_t n = end - first;
    // Each guess takes the row's found centroid and FWHM, in row order, so the fit's peak k
    // belongs to row first + k.
    for (std::size_t k = 0; k < n; ++k) guesses_[k] = {rows_[first + k].Found.Centroid, rows_[first + k].Found.Fwhm};
    const std::span<const PeakGuess> guesses(guesses_.data(), n);
    const FitRegion region = FitRegionFor(guesses, static_cast<std::int32_t>(counts.size()));
    fitter_.Fit(counts, region, guesses, FitSettings{}, result_);
    DropCurvesOver(region);
    for (std::size_t k = 0; k < n; ++k) {
        PeakRow& row = rows_[first + k];
        row.Fitted = true;
        row.Status = result_.Status;
        // A fit that did not converge records its status but clears the peak and chi-square, so no
        // values from an earlier fit survive.
        row.Fit = result_.Converged() ? result_.Peaks[k] : FittedPeak{};
        row.ChiSquarePerDof = result_.Converged() ? result_.ChiSquarePerDof : 0.0;
    }
    // A fit that did not converge draws nothing.
    if (result_.Converged() && curveCount_ < curves_.size()) curves_[curveCount_++] = {region, result_.Model};
}

const PeakFitResult& PeakAnalysis::FitGroupOf(std::span<const std::int32_t> counts, std::size_t row) {
    const std::span<const FoundPeak> found = FoundPeaks();
    std::size_t first = 0;
    // Walks the groups from the first row to the one holding row; a row past the last group gives
    // a NoPeaks result.
    while (first < rowCount_) {
        const std::size_t end = FitGroupEnd(found, first);
        if (row < end) {
            FitGroup(counts, first, end);
            return result_;
        }
        first = end;
    }
    result_ = PeakFitResult{};
    result_.Status = FitStatus::NoPeaks;
    return result_;
}

FitSummary PeakAnalysis::FitAll(std::span<const std::int32_t> counts) {
    FitSummary summary;
    // All curves go, because every group is fitted again.
    curveCount_ = 0;
    std::span<const FoundPeak> found = FoundPeaks();
    for (std::size_t first = 0; first < rowCount_;) {
        std::size_t end = FitGroupEnd(found, first);
        FitGroup(counts, first, end);
        // Looks for hidden peaks while the group is below kMaxFitPeaks and the table has room for
        // another row.
        while (end - first < static_cast<std::size_t>(kMaxFitPeaks) && rowCount_ < rows_.size()) {
            const std::optional<FoundPeak> hidden = ResidualPeak(counts);
            if (!hidden) break;
            std::size_t at = first;
            while (at < end && rows_[at].Found.Centroid < hidden->Centroid) ++at;
            InsertRow(at, *hidden);
            FitGroup(counts, first, end + 1);
            const FittedPeak& added = result_.Peaks[at - first];
            // The added peak stays only if its area reaches threshold_ standard uncertainties:
            // with a threshold of 3, an area of 120 needs an uncertainty of 40 or less.
            if (result_.Converged() && added.Area >= threshold_ * added.AreaUncertainty) {
                ++end;
                found = FoundPeaks();  // the rows moved up by one
                continue;
            }
            // Rejected: the row is removed and the group is fitted again without it, so the rows,
            // the curve and result_ match the smaller group before the next group starts.
            RemoveRow(at);
            FitGroup(counts, first, end);
            break;
        }
        ++summary.Groups;
        if (!result_.Converged()) {
            ++summary.Failed;
            summary.LastFailure = result_.Status;
        }
        first = end;
    }
    return summary;
}

std::optional<FoundPeak> PeakAnalysis::ResidualPeak(std::span<const std::int32_t> counts) const {
    const FitRegion region = result_.Region;
    const PeakModel& fitted = result_.Model;
    // With no fitted peak or an empty region there is nothing to test.
    if (fitted.PeakCount < 1 || region.Last < region.First) return std::nullopt;
    // The test shape uses the first fitted peak's sigma at every channel.
    const double sigma = fitted.Peaks[0].Sigma, fwhm = kFwhmPerSigma * sigma;
    // The shape reaches three sigma, rounded up and capped at kMaxShapeReach so it fits in shape_:
    // sigma 2.5 gives a reach of 8 and 17 weights.
    const auto reach = static_cast<std::int32_t>(std::min<double>(kMaxShapeReach, std::ceil(3.0 * sigma)));
    for (std::int32_t d = -reach; d <= reach; ++d) shape_[d + reach] = std::exp(-0.5 * (d / sigma) * (d / sigma));
    for (std::int32_t c = region.First; c <= region.Last; ++c) model_[c - region.First] = ModelCounts(fitted, c);

    std::optional<FoundPeak> best;
    for (std::int32_t c = region.First; c <= region.Last; ++c) {
        bool clear = true;
        // Channels within one fitted FWHM of any fitted centroid are skipped, so excess counts
        // from a peak the model already holds are not found again.
        for (int k = 0; k < fitted.PeakCount; ++k) clear = clear && std::fabs(c - fitted.Peaks[k].Centroid) >= kFwhmPerSigma * fitted.Peaks[k].Sigma;
        if (!clear) continue;
        // Under no further peak, sum g (n - mu) / mu has variance sum g^2 / mu.
        double excess = 0.0, variance = 0.0;
        for (std::int32_t j = std::max(region.First, c - reach); j <= std::min(region.Last, c + reach); ++j) {
            const double mu = model_[j - region.First], g = shape_[j - c + reach];
            // Channels where the model is not positive are left out, which avoids dividing by
            // zero.
            if (!(mu > 0.0)) continue;
            excess += g * (counts[static_cast<std::size_t>(j)] - mu) / mu;
            variance += g * g / mu;
        }
        if (!(variance > 0.0)) continue;
        const double significance = excess / std::sqrt(variance);
        // Only a strictly larger significance replaces best, so on a tie the lower channel wins;
        // the new peak takes the channel as its centroid and the first fitted peak's FWHM.
        if (significance >= threshold_ && (!best || significance > best->Significance))
            best = FoundPeak{c, static_cast<double>(c), significance, fwhm};
    }
    return best;
}

void PeakAnalysis::InsertRow(std::size_t at, const FoundPeak& peak) {
    // Shifts the rows from at to the end up by one slot; each caller checks first that rowCount_
    // is below rows_.size().
    std::copy_backward(rows_.begin() + static_cast<std::ptrdiff_t>(at), rows_.begin() + static_cast<std::ptrdiff_t>(rowCount_),
                       rows_.begin() + static_cast<std::ptrdiff_t>(rowCount_ + 1));
    ++rowCount_;
    rows_[at] = PeakRow{};
    rows_[at].Found = peak;
}

void PeakAnalysis::RemoveRow(std::size_t at) {
    // Shifts the following rows down over the removed one.
    std::copy(rows_.begin() + static_cast<std::ptrdiff_t>(at + 1), rows_.begin() + static_cast<std::ptrdiff_t>(rowCount_),
              rows_.begin() + static_cast<std::ptrdiff_t>(at));
    --rowCount_;
}

int PeakAnalysis::RowForChannel(std::span<const std::int32_t> counts, std::int32_t channel, double fwhm) {
    int nearest = -1;
    double distance = 0.0;
    for (std::size_t i = 0; i < rowCount_; ++i) {
        // Chooses the row whose found centroid is nearest, among those whose own found FWHM
        // reaches the channel.
        const double d = std::fabs(rows_[i].Found.Centroid - channel);
        if (d <= rows_[i].Found.Fwhm && (nearest < 0 || d < distance)) {
            nearest = static_cast<int>(i);
            distance = d;
        }
    }
    if (nearest >= 0) return nearest;
    if (rowCount_ >= rows_.size() || counts.empty()) return -1;
    const auto n = static_cast<std::int32_t>(counts.size());
    // Otherwise the highest count within half the expected FWHM, rounded up and clamped to the
    // memory, is used: fwhm 5 gives a reach of 3, so channel 100 scans 97 to 103.
    const auto reach = static_cast<std::int32_t>(std::ceil(fwhm / 2.0));
    const std::int32_t low = std::clamp(channel - reach, 0, n - 1), high = std::clamp(channel + reach, 0, n - 1);
    std::int32_t peak = low;
    for (std::int32_t c = low; c <= high; ++c)
        if (counts[static_cast<std::size_t>(c)] > counts[static_cast<std::size_t>(peak)]) peak = c;
    if (counts[static_cast<std::size_t>(peak)] <= 0) return -1;
    std::size_t at = 0;
    while (at < rowCount_ && rows_[at].Found.Channel < peak) ++at;
    InsertRow(at, {peak, static_cast<double>(peak), 0.0, fwhm});
    // The row is marked as placed at the cursor rather than found by the search.
    rows_[at].Searched = false;
    return static_cast<int>(at);
}

}  // namespace ztmca
