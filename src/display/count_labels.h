#pragma once
// Numbers at the divisions of the linear count axis, written inside the plot at its left edge.
#include <cstdint>
#include <span>
#include <string_view>

#include "graphics/bitmap.h"
#include "graphics/text_renderer.h"

namespace ztmca {

// A count as the axis writes it: 800, 5000, 15K, 2.5M.
std::string_view CountLabel(char (&buffer)[32], std::int64_t count);

// Labels the four inner division lines of a linear scale from offset to offset + fullScale.
void DrawCountLabels(Bitmap& plot, TextRenderer& text, std::int64_t offset, std::int64_t fullScale, Colour colour);

// counts x factor, rounded to whole counts and kept within 32 bits, into out (at least as long).
void ScaleCounts(std::span<const std::int32_t> counts, double factor, std::span<std::int32_t> out);

}  // namespace ztmca
