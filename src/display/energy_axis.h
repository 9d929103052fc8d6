#pragma once
// The channel strip labelled in energy: round values in 1-2-5 steps, short ticks so the labels
// fit under them, the calibration's unit after the last label.
#include <cstdint>

#include "app/energy_calibration.h"
#include "graphics/bitmap.h"
#include "graphics/text_renderer.h"

namespace ztmca {

// False, with the strip left blank, when the energy does not rise from startCh to endCh (no
// calibration to label with). Allocates nothing.
bool DrawEnergyTicks(Bitmap& strip, const Bitmap& blank, std::int32_t startCh, std::int32_t endCh,
                     const EnergyCalibration& calibration, TextRenderer& text);

}  // namespace ztmca
