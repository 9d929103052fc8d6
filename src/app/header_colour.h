#pragma once
// The colour of an ROI as a spectrum header brings it back.
#include <cstdint>

namespace ztmca {

// The header keeps only the low 16 bits of a colour. A value that is the image of one of the
// standard colours becomes the first standard colour with that image; black, the image of the
// default blue, becomes blue. Other values are widened with their sign, as they always were.
std::int32_t RoiColourFromHeader(std::int16_t stored);

}  // namespace ztmca
