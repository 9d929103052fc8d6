/*
 * Measures one ROI row from the counts and formats ROI tables as text. MeasureRoiRow combines the
 * ROI statistics, the FWHM about the window's highest channel, and the net rate per live second.
 * RoiTableColumns and RoiRowCells add the same energy columns under the same test,
 * calibration.Valid, so cells stay under their headers. AppendTableRow, which the peak table also
 * uses, quotes fields for ',' and cleans them for any other separator.
 */
#include "analysis/roi_report.h"

#include <algorithm>
#include <cstdio>

#include "analysis/fwhm.h"
#include "app/text_convert.h"

namespace ztmca {
namespace {

// Fixed-point text with the given number of decimals, through a local buffer.
std::string Number(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// An empty unit reads as "energy", so headers become e.g. "Low [energy]".
std::string UnitOf(const EnergyCalibration& calibration) {
    const std::string unit = FieldText(calibration.Unit);
    return unit.empty() ? "energy" : unit;
}

// A cell never holds the separator or a line break of the tab-separated text.
std::string Cleaned(std::string cell) {
    // Each such character becomes a space, so the cell keeps its length.
    std::replace_if(cell.begin(), cell.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return cell;
}

}  // namespace

RoiRow MeasureRoiRow(std::span<const std::int32_t> counts, int number, std::string_view name, std::int32_t low,
                     std::int32_t high, double liveSeconds) {
    RoiRow row;
    row.Number = number;
    row.Name.assign(name);
    row.Low = low;
    row.High = high;
    row.Statistics = MeasureRoiStatistics(counts, low, high);
    // The window is low <= ch < high, clipped to the counts: low -5, high 10 and 8 channels give
    // channels 0 to 7.
    const std::int64_t first = std::max<std::int64_t>(low, 0);
    const std::int64_t end = std::min<std::int64_t>(high, static_cast<std::int64_t>(counts.size()));
    if (end > first) {
        const auto window = counts.subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(end - first));
        const auto highest = std::max_element(window.begin(), window.end());
        // The peak is an index inside the window; max_element gives the first of equal highest
        // channels.
        const auto peak = static_cast<std::int32_t>(highest - window.begin());
        FwhmResult fwhm;
        // The half-maximum edges are searched only inside the window, and the crossings come back
        // relative to it: first 100 and LeftCrossing 3.4 give 103.4.
        if (MeasureFwhm(window, peak, 0, static_cast<std::int32_t>(window.size()) - 1, fwhm)) {
            row.HasFwhm = true;
            row.FwhmChannels = fwhm.Width;
            row.FwhmLeft = static_cast<double>(first) + fwhm.LeftCrossing;
            row.FwhmRight = static_cast<double>(first) + fwhm.RightCrossing;
        }
    }
    // Net counts and their uncertainty are divided by the same live seconds; without live time
    // both rate cells stay empty.
    if (liveSeconds > 0.0) {
        row.HasRate = true;
        row.NetRate = static_cast<double>(row.Statistics.Sums.Net) / liveSeconds;
        row.NetRateUncertainty = row.Statistics.NetUncertainty / liveSeconds;
    }
    return row;
}

std::vector<std::string> RoiTableColumns(const EnergyCalibration& calibration) {
    std::vector<std::string> columns{"ROI", "Name", "Low [ch]", "High [ch]"};
    const bool energy = calibration.Valid != 0;
    const std::string unit = " [" + UnitOf(calibration) + "]";
    if (energy) {
        columns.push_back("Low" + unit);
        columns.push_back("High" + unit);
    }
    columns.push_back("Centroid [ch]");
    if (energy) columns.push_back("Centroid" + unit);
    columns.push_back("FWHM [ch]");
    if (energy) columns.push_back("FWHM" + unit);
    for (const char* c : {"Gross [counts]", "Net [counts]", "Net uncertainty [counts]", "Net rate [1/s]",
                          "Net rate uncertainty [1/s]"})
        columns.emplace_back(c);
    return columns;
}

std::vector<std::string> RoiRowCells(const RoiRow& row, const EnergyCalibration& calibration) {
    const bool energy = calibration.Valid != 0;
    // Formats the energy at a channel with three decimals.
    const auto e = [&](double channel) { return Number(EnergyAt(calibration, channel), 3); };
    std::vector<std::string> cells{std::to_string(row.Number), row.Name, std::to_string(row.Low),
                                   std::to_string(row.High)};
    if (energy) {
        cells.push_back(e(row.Low));
        cells.push_back(e(row.High));
    }
    const RoiStatistics& s = row.Statistics;
    cells.push_back(s.HasCentroid ? Number(s.Centroid, 2) : "");
    if (energy) cells.push_back(s.HasCentroid ? e(s.Centroid) : "");
    cells.push_back(row.HasFwhm ? Number(row.FwhmChannels, 2) : "");
    if (energy)
        cells.push_back(row.HasFwhm ? Number(EnergyAt(calibration, row.FwhmRight) - EnergyAt(calibration, row.FwhmLeft), 3)
                                    : "");
    // Gross counts get no decimals; net values get one.
    cells.push_back(Number(s.Sums.Gross, 0));
    cells.push_back(Number(s.Sums.Net, 1));
    cells.push_back(Number(s.NetUncertainty, 1));
    cells.push_back(row.HasRate ? Number(row.NetRate, 4) : "");
    cells.push_back(row.HasRate ? Number(row.NetRateUncertainty, 4) : "");
    return cells;
}

void AppendTableRow(std::string& text, const std::vector<std::string>& cells, char separator) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) text += separator;
        // ',' gives CSV fields through CsvField; any other separator gets cells with tabs and line
        // breaks replaced.
        text += separator == ',' ? CsvField(cells[i]) : Cleaned(cells[i]);
    }
    text += '\n';
}

std::string RoiTableText(std::span<const RoiRow> rows, const EnergyCalibration& calibration, char separator) {
    std::string text;
    AppendTableRow(text, RoiTableColumns(calibration), separator);
    for (const RoiRow& row : rows) AppendTableRow(text, RoiRowCells(row, calibration), separator);
    return text;
}

}  // namespace ztmca
