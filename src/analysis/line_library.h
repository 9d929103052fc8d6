#pragma once
// Lines an operator calibrates with: the gamma lines of common nuclides (compiled in from
// data/gamma_lines.csv) and the K-alpha, K-beta and L-alpha lines of the elements (xraylib).
#include <string>
#include <string_view>
#include <vector>

namespace ztmca {

struct CalibrationLine {
    std::string Label;   // "Cs-137 661.657 keV", "Cu K-alpha 8.041 keV"
    double EnergyKeV = 0.0;
    std::string Source;      // the nuclide or the element symbol
    double Intensity = 0.0;  // gamma lines: emissions per 100 decays (0 where the row gives none)
};

// The gamma lines in file order, then the X-ray lines by element; built once.
const std::vector<CalibrationLine>& CalibrationLines();

// Rows "nuclide,energy_keV,..." after '#' comments and the column names; rows whose energy is
// no positive number are skipped.
std::vector<CalibrationLine> ParseGammaLines(std::string_view csv);

}  // namespace ztmca
