// What the print commands take from the main window: the displayed spectrum with its view, and
// the colour scheme for paper.
#include <algorithm>

#include "main_form/main_form.h"

namespace ztmca {

void MainForm::FillReport(ReportInput& input) {
    const DisplayState& d = View.Display;
    input.Spectrum = Files.Snapshot();
    input.DispStartCh = d.DispStartCh;
    input.DispEndCh = d.DispEndCh;
    input.LogScale = d.LogScale == 1;
    input.FullScale = FullScaleTable[static_cast<std::size_t>(std::clamp(d.VfsIndex, 1, kFullScaleEntries - 1))];
    input.DataColor = d.DataColor;
    input.EnergyAxis = d.EnergyAxisOn;
    input.Calibration = session_.Calibration();
    const auto curves = Peaks.Peaks().Curves();
    input.FittedCurves.assign(curves.begin(), curves.end());
    if ((*this)[ctl::PrintRoiTable].Checked) FillRoiTablePage(input);
}

void MainForm::ShowPaperScheme(PaperScheme scheme) {
    const bool light = scheme == PaperScheme::Light;
    const DisplayState& d = View.Display;
    const auto shown = [&] {
        return light ? d.BackColor == colours::kWhite && d.TextColor == colours::kBlack
                     : d.BackColor == colours::kBlack && d.TextColor == colours::kWhite;
    };
    // "ColorSet" alternates the two schemes from any colours: two presses at most reach either.
    int presses = 0;
    for (; presses < 2 && !shown(); ++presses) View.Button2Click();
    if (presses > 0) return;
    View.DrawCurrentAxis();
    View.RequestRedraw(true);
}

}  // namespace ztmca
