#pragma once
// What ztmca-analyze finds in one file. Each section is filled and written on its own, so further
// sections (peaks) join beside calibration and ROIs without changing them.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/calibration_fit.h"
#include "analysis/marker_lines.h"
#include "analysis/peak_analysis.h"
#include "analysis/roi_report.h"
#include "app/energy_calibration.h"

namespace ztmca {

enum class CalibrationSource { None, File, Fit };

struct CalibrationSection {
    CalibrationSource Source = CalibrationSource::None;
    EnergyCalibration Calibration;
    CalibrationModel Model = CalibrationModel::Linear;
    std::vector<CalibrationPoint> Points;  // the fit's points; empty for a file's calibration
    CalibrationFit Fit;
};

struct AnalyzedFile {
    std::string File;
    std::string Format;
    std::int32_t Channels = 0;
    double LiveSeconds = 0.0;
    double RealSeconds = 0.0;
    CalibrationSection Calibration;
    std::vector<RoiRow> Rois;
    // --peaks: the peak table, with the lines of --lines to name them.
    bool PeaksAsked = false;
    std::vector<PeakRow> Peaks;
    std::vector<MarkerLine> Lines;
};

}  // namespace ztmca
