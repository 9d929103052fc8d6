/*
 * Builds the calibration line list once: the compiled-in gamma table is parsed row by row into
 * labelled lines, then the K-alpha, K-beta and L-alpha X-ray lines of each marker element are
 * appended after them. Every label puts the energy to three decimals after the name, so 661.657
 * keV reads as " 661.657 keV".
 */
#include "analysis/line_library.h"

#include <cmath>
#include <cstdio>

#include "analysis/gamma_lines_data.h"
#include "analysis/marker_lines.h"
#include "app/text_convert.h"

namespace ztmca {
namespace {

std::string Label(std::string_view name, double keV) {
    char number[32];
    std::snprintf(number, sizeof number, " %.3f keV", keV);
    return std::string(name) + number;
}

// Splits off the text before the next comma and moves row past it; once no comma is left, row
// becomes empty, so later calls return empty fields instead of reading past the row.
std::string_view NextField(std::string_view& row) {
    const std::size_t comma = row.find(',');
    const std::string_view field = row.substr(0, comma);
    row = comma == std::string_view::npos ? std::string_view{} : row.substr(comma + 1);
    return field;
}

// The lines operators calibrate with: K-alpha, K-beta and L-alpha of each element.
void AddXRayLines(std::vector<CalibrationLine>& lines) {
    for (std::size_t i = 0; i < MarkerElements().size(); ++i)
        for (const MarkerLine& line : XRayLinesOf(kFirstMarkerElement + static_cast<int>(i)))
            if (line.Tag.ends_with("Ka") || line.Tag.ends_with("Kb") || line.Tag.ends_with("La"))
                lines.push_back({Label(line.Name, line.EnergyKeV), line.EnergyKeV, line.Source, 0.0});
}

}  // namespace

std::vector<CalibrationLine> ParseGammaLines(std::string_view csv) {
    std::vector<CalibrationLine> lines;
    bool header = true;
    while (!csv.empty()) {
        const std::size_t end = csv.find('\n');
        std::string_view row = csv.substr(0, end);
        csv = end == std::string_view::npos ? std::string_view{} : csv.substr(end + 1);
        // Drops a trailing carriage return so rows ending in CR LF parse like rows ending in LF.
        if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
        if (row.empty() || row.front() == '#') continue;
        // The first row that is neither blank nor a comment holds the column names and is skipped
        // whatever it contains.
        if (header) {
            header = false;
            continue;
        }
        const std::string_view nuclide = NextField(row);
        double keV = 0.0;
        // The negated test also rejects NaN; a row without a nuclide or a usable energy is dropped
        // entirely.
        if (nuclide.empty() || !TryStrToFloat(NextField(row), keV) || !(keV > 0.0) || !std::isfinite(keV)) continue;
        double percent = 0.0;
        // A missing, negative or non-finite intensity becomes 0, which MarkerNuclides and
        // MarkerLinesOf treat as a line to leave out.
        if (!TryStrToFloat(NextField(row), percent) || !std::isfinite(percent) || percent < 0.0) percent = 0.0;
        lines.push_back({Label(nuclide, keV), keV, std::string(nuclide), percent});
    }
    return lines;
}

const std::vector<CalibrationLine>& CalibrationLines() {
    // Function-local static: built on the first call and returned to every later call.
    static const std::vector<CalibrationLine> lines = [] {
        std::vector<CalibrationLine> all = ParseGammaLines(kGammaLinesCsv);
        AddXRayLines(all);
        return all;
    }();
    return lines;
}

}  // namespace ztmca
