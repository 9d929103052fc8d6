/*
 * Restores a full ROI colour from its stored low 16 bits by matching against the standard colour
 * table.
 */
#include "app/header_colour.h"

#include "app/standard_colours.h"

namespace ztmca {

std::int32_t RoiColourFromHeader(std::int16_t stored) {
    if (stored == 0) return static_cast<std::int32_t>(colours::kBlue);
    for (const NamedColour& c : kStandardColours)
        if (static_cast<std::int16_t>(c.Value & 0xFFFFu) == stored) return static_cast<std::int32_t>(c.Value);
    return stored;
}

}  // namespace ztmca
