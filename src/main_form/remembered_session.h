#pragma once
// What the window keeps between runs: the set-up records, the memory size, the view, the colour
// scheme, the ROI table and the last calibration applied, as lines of "key value" text. Reading
// takes each line on its own and only when its value checks; any other line leaves the value the
// caller started from, so a damaged or foreign text never brings garbage in.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "app/energy_calibration.h"
#include "app/roi_table.h"
#include "graphics/bitmap.h"

namespace ztmca {

struct RememberedSession {
    PhaSetup Pha;
    McsSetup Mcs;
    // The set-up last confirmed with OK: the one the next open sends.
    SetupKind Confirmed = SetupKind::None;
    std::int32_t MemorySize = 1024;
    std::int32_t LogScale = 1;
    std::int32_t VfsIndex = 1;
    bool LargeLayout = false;
    bool EnergyAxis = false;
    Colour BackColor = colours::kBlack;
    Colour DataColor = colours::kGreen;
    RoiTable Rois;
    EnergyCalibration Calibration;
};

std::string EncodeRememberedSession(const RememberedSession& session);

// Takes every line of text that checks into session; bad lines are skipped. A text larger than
// any this program writes is not looked at.
void DecodeRememberedSession(std::string_view text, RememberedSession& session);

}  // namespace ztmca
