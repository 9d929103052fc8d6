#pragma once
// The peaks of one spectrum: what the search found, and what the fits made of them. The window
// and ztmca-analyze both work through it. Every row and curve is held in fixed arrays from
// construction, so a search or a fit allocates nothing.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "peaks/peak_fit.h"
#include "peaks/peak_search.h"

namespace ztmca {

struct PeakRow {
    FoundPeak Found;
    bool Searched = true;  // false: fitted at the cursor where the search had found nothing
    bool Fitted = false;   // a fit ran: Status says how it went
    FitStatus Status = FitStatus::NoPeaks;
    FittedPeak Fit;  // when Status is Converged
    double ChiSquarePerDof = 0.0;
};

struct FitSummary {
    int Groups = 0;
    int Failed = 0;
    FitStatus LastFailure = FitStatus::Converged;
};

class PeakAnalysis {
public:
    std::span<const PeakRow> Rows() const { return {rows_.data(), rowCount_}; }
    std::span<const FittedCurve> Curves() const { return {curves_.data(), curveCount_}; }

    // Forgets every row and curve: the spectrum they came from has changed.
    void Clear();
    // A new search replaces the rows; the curves go with them.
    SearchOutcome Search(std::span<const std::int32_t> counts, const SearchSettings& settings);
    // Fits the group of neighbouring peaks that holds row `row` (FitGroupEnd) and returns the fit.
    const PeakFitResult& FitGroupOf(std::span<const std::int32_t> counts, std::size_t row);
    // Fits every group of the rows. A peak hidden in a stronger neighbour's flank, too close for
    // the search to tell apart, shows in what a group's fit leaves over (and often keeps that fit
    // from settling): the most significant such excess (ResidualPeak) joins the group as a new
    // row and the group is fitted again, while the group has room; it stays only when that fit
    // converges and gives the new peak an area of at least the search's threshold in standard
    // uncertainties.
    FitSummary FitAll(std::span<const std::int32_t> counts);
    // The row a fit at this channel takes: the nearest found peak whose centroid lies within its
    // FWHM, else a new row for the highest channel within half the expected FWHM (fwhm). -1 when
    // there is no count there or the table is full.
    int RowForChannel(std::span<const std::int32_t> counts, std::int32_t channel, double fwhm);

private:
    // The rows' found peaks side by side, as the grouping reads them.
    std::span<const FoundPeak> FoundPeaks();
    void FitGroup(std::span<const std::int32_t> counts, std::size_t first, std::size_t end);
    // The most significant excess of the counts over the last fit's model (converged, or the
    // best point a fit that did not settle reached), tested as a peak of the fit's width (a
    // matched filter, in standard deviations); none unless it reaches the search's threshold at
    // least a fitted FWHM from every fitted peak.
    std::optional<FoundPeak> ResidualPeak(std::span<const std::int32_t> counts) const;
    void InsertRow(std::size_t at, const FoundPeak& peak);
    void RemoveRow(std::size_t at);
    // Curves whose regions overlap the region go: a new fit there replaces them.
    void DropCurvesOver(FitRegion region);

    PeakSearch search_;
    double threshold_ = SearchSettings{}.Threshold;  // the last search's
    PeakFitter fitter_;
    PeakFitResult result_;
    std::array<PeakGuess, kMaxFitPeaks> guesses_{};
    std::array<PeakRow, kMaxFoundPeaks> rows_{};
    std::array<FoundPeak, kMaxFoundPeaks> found_{};
    std::size_t rowCount_ = 0;
    std::array<FittedCurve, kMaxFoundPeaks> curves_{};
    std::size_t curveCount_ = 0;
    // ResidualPeak's working rows: the model over a fit region, and the peak shape it tests.
    static constexpr std::int32_t kMaxShapeReach = 256;
    mutable std::vector<double> model_ = std::vector<double>(kMaxChannels);
    mutable std::array<double, 2 * kMaxShapeReach + 1> shape_{};
};

}  // namespace ztmca
