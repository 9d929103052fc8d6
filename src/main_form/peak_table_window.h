#pragma once
// PeakTableWindow: the found peaks and their fits beside the main window, following every
// search, fit, calibration and choice of lines; copied as tab-separated text.
#include <functional>
#include <span>

#include "analysis/marker_lines.h"
#include "analysis/peak_analysis.h"
#include "app/energy_calibration.h"
#include "app/form.h"

namespace ztmca {

struct PeakTableLinks {
    const PeakAnalysis& Peaks;
    const EnergyCalibration& Calibration;
    const std::vector<MarkerLine>& Lines;
};

class PeakTableWindow : public Form {
public:
    PeakTableWindow(FormHost& host, PeakTableLinks links);

    bool Shown = false;  // opened at least once; it follows changes until closed

    void Refresh();
    void Open();
    void PeakTableCopyClick();

private:
    PeakTableLinks links_;
};

}  // namespace ztmca
