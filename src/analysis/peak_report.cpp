/*
 * Formats the peak rows as table cells, tab- or comma-separated text and a one-line fit summary.
 * Every position and width comes from the fit once a row converged, else from the search. Energies
 * and line names need a valid calibration. PeakTableColumns and PeakRowCells each give eight
 * entries in the same order, and AppendTableRow from the ROI report joins them.
 */
#include "analysis/peak_report.h"

#include <cmath>

#include "analysis/roi_report.h"
#include "app/spectrum_header.h"
#include "app/text_convert.h"
#include "formats/export_facts.h"

namespace ztmca {
namespace {

// Being fitted is not enough: a fit that did not converge falls back to the search's values.
bool Converged(const PeakRow& row) { return row.Fitted && row.Status == FitStatus::Converged; }

std::string WithUncertainty(double value, double uncertainty, int decimals) {
    return Format("%.*f \u00b1 %.*f", decimals, value, decimals, uncertainty);
}

std::string UnitOf(const EnergyCalibration& calibration) { return FieldText(calibration.Unit); }

}  // namespace

double PeakCentroid(const PeakRow& row) { return Converged(row) ? row.Fit.Centroid : row.Found.Centroid; }
double PeakFwhm(const PeakRow& row) { return Converged(row) ? row.Fit.Fwhm : row.Found.Fwhm; }

// An unknown unit gives a factor of 0, which is read as 1 so energies count as keV.
double CalibrationKeV(const EnergyCalibration& calibration) {
    const double factor = KeVPerUnit(UnitOf(calibration));
    return factor > 0.0 ? factor : 1.0;
}

// The window is the calibrated energy half an FWHM either side of the centroid, in keV. Example
// with 1 keV per channel and offset 0: centroid 662 and FWHM 10 give 657 to 667, so lines within 5
// keV of 662 are named. fabs keeps the tolerance positive when energy falls with channel.
std::vector<std::string> PeakLineSuggestions(const PeakRow& row, const EnergyCalibration& calibration,
                                std::span<const MarkerLine> lines) {
    if (calibration.Valid == 0 || lines.empty()) return {};
    const double keV = CalibrationKeV(calibration);
    const double c = PeakCentroid(row), half = PeakFwhm(row) / 2.0;
    const double low = EnergyAt(calibration, c - half) * keV, high = EnergyAt(calibration, c + half) * keV;
    return SuggestLines(lines, EnergyAt(calibration, c) * keV, std::fabs(high - low) / 2.0);
}

std::vector<std::string> PeakTableColumns(const EnergyCalibration& calibration) {
    const std::string unit = calibration.Valid != 0 ? UnitOf(calibration) : "";
    return {"Channel",
            calibration.Valid != 0 ? "Energy [" + unit + "]" : "Energy",
            "Significance [sd]",
            "Centroid [ch]",
            "FWHM [ch]",
            "Area [counts]",
            "chi2/dof",
            "Lines"};
}

std::vector<std::string> PeakRowCells(const PeakRow& row, const EnergyCalibration& calibration,
                                      std::span<const MarkerLine> lines) {
    std::vector<std::string> cells;
    cells.push_back(std::to_string(row.Found.Channel));
    cells.push_back(calibration.Valid != 0 ? Format("%.3f", EnergyAt(calibration, PeakCentroid(row))) : "");
    // Significance exists only for rows the search produced.
    cells.push_back(row.Searched ? Format("%.1f", row.Found.Significance) : "");
    if (Converged(row)) {
        const FittedPeak& f = row.Fit;
        cells.push_back(WithUncertainty(f.Centroid, f.CentroidUncertainty, 2));
        cells.push_back(WithUncertainty(f.Fwhm, f.FwhmUncertainty, 2));
        cells.push_back(WithUncertainty(f.Area, f.AreaUncertainty, 0));
        cells.push_back(Format("%.2f", row.ChiSquarePerDof));
    } else {
        // A fitted row that did not converge shows its status under Centroid, and three blanks
        // keep the later columns aligned.
        cells.push_back(row.Fitted ? std::string(FitStatusText(row.Status)) : "");
        cells.insert(cells.end(), 3, "");
    }
    std::string names;
    // The names are joined with ", "; with no suggestions the cell stays empty.
    for (const std::string& name : PeakLineSuggestions(row, calibration, lines)) names += (names.empty() ? "" : ", ") + name;
    cells.push_back(names);
    return cells;
}

std::string PeakTableText(std::span<const PeakRow> rows, const EnergyCalibration& calibration,
                          std::span<const MarkerLine> lines, char separator) {
    std::string text;
    AppendTableRow(text, PeakTableColumns(calibration), separator);
    for (const PeakRow& row : rows) AppendTableRow(text, PeakRowCells(row, calibration, lines), separator);
    return text;
}

std::string PeakFitSummary(const PeakRow& row, const EnergyCalibration& calibration) {
    // When the row has not converged, only the status text is given, with no numbers.
    if (!Converged(row)) return "Fit did not converge: " + std::string(FitStatusText(row.Status));
    const FittedPeak& f = row.Fit;
    std::string energy;
    // The energy in parentheses appears only with a valid calibration.
    if (calibration.Valid != 0)
        energy = Format(" (%.3f %s)", EnergyAt(calibration, f.Centroid), UnitOf(calibration).c_str());
    return Format("Fit: centroid %.2f \u00b1 %.2f ch%s, FWHM %.2f \u00b1 %.2f ch, area %.0f \u00b1 %.0f, chi2/dof %.2f",
                  f.Centroid, f.CentroidUncertainty, energy.c_str(), f.Fwhm, f.FwhmUncertainty, f.Area,
                  f.AreaUncertainty, row.ChiSquarePerDof);
}

}  // namespace ztmca
