/*
 * Connects the analysis menu's peak search and fits to a PeakAnalysis, and draws their results
 * over the trace. The constructor registers the part with the session, and the destructor removes
 * it. SpectrumChanged clears the found peaks so stale rows are not drawn. Each command reads
 * counts, cursor and width hint through the PeakLinks callbacks, reports through Status and asks
 * for a redraw when it succeeds. The lines chosen by ChooseLines are kept with their names for the
 * markers.
 */
#include "analysis/peak_part.h"

#include "analysis/peak_report.h"
#include "app/text_convert.h"

namespace ztmca {

PeakPart::PeakPart(Session& session, ViewRequests plot, PeakLinks links)
    : session_(session), plot_(std::move(plot)), links_(std::move(links)) {
    session_.AddObserver(*this);
}

PeakPart::~PeakPart() { session_.RemoveObserver(*this); }

void PeakPart::SpectrumChanged() { peaks_.Clear(); }

void PeakPart::PeakSearch1Click() {
    // A copy, so the hint taken from the links is not stored into the settings the dialog reads
    // back.
    SearchSettings settings = settings_;
    settings.Hint = links_.Hint();
    const SearchOutcome outcome = peaks_.Search(links_.Counts(), settings);
    if (outcome != SearchOutcome::Done) {
        links_.Status(SearchOutcomeText(outcome));
        return;
    }
    links_.Status(Format("Peak search: %zu peaks above %.1f sd", peaks_.Rows().size(), settings.Threshold));
    plot_.RequestRedraw(true);
}

void PeakPart::PeakFit1Click() {
    const auto counts = links_.Counts();
    const std::int32_t cursor = links_.Cursor();
    // A fixed FWHM above 0 wins; otherwise the width expected at the cursor channel from the hint
    // is used.
    const double fwhm = settings_.Fwhm > 0.0 ? settings_.Fwhm : ExpectedFwhm(cursor, links_.Hint());
    // A negative row means no found peak lies near the cursor within that width.
    const int row = peaks_.RowForChannel(counts, cursor, fwhm);
    if (row < 0) {
        links_.Status("Fit: no peak at the cursor");
        return;
    }
    peaks_.FitGroupOf(counts, static_cast<std::size_t>(row));
    links_.Status(PeakFitSummary(peaks_.Rows()[static_cast<std::size_t>(row)], links_.Calibration));
    plot_.RequestRedraw(true);
}

void PeakPart::PeakFitAll1Click() {
    if (peaks_.Rows().empty()) {
        links_.Status("Fit: no peaks found (Peak search first)");
        return;
    }
    const FitSummary s = peaks_.FitAll(links_.Counts());
    // Without failures, the status counts peaks and groups; otherwise it gives converged groups
    // out of all groups and the last failure's status.
    if (s.Failed == 0)
        links_.Status(Format("Fitted %zu peaks in %d groups", peaks_.Rows().size(), s.Groups));
    else
        links_.Status(Format("Fitted %d of %d groups; did not converge: %s", s.Groups - s.Failed, s.Groups,
                             std::string(FitStatusText(s.LastFailure)).c_str()));
    plot_.RequestRedraw(true);
}

bool PeakPart::ChooseLines(const std::vector<std::string>& names, std::string& unknown) {
    // lineNames_ and the redraw are touched only after every name was resolved.
    if (!MarkerLinesOf(names, lines_, unknown)) return false;
    lineNames_ = names;
    plot_.RequestRedraw(true);
    return true;
}

void PeakPart::DrawOverTrace(Bitmap& plot, TextRenderer& text, const PlotFrameView& view) {
    // Markers go first, then curves, then ticks, so the ticks sit on top. labelCount_ bounds the
    // span LabelBoxes returns, and labels_ caps it at kMaxMarkerLabels.
    labelCount_ = DrawLineMarkers(plot, text, view, lines_, links_.Calibration, labels_);
    DrawFittedCurves(plot, view, peaks_.Curves());
    DrawPeakTicks(plot, view, peaks_.Rows());
}

}  // namespace ztmca
