/*
 * Runs the energy calibration window and keeps its table and result line in step with a fresh fit
 * of Points. Adding or removing a point, changing the model or changing the unit all go through
 * Refit: it fits the points with FitCalibration, rewrites the table headers and rows, and shows
 * either the formula or the outcome's text. A point pairs the cursor peak from the links with a
 * typed energy, or with a library line energy converted into the unit in the edit. Apply refits
 * once more and hands a calibration to the links only when the fit is Done.
 */
#include "main_form/calibration_dialog.h"

#include <cmath>
#include <cstdio>

#include "analysis/line_library.h"
#include "app/text_convert.h"

namespace ztmca {
namespace {

// Shown in the result line and also sent to the status link when the energy edit cannot be used.
constexpr char kNoEnergy[] = "Error ! Calibration Energy";

// A value that rounds to zero shows as 0, not as "-0.0000".
std::string Number(double value, int decimals) {
    // With 4 decimals the threshold is 0.00005, so -0.00003 becomes 0.0 and prints as "0.0000".
    if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0.0;
    return Format("%.*f", decimals, value);
}

// The line list gives keV; an energy unit the list knows converts, any other takes keV as typed.
double InUnit(double keV, std::string_view unit) {
    // For example, a 5.9 keV line fills the edit as 5900 under "eV" and as 0.0059 under "MeV". The
    // comparison is case-sensitive, so "ev" falls through and keeps keV.
    if (unit == "eV") return keV * 1000.0;
    if (unit == "MeV") return keV / 1000.0;
    return keV;
}

}  // namespace

CalibrationDialog::CalibrationDialog(FormHost& host, CalibrationDialogLinks links)
    : Form(host, "CalibrationDialog", "TCalibrationDialog", "Energy Calibration", 440, 330), links_(std::move(links)) {
    using K = ControlKind;
    Control& table = Add(K::Grid, "CalibPoints", "", "", 8, 8, 424, 150);
    table.Items = {"Channel", "Energy", "Residual", "Residual [ch]"};
    Add(K::Label, "CalibEnergyLabel", "", "Energy", 8, 170, 44, 13);
    Add(K::Edit, "CalibEnergy", "", "", 56, 166, 90, 21);
    Control& lines = Add(K::ComboBox, "CalibLine", "", "", 154, 166, 190, 21);
    // Item 0 is an empty entry, so selecting it picks no line; CalibLineChange subtracts one to
    // index the library.
    lines.Items.push_back("");
    for (const CalibrationLine& line : CalibrationLines()) lines.Items.push_back(line.Label);
    lines.ItemIndex = 0;
    Add(K::Button, "CalibAddCursor", "", "Add cursor peak", 8, 196, 120, 25);
    Add(K::Button, "CalibRemove", "", "Remove", 136, 196, 80, 25);
    Add(K::Label, "CalibUnitLabel", "", "Unit:", 230, 201, 30, 13);
    Add(K::Edit, "CalibUnit", "", "keV", 262, 197, 60, 21);
    Control& model = Add(K::ComboBox, "CalibModel", "", "", 330, 197, 102, 21);
    model.Items = {"Linear", "Quadratic"};
    model.ItemIndex = 0;
    Add(K::Label, "CalibResult", "", "", 8, 232, 424, 52);
    Add(K::Button, "CalibApply", "", "Apply", 272, 296, 75, 25).Default = true;
    Add(K::Button, "CalibCancel", "", "Cancel", 357, 296, 75, 25);

    On("CalibAddCursor", Event::Click, [this] { CalibAddCursorClick(); });
    On("CalibRemove", Event::Click, [this] { CalibRemoveClick(); });
    On("CalibLine", Event::Change, [this] { CalibLineChange(); });
    On("CalibModel", Event::Change, [this] { CalibModelChange(); });
    On("CalibUnit", Event::Change, [this] { CalibUnitChange(); });
    On("CalibPoints", Event::Change, [] {});  // selects the row "Remove" takes
    On("CalibApply", Event::Click, [this] { CalibApplyClick(); });
    On("CalibCancel", Event::Click, [this] { CalibCancelClick(); });
    CalibrationFit fit;
    // The first fit runs on an empty point list, so the table gets its unit headers and the result
    // line gets that outcome's text.
    Refit(fit);
}

void CalibrationDialog::Open() { Result = ModalResult::None; }

CalibrationModel CalibrationDialog::Model() const {
    // Every index other than 1, including -1 for no selection, gives the linear model.
    return (*this)["CalibModel"].ItemIndex == 1 ? CalibrationModel::Quadratic : CalibrationModel::Linear;
}

FitOutcome CalibrationDialog::Refit(CalibrationFit& fit) {
    const FitOutcome outcome = FitCalibration(Points, Model(), links_.MemoryChannels(), fit);
    const std::string unit = (*this)["CalibUnit"].Text;
    Control& table = (*this)["CalibPoints"];
    // The unit is read from the edit on each refit, so the headers follow whatever is typed.
    table.Items = {"Channel", "Energy [" + unit + "]", "Residual [" + unit + "]", "Residual [ch]"};
    table.Cells.clear();
    for (std::size_t i = 0; i < Points.size(); ++i) {
        const bool done = outcome == FitOutcome::Done;
        // Channels are shown with 2 decimals, energies and residuals in the unit with 4, and
        // residuals in channels with 3. The residual cells stay blank unless the fit is Done.
        table.Cells.push_back({Number(Points[i].Channel, 2), Number(Points[i].Energy, 4),
                               done ? Number(fit.Residual[i], 4) : "", done ? Number(fit.ResidualChannels[i], 3) : ""});
    }
    // When rows shrink, a selection past the last row is cleared so Remove cannot act on a row
    // that no longer exists.
    if (table.ItemIndex >= static_cast<int>(Points.size())) table.ItemIndex = -1;
    if (outcome != FitOutcome::Done) {
        SetText("CalibResult", FitOutcomeText(outcome));
        return outcome;
    }
    const Coefficients& m = fit.Model;
    // All three coefficients are printed with %.6g whichever model is chosen, and the unit follows
    // the formula, the RMS residual and the largest residual.
    SetText("CalibResult", Format("E = %.6g + %.6g x + %.6g x^2 %s\nRMS residual %.4g %s, largest %.4g %s", m.C0, m.C1,
                                  m.C2, unit.c_str(), fit.RmsResidual, unit.c_str(), fit.LargestResidual, unit.c_str()));
    return outcome;
}

void CalibrationDialog::CalibAddCursorClick() {
    double energy = 0.0;
    // Text that does not parse, and infinite or NaN values, are rejected before any point is
    // added.
    if (!TryStrToFloat((*this)["CalibEnergy"].Text, energy) || !std::isfinite(energy)) {
        SetText("CalibResult", kNoEnergy);
        links_.Status(kNoEnergy);
        return;
    }
    // At the cap the point is refused and no refit runs, so the table keeps its rows.
    if (Points.size() >= static_cast<std::size_t>(kMaxCalibrationPoints)) {
        SetText("CalibResult", FitOutcomeText(FitOutcome::TooManyPoints));
        return;
    }
    Points.push_back({links_.CursorPeak(), energy, 0.0});
    CalibrationFit fit;
    Refit(fit);
}

void CalibrationDialog::CalibRemoveClick() {
    if (Points.empty()) return;
    const int row = (*this)["CalibPoints"].ItemIndex;
    // Without a selected row the point added last goes.
    const std::size_t index = row >= 0 && row < static_cast<int>(Points.size()) ? static_cast<std::size_t>(row)
                                                                                : Points.size() - 1;
    Points.erase(Points.begin() + static_cast<std::ptrdiff_t>(index));
    (*this)["CalibPoints"].ItemIndex = -1;
    CalibrationFit fit;
    Refit(fit);
}

void CalibrationDialog::CalibLineChange() {
    const Control& list = (*this)["CalibLine"];
    const int index = list.ItemIndex - 1;  // item 0 is the empty line
    const auto& lines = CalibrationLines();
    // The empty entry gives -1 and leaves the energy edit untouched.
    if (index < 0 || index >= static_cast<int>(lines.size())) return;
    const double energy = InUnit(lines[static_cast<std::size_t>(index)].EnergyKeV, (*this)["CalibUnit"].Text);
    // This only fills the edit; the point is added later by "Add cursor peak".
    SetText("CalibEnergy", Format("%.6g", energy));
}

void CalibrationDialog::CalibModelChange() {
    CalibrationFit fit;
    Refit(fit);
}

void CalibrationDialog::CalibUnitChange() {
    // Only the labels change; energies already in Points are not converted to the new unit.
    CalibrationFit fit;
    Refit(fit);
}

void CalibrationDialog::CalibApplyClick() {
    CalibrationFit fit;
    // On failure the reason goes to the status link and Result stays unset, so the window remains
    // open.
    const FitOutcome outcome = Refit(fit);
    if (outcome != FitOutcome::Done) {
        links_.Status(FitOutcomeText(outcome));
        return;
    }
    EnergyCalibration calibration;
    SetFittedCalibration(calibration, fit.Model, links_.MemoryChannels(), (*this)["CalibUnit"].Text);
    links_.Apply(calibration);
    Result = ModalResult::Ok;
}

void CalibrationDialog::CalibCancelClick() { Result = ModalResult::Cancel; }

}  // namespace ztmca
