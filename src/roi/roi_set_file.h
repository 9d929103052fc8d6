#pragma once
// ROI sets as text files (.roi), one ROI a line:
//   ROI <number 0..15> <low> <high> <on|off> <#RRGGBB> <name to the end of the line>
// Blank lines and lines starting with '#' are ignored. A file is taken whole or not at all.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/roi_table.h"
#include "graphics/bitmap.h"

namespace ztmca {

struct RoiSetLine {
    int Number = 0;
    std::int32_t Low = 0;
    std::int32_t High = 0;
    bool On = false;
    Colour Color = 0;  // 0x00BBGGRR
    std::string Name;
};

// Every ROI that has been defined, in number order.
std::string EncodeRoiSet(const RoiTable& rois);

// Checks every line as typing the ROI would (numbers, a window the memory of `channels` channels
// holds) and refuses an ROI named twice. On a bad line: false, with its number (from 1) and why.
bool DecodeRoiSet(std::string_view text, std::int32_t channels, std::vector<RoiSetLine>& out, int& badLine,
                  std::string& why);

}  // namespace ztmca
