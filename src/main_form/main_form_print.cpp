// What the print commands take from the main window: the displayed spectrum with its view, and
// the colour scheme for paper.
#include <algorithm>

#include "main_form/main_form.h"

namespace ztmca {

void MainForm::FillReport(ReportInput& input) {
    input.Spectrum = Files.Snapshot();
    input.DispStartCh = Display().DispStartCh;
    input.DispEndCh = Display().DispEndCh;
    input.LogScale = Display().LogScale == 1;
    const std::int32_t vfs = std::clamp(Display().VfsIndex, 1, kFullScaleEntries - 1);
    input.FullScale = FullScaleTable[static_cast<std::size_t>(vfs)];
    input.DataColor = Display().DataColor;
    input.EnergyAxis = Display().EnergyAxisOn;
    input.Calibration = session_.Calibration();
    const auto curves = Peaks.Peaks().Curves();
    input.FittedCurves.assign(curves.begin(), curves.end());
    if ((*this)[ctl::PrintRoiTable].Checked) FillRoiTablePage(input);
}

void MainForm::ShowPaperScheme(PaperScheme scheme) {
    const bool light = scheme == PaperScheme::Light;
    const auto shown = [&] {
        return light ? Display().BackColor == colours::kWhite && Display().TextColor == colours::kBlack
                     : Display().BackColor == colours::kBlack && Display().TextColor == colours::kWhite;
    };
    // "ColorSet" alternates the two schemes from any colours: two presses at most reach either.
    int presses = 0;
    for (; presses < 2 && !shown(); ++presses) View.Button2Click();
    if (presses > 0) return;
    View.DrawCurrentAxis();
    View.RequestRedraw(true);
}

}  // namespace ztmca
