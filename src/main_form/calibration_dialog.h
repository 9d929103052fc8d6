#pragma once
// CalibrationDialog: the multi-point energy calibration, open beside the main window so the
// operator moves the cursor and snaps peaks while adding points.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/calibration_fit.h"
#include "app/energy_calibration.h"
#include "app/form.h"

namespace ztmca {

struct CalibrationDialogLinks {
    // The channel "L_Ch." would take: the snapped centroid while the cursor stands on it, else the
    // cursor channel.
    std::function<double()> CursorPeak;
    std::function<std::int32_t()> MemoryChannels;
    // Sets the run's calibration (the main window shows it at once).
    std::function<void(const EnergyCalibration&)> Apply;
    std::function<void(std::string_view)> Status;
};

class CalibrationDialog : public Form {
public:
    CalibrationDialog(FormHost& host, CalibrationDialogLinks links);

    std::vector<CalibrationPoint> Points;

    void CalibAddCursorClick();
    void CalibRemoveClick();
    void CalibLineChange();
    void CalibModelChange();
    void CalibUnitChange();
    void CalibApplyClick();
    void CalibCancelClick();
    // Before each showing: a fresh run of the window keeps its points.
    void Open();

private:
    CalibrationModel Model() const;
    // The fit of the points as they stand, into the table's residuals and the result line.
    FitOutcome Refit(CalibrationFit& fit);

    CalibrationDialogLinks links_;
};

}  // namespace ztmca
