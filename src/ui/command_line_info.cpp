/*
 * Reads the command line. HandleInfoOption answers a lone --help or --version by printing to
 * stdout, and ParseRunOptions turns the remaining arguments into RunOptions, stopping at the first
 * bad one with a message in error. The usage text lists the simulated sources by name and marks
 * the first as the default, which is the same source a bare --simulate selects.
 */
#include "ui/command_line_info.h"

#include "link/simulated/simulated_transport.h"

namespace ztmca {

namespace {

constexpr std::string_view kSimulate = "--simulate";
constexpr std::string_view kUsbId = "--usb-id";

}  // namespace

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: ztmca [--simulate[=SOURCE]] [--usb-id VID:PID]...\n"
                 "       ztmca --help | --version\n"
                 "  --simulate[=SOURCE]  run on the simulated instrument instead of the USB bridge\n"
                 "  --usb-id VID:PID     also look for a USB bridge with these hexadecimal ids\n"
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
    // Only an argv of exactly two elements qualifies: "ztmca --help --simulate" returns false
    // here, and ParseRunOptions then reports --help as an unknown option.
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

bool ParseRunOptions(std::span<const std::string> arguments, RunOptions& options, std::string& error) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Both the bare form and --simulate=SOURCE match, while --simulated falls through to
        // unknown option. A later --simulate overwrites an earlier one.
        if (argument == kSimulate || argument.starts_with(std::string(kSimulate) + "=")) {
            const std::string_view source =
                argument == kSimulate ? SimulatedSourceNames()[0] : argument.substr(kSimulate.size() + 1);
            if (!FindSource(source)) {
                error = "unknown source '" + std::string(source) + "'";
                return false;
            }
            options.SimulatedSource = std::string(source);
            continue;
        }
        std::string_view id;
        // The id may be the next argument (--usb-id 1234:abcd) or joined with '='. In the split
        // form ++i consumes it, so the loop does not read it again as an option.
        if (argument == kUsbId) {
            // A trailing --usb-id with nothing after it is an error rather than being ignored.
            if (i + 1 == arguments.size()) {
                error = "--usb-id needs VID:PID";
                return false;
            }
            id = arguments[++i];
        } else if (argument.starts_with(std::string(kUsbId) + "=")) {
            id = argument.substr(kUsbId.size() + 1);
        } else {
            error = "unknown option '" + std::string(argument) + "'";
            return false;
        }
        const auto parsed = ParseUsbId(id);
        if (!parsed) {
            error = "--usb-id wants hexadecimal VID:PID, not '" + std::string(id) + "'";
            return false;
        }
        // Every valid id is appended in command-line order, duplicates included.
        options.ExtraUsbIds.push_back(*parsed);
    }
    return true;
}

}  // namespace ztmca
