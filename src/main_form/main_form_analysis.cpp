// The "&Analysis" menu: the calibration dialog, the energy axis and the ROI table window.
#include "main_form/main_form.h"

#include "analysis/peak_snap.h"
#include "app/main_controls.h"
#include "app/text_convert.h"

namespace ztmca {

// Bundles four callbacks that the calibration dialog calls back into this window: the channel to
// offer for a new point, the number of channels in use, applying a finished calibration, and
// writing a status text.
CalibrationDialogLinks MainForm::CalibrationLinks() {
    return {
        [this] {
            // As "L_Ch." writes it into its edit box and "Exec Calib" reads it back.
            const float peak = Analysis.SnappedPeak;
            // The whole cursor channel is the default, so a point can be taken at the cursor
            // without any snapping.
            float channel = static_cast<float>(View.Display.CursorCh);
            // The fractional snapped position replaces it only when ChannelOf maps the snapped
            // peak onto the cursor's own channel; the "%8.2f" round trip keeps two decimals, so
            // 512.347 becomes 512.35.
            if (ChannelOf(peak) == View.Display.CursorCh) TryStrToSingle(Format("%8.2f", static_cast<double>(peak)), channel);
            return static_cast<double>(channel);
        },
        [this] { return ChannelsInUse(session_.State().Memory.MemorySize); },
        [this](const EnergyCalibration& calibration) { ApplyCalibration(calibration); },
        [this](std::string_view text) { SetText(ctl::Edit1, text); },
    };
}

// Gives the ROI table the counts, a live time, the session's ROIs and calibration, a status writer
// and a lookup for a fitted peak inside a ROI.
RoiTableLinks MainForm::RoiTableLinksOf() {
    return {
        [this] {
            // The span covers only ChannelsInUse(MemorySize) channels of MainCounts, not the whole
            // buffer.
            const SpectrumMemory& m = session_.State().Memory;
            return std::span<const std::int32_t>(m.MainCounts.data(),
                                                 static_cast<std::size_t>(ChannelsInUse(m.MemorySize)));
        },
        [this] { return session_.State().Acq.LiveTime / 10.0; },
        session_.Rois(),
        session_.Calibration(),
        [this](std::string_view text) { SetText(ctl::Edit1, text); },
        [this](std::int32_t low, std::int32_t high) -> const PeakRow* {
            // Returns the first row that is fitted and converged with its centroid in [low, high);
            // a centroid exactly at high belongs to the next range, so a peak never counts for two
            // adjacent ROIs.
            for (const PeakRow& row : Peaks.Peaks().Rows())
                if (row.Fitted && row.Status == FitStatus::Converged && row.Fit.Centroid >= low && row.Fit.Centroid < high)
                    return &row;
            // Null means no qualifying peak, and the ROI table must handle it; a returned pointer
            // points into the peak list's own rows.
            return nullptr;
        },
    };
}

void MainForm::BindAnalysisHandlers() {
    On(ctl::Calibration1, Event::Click, [this] { Calibration1Click(); });
    On(ctl::EnergyAxis1, Event::Click, [this] { EnergyAxis1Click(); });
    On(ctl::RoiTable1, Event::Click, [this] { RoiTable1Click(); });
}

void MainForm::Calibration1Click() {
    // Open comes before ShowModeless, so the dialog is prepared before it appears beside the main
    // window.
    CalibDialog.Open();
    Host().ShowModeless(CalibDialog);
}

void MainForm::EnergyAxis1Click() {
    // Copies the menu item's check mark into the display state that the axis drawing reads.
    View.Display.EnergyAxisOn = (*this)[ctl::EnergyAxis1].Checked;
    View.DrawChannelAxis();
    View.RequestRedraw(false);
}

void MainForm::RoiTable1Click() {
    RoiWindow.Open();
    // Refreshing before showing makes the table reflect the present counts rather than the last
    // time it was open.
    RoiWindow.Refresh();
    Host().ShowModeless(RoiWindow);
}

void MainForm::ApplyCalibration(const EnergyCalibration& calibration) {
    // Stored first, so FollowAnalysis below compares the new coefficients and redraws the axis and
    // open tables.
    session_.Calibration() = calibration;
    FollowAnalysis();
    View.RequestRedraw(false);
    // The calibration dialog applies it from its own window, outside the main window's events.
    Remembering.Save();
}

// Redraws the energy axis only when validity or any coefficient differs from the cached copy and
// the energy axis is on, then refreshes whichever ROI and peak windows are open.
void MainForm::FollowAnalysis() {
    const EnergyCalibration& c = session_.Calibration();
    const Coefficients now = CalibrationCoefficients(c);
    const bool calibrated = c.Valid != 0;
    if (calibrated != axisCalibrated_ || now.C0 != axisCalibration_.C0 || now.C1 != axisCalibration_.C1 ||
        now.C2 != axisCalibration_.C2) {
        // The cache is updated even with the energy axis off, so the next call compares against
        // the newest calibration.
        axisCalibrated_ = calibrated;
        axisCalibration_ = now;
        if (View.Display.EnergyAxisOn) {
            View.DrawChannelAxis();
            View.RequestRedraw(false);
        }
    }
    // A window counts as open only while it is shown and has no modal result yet.
    const bool roiOpen = RoiWindow.Result == ModalResult::None && RoiWindow.Shown;
    const bool peaksOpen = PeakWindow.Result == ModalResult::None && PeakWindow.Shown;
    if (roiOpen) RoiWindow.Refresh();
    if (peaksOpen) PeakWindow.Refresh();
    // One SyncModeless call serves both windows.
    if (roiOpen || peaksOpen) Host().SyncModeless();
}

void MainForm::FillRoiTablePage(ReportInput& input) {
    const EnergyCalibration& c = session_.Calibration();
    const std::string unit = FieldText(c.Unit);
    if (c.Valid == 0) {
        input.SecondPageLines.push_back("Calibration: none");
    } else {
        // The fit is called quadratic whenever C2 is nonzero, otherwise linear.
        const Coefficients m = CalibrationCoefficients(c);
        input.SecondPageLines.push_back(Format("Calibration: %s, E = %.8g + %.8g x + %.8g x^2 [%s]",
                                               m.C2 != 0.0 ? "quadratic" : "linear", m.C0, m.C1, m.C2, unit.c_str()));
        // The dialog's points, with their residuals under the calibration in use.
        for (const CalibrationPoint& p : CalibDialog.Points) {
            const double residual = p.Energy - EnergyAt(c, p.Channel);
            // The slope dE/dx turns an energy residual into channels: with C1 = 0.01 keV per
            // channel, C2 = 0 and a residual of 0.02 keV, the line shows 2.000 ch; a zero slope
            // prints 0.
            const double slope = m.C1 + 2.0 * m.C2 * p.Channel;
            input.SecondPageLines.push_back(Format("  point %.2f ch  %.4f %s  residual %.4f %s  %.3f ch", p.Channel,
                                                   p.Energy, unit.c_str(), residual, unit.c_str(),
                                                   slope != 0.0 ? residual / slope : 0.0));
        }
    }
    // Rows are refreshed so the printed table matches the current counts and calibration.
    RoiWindow.Refresh();
    // The header row goes first, then one row per ROI in the window's order.
    input.SecondPageTable.push_back(RoiTableColumns(c));
    for (const RoiRow& row : RoiWindow.Rows) input.SecondPageTable.push_back(RoiRowCells(row, c));
}

}  // namespace ztmca
