// The peaks of the "&Analysis" menu: search, its settings, fits, lines, and the peak table.
#include "analysis/fwhm.h"
#include "analysis/peak_report.h"
#include "analysis/peak_snap.h"
#include "app/main_controls.h"
#include "main_form/lines_dialog.h"
#include "main_form/main_form.h"
#include "main_form/search_settings_dialog.h"

namespace ztmca {

// Gives the peak analysis the counts in use, the cursor channel, a measured width, the calibration
// and a status writer.
PeakLinks MainForm::PeakLinksOf() {
    return {
        [this] {
            const SpectrumMemory& m = session_.State().Memory;
            return std::span<const std::int32_t>(m.MainCounts.data(),
                                                 static_cast<std::size_t>(ChannelsInUse(m.MemorySize)));
        },
        [this] { return View.Display.CursorCh; },
        [this] { return MeasuredWidth(); },
        session_.Calibration(),
        [this](std::string_view text) { ShowPeakStatus(text); },
    };
}

void MainForm::BindPeakHandlers() {
    On(ctl::PeakSearch1, Event::Click, [this] { PeakSearch1Click(); });
    On(ctl::PeakSearchSettings1, Event::Click, [this] { PeakSearchSettings1Click(); });
    On(ctl::PeakFit1, Event::Click, [this] { PeakFit1Click(); });
    On(ctl::PeakFitAll1, Event::Click, [this] { PeakFitAll1Click(); });
    On(ctl::Lines1, Event::Click, [this] { Lines1Click(); });
}

// Returns the first width that can be measured, trying the snapped peak and then each calibration
// point in order; with none it returns a default hint.
FwhmHint MainForm::MeasuredWidth() {
    const SpectrumMemory& m = session_.State().Memory;
    const std::span<const std::int32_t> counts(m.MainCounts.data(), static_cast<std::size_t>(ChannelsInUse(m.MemorySize)));
    // Measures between the displayed start and end channels only, around the channel ChannelOf
    // gives for the position.
    const auto measure = [&](double channel, FwhmHint& hint) {
        FwhmResult r;
        if (!MeasureFwhm(counts, ChannelOf(static_cast<float>(channel)), View.Display.DispStartCh,
                         View.Display.DispEndCh, r) ||
            !(r.Width > 0.0f))
            return false;
        hint = {r.Centroid, r.Width};
        return true;
    };
    FwhmHint hint;
    // A snapped peak of 0 or less counts as no snapped peak.
    if (Analysis.SnappedPeak > 0.0f && measure(Analysis.SnappedPeak, hint)) return hint;
    for (const CalibrationPoint& p : CalibDialog.Points)
        if (measure(p.Channel, hint)) return hint;
    return {};
}

void MainForm::ShowPeakStatus(std::string_view text) {
    SetText(ctl::Edit1, text);
    // The status text is also noted through Comforts.
    Comforts.NoteFile(text);
}

void MainForm::ShowPeakTable() {
    PeakWindow.Open();
    PeakWindow.Refresh();
    Host().ShowModeless(PeakWindow);
}

void MainForm::PeakSearch1Click() {
    Peaks.PeakSearch1Click();
    // The table opens only when the search left at least one row.
    if (!Peaks.Peaks().Rows().empty()) ShowPeakTable();
}

void MainForm::PeakSearchSettings1Click() {
    // The dialog lives on the stack for the modal run; accepted settings go back through
    // SetSettings, and messages go to the status line.
    SearchSettingsDialog dialog(
        Host(), Peaks.Settings(), [this](const SearchSettings& settings) { Peaks.SetSettings(settings); },
        [this](std::string_view text) { SetText(ctl::Edit1, text); });
    Host().RunModal(dialog);
}

void MainForm::PeakFit1Click() {
    Peaks.PeakFit1Click();
    if (!Peaks.Peaks().Rows().empty()) ShowPeakTable();
}

// Unlike search and single fit, fitting all does not open the table here.
void MainForm::PeakFitAll1Click() { Peaks.PeakFitAll1Click(); }

void MainForm::Lines1Click() {
    // The lines dialog gets the known line names, a chooser that reports unknown names through its
    // second argument, and a status writer.
    LinesDialog dialog(Host(), {Peaks.LineNames(),
                                [this](const std::vector<std::string>& names, std::string& unknown) {
                                    return Peaks.ChooseLines(names, unknown);
                                },
                                [this](std::string_view text) { SetText(ctl::Edit1, text); }});
    Host().RunModal(dialog);
}

}  // namespace ztmca
