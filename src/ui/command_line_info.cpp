#include "ui/command_line_info.h"

#include <string_view>

#include "link/simulated/simulated_transport.h"

namespace ztmca {

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: ztmca [--simulate[=SOURCE]]\n"
                 "       ztmca --help | --version\n"
                 "  --simulate[=SOURCE]  run on the simulated instrument instead of the USB bridge\n"
                 "  --help               print this text and exit\n"
                 "  --version            print the version and exit\n"
                 "sources:");
    for (std::string_view name : SimulatedSourceNames())
        std::fprintf(out, " %.*s", static_cast<int>(name.size()), name.data());
    const std::string_view fallback = SimulatedSourceNames()[0];
    std::fprintf(out, " (default %.*s)\n", static_cast<int>(fallback.size()), fallback.data());
}

void PrintVersion(std::FILE* out) { std::fprintf(out, "ztmca %s\n", ZTMCA_VERSION); }

bool HandleInfoOption(int argc, char* argv[]) {
    if (argc != 2) return false;
    const std::string_view option = argv[1];
    if (option == "--help") {
        PrintUsage(stdout);
        return true;
    }
    if (option == "--version") {
        PrintVersion(stdout);
        return true;
    }
    return false;
}

}  // namespace ztmca
