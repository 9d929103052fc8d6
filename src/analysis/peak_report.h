#pragma once
// The peak table as text: found channel, energy, significance, and the fit's centroid, FWHM and
// area with their standard uncertainties, chi-square per degree of freedom, and the lines within
// the peak's FWHM.
#include <span>
#include <string>
#include <vector>

#include "analysis/marker_lines.h"
#include "analysis/peak_analysis.h"
#include "app/energy_calibration.h"

namespace ztmca {

// Where a peak stands and how wide it is: the fit's values once it converged, else the search's.
double PeakCentroid(const PeakRow& row);
double PeakFwhm(const PeakRow& row);

// keV per unit of the calibration (keV for a unit the program does not know).
double CalibrationKeV(const EnergyCalibration& calibration);

// The marker lines within the peak's FWHM (half of it either side of the centroid); empty
// without a valid calibration.
std::vector<std::string> PeakLineSuggestions(const PeakRow& row, const EnergyCalibration& calibration,
                                std::span<const MarkerLine> lines);

std::vector<std::string> PeakTableColumns(const EnergyCalibration& calibration);
std::vector<std::string> PeakRowCells(const PeakRow& row, const EnergyCalibration& calibration,
                                      std::span<const MarkerLine> lines);
// Header row and one row per peak, the cells joined by separator.
std::string PeakTableText(std::span<const PeakRow> rows, const EnergyCalibration& calibration,
                          std::span<const MarkerLine> lines, char separator);

// One fit's result for the status bar: "Fit: 661.62 ± 0.05 ch (661.7 keV), FWHM ..., area ...".
std::string PeakFitSummary(const PeakRow& row, const EnergyCalibration& calibration);

}  // namespace ztmca
