#pragma once
// One row of the ROI table: window, centroid, FWHM, gross, net and net rate with their
// uncertainties, in channels and, with a calibration, in energy.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/energy_calibration.h"
#include "roi/roi_statistics.h"

namespace ztmca {

struct RoiRow {
    int Number = 0;
    std::string Name;
    std::int32_t Low = 0;
    std::int32_t High = 0;
    RoiStatistics Statistics;
    bool HasFwhm = false;
    double FwhmChannels = 0.0;
    double FwhmLeft = 0.0;   // half-maximum crossings, channels
    double FwhmRight = 0.0;
    bool HasRate = false;    // false without live time
    double NetRate = 0.0;    // counts per live second
    double NetRateUncertainty = 0.0;
};

// liveSeconds <= 0 gives no rate. The FWHM is the interpolation of "FWHM Calic." about the
// window's highest channel, its edges searched inside the window.
RoiRow MeasureRoiRow(std::span<const std::int32_t> counts, int number, std::string_view name, std::int32_t low,
                     std::int32_t high, double liveSeconds);

// The table as text: a header row naming each quantity with its unit, then one row per ROI.
// Energies appear when the calibration is valid. separator ',' gives CSV (fields quoted where
// needed), '\t' the clipboard's tab-separated text.
std::vector<std::string> RoiTableColumns(const EnergyCalibration& calibration);
std::vector<std::string> RoiRowCells(const RoiRow& row, const EnergyCalibration& calibration);
// One row of such a table: CSV fields for ',', cells cleaned of tabs and line breaks otherwise.
void AppendTableRow(std::string& text, const std::vector<std::string>& cells, char separator);
std::string RoiTableText(std::span<const RoiRow> rows, const EnergyCalibration& calibration, char separator);

}  // namespace ztmca
