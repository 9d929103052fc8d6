// ztmca-analyze: calibration and ROI table of spectrum files, without a window.
#include <iostream>
#include <string>
#include <vector>

#include "analyze/analyze_command.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return ztmca::RunAnalyze(args, std::cout, std::cerr);
}
