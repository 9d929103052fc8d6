#pragma once
// The command line: what "ztmca --help" and "ztmca --version" print (both work without a
// display) and the options of a window run.
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ftdi/ftdi_calls.h"
#include "link/usb_id.h"

namespace ztmca {

void PrintUsage(std::FILE* out);
void PrintVersion(std::FILE* out);

// Handles "--help" or "--version" given as the only argument: prints and returns true, so that
// main() returns before any window object exists.
bool HandleInfoOption(int argc, char* argv[]);

struct RunOptions {
    std::optional<std::string> SimulatedSource;  // --simulate[=SOURCE]
    std::vector<UsbId> ExtraUsbIds;              // every --usb-id VID:PID
};

// The arguments after the program's name; false with the reason in error for anything unknown
// or malformed.
bool ParseRunOptions(std::span<const std::string> arguments, RunOptions& options, std::string& error);

}  // namespace ztmca
