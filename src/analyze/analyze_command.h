#pragma once
// The command-line analysis of spectrum files: calibration and the ROI table.
#include <ostream>
#include <span>
#include <string>

namespace ztmca {

// Runs ztmca-analyze on its arguments (without the program name): 0 when every file was analysed,
// 1 when a file failed (the others are still done), 2 on wrong usage.
int RunAnalyze(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace ztmca
