#pragma once
// What "ztmca --help" and "ztmca --version" print; both work without a display.
#include <cstdio>

namespace ztmca {

void PrintUsage(std::FILE* out);
void PrintVersion(std::FILE* out);

// Handles "--help" or "--version" given as the only argument: prints and returns true, so that
// main() returns before any window object exists.
bool HandleInfoOption(int argc, char* argv[]);

}  // namespace ztmca
