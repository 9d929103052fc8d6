#pragma once
// The spectrum snapshot of the displayed spectrum, built from the run's records.
#include <string_view>

#include "app/energy_calibration.h"
#include "app/app_state.h"
#include "app/spectrum_snapshot.h"
#include "app/roi_table.h"

namespace ztmca {

// Fills out in place (it is large): counts in use, the header as a save writes it, the
// calibration, the ROIs with their last sums, names and comments.
void FillSnapshot(SpectrumSnapshot& out, const AppState& state, const EnergyCalibration& calibration,
                  const RoiTable& rois, std::string_view commentBox, std::string_view instrument);

}  // namespace ztmca
