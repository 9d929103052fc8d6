#include "analysis/peak_part.h"

#include "analysis/peak_report.h"
#include "app/text_convert.h"

namespace ztmca {

PeakPart::PeakPart(Session& session, ViewRequests plot, PeakLinks links)
    : session_(session), plot_(std::move(plot)), links_(std::move(links)) {
    session_.AddObserver(*this);
}

PeakPart::~PeakPart() { session_.RemoveObserver(*this); }

void PeakPart::SpectrumChanged() { Peaks.Clear(); }

void PeakPart::PeakSearch1Click() {
    SearchSettings settings = Settings;
    settings.Hint = links_.Hint();
    const SearchOutcome outcome = Peaks.Search(links_.Counts(), settings);
    if (outcome != SearchOutcome::Done) {
        links_.Status(SearchOutcomeText(outcome));
        return;
    }
    links_.Status(Format("Peak search: %zu peaks above %.1f sd", Peaks.Rows().size(), settings.Threshold));
    plot_.RequestRedraw(true);
}

void PeakPart::PeakFit1Click() {
    const auto counts = links_.Counts();
    const std::int32_t cursor = links_.Cursor();
    const double fwhm = Settings.Fwhm > 0.0 ? Settings.Fwhm : ExpectedFwhm(cursor, links_.Hint());
    const int row = Peaks.RowForChannel(counts, cursor, fwhm);
    if (row < 0) {
        links_.Status("Fit: no peak at the cursor");
        return;
    }
    Peaks.FitGroupOf(counts, static_cast<std::size_t>(row));
    links_.Status(PeakFitSummary(Peaks.Rows()[static_cast<std::size_t>(row)], links_.Calibration));
    plot_.RequestRedraw(true);
}

void PeakPart::PeakFitAll1Click() {
    if (Peaks.Rows().empty()) {
        links_.Status("Fit: no peaks found (Peak search first)");
        return;
    }
    const FitSummary s = Peaks.FitAll(links_.Counts());
    if (s.Failed == 0)
        links_.Status(Format("Fitted %zu peaks in %d groups", Peaks.Rows().size(), s.Groups));
    else
        links_.Status(Format("Fitted %d of %d groups; did not converge: %s", s.Groups - s.Failed, s.Groups,
                             std::string(FitStatusText(s.LastFailure)).c_str()));
    plot_.RequestRedraw(true);
}

bool PeakPart::ChooseLines(const std::vector<std::string>& names, std::string& unknown) {
    if (!MarkerLinesOf(names, Lines, unknown)) return false;
    LineNames = names;
    plot_.RequestRedraw(true);
    return true;
}

void PeakPart::DrawOverTrace(Bitmap& plot, TextRenderer& text, const PlotFrameView& view) {
    labelCount_ = DrawLineMarkers(plot, text, view, Lines, links_.Calibration, labels_);
    DrawFittedCurves(plot, view, Peaks.Curves());
    DrawPeakTicks(plot, view, Peaks.Rows());
}

}  // namespace ztmca
