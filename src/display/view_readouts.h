#pragma once
// Where the title and the read-outs stand on the plot, and how a read-out is formatted: the
// frame measures the title against them and the drawing puts them there.
#include <algorithm>
#include <cstdio>
#include <string_view>

namespace ztmca {

constexpr int kTitleX = 50;
constexpr std::string_view kTitleEllipsis = "...";
constexpr int kPresetReadoutEnd = 175;  // the preset time's read-out ends here

inline std::string_view FormatReadout(char (&buffer)[64], const char* format, double value) {
    const int length = std::snprintf(buffer, sizeof buffer, format, value);
    return {buffer, static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(sizeof buffer) - 1))};
}

}  // namespace ztmca
