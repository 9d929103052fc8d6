#pragma once
// RoiTableWindow: the ROI table beside the main window, one row per ROI that is on, following
// every change; exported as CSV or copied as tab-separated text.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "analysis/peak_analysis.h"
#include "analysis/roi_report.h"
#include "app/energy_calibration.h"
#include "app/form.h"
#include "app/roi_table.h"

namespace ztmca {

struct RoiTableLinks {
    std::function<std::span<const std::int32_t>()> Counts;  // the displayed memory in use
    std::function<double()> LiveSeconds;
    const RoiTable& Rois;
    const EnergyCalibration& Calibration;
    std::function<void(std::string_view)> Status;
    // The fitted peak whose centroid lies in [low, high), or null.
    std::function<const PeakRow*(std::int32_t, std::int32_t)> FitIn;
};

class RoiTableWindow : public Form {
public:
    RoiTableWindow(FormHost& host, RoiTableLinks links);

    std::vector<RoiRow> Rows;
    bool Shown = false;  // opened at least once; it follows changes until closed

    // Measures every ROI that is on (0 to 15) and shows the rows.
    void Refresh();
    void RoiTableExportClick();
    void RoiTableCopyClick();
    void Open();

private:
    RoiTableLinks links_;
};

}  // namespace ztmca
