/*
 * Turns the command-line arguments into AcquireOptions in one pass, then checks how they combine.
 * Each option is matched by its exact text, and options with a value take the next argument
 * through next. Numeric set-up values go through the set-up dialogs' field checks or through the
 * whole-number check with a range of its own. A later option overrides an earlier one, so --clear
 * then --keep keeps. The first refused argument stops parsing with the reason in error; the cross
 * checks that follow tie set-up options to the final --mode, cap PHA channels, bound the --keep
 * presets and require --out.
 */
#include "headless/acquire_options.h"

#include <charconv>
#include <limits>

#include "app/setup_field_check.h"
#include "link/simulated/source_spectrum.h"

namespace ztmca {

const char kAcquireUsageText[] =
    "usage: ztmca-acquire [INSTRUMENT] [SET-UP] [SERIES] --out PATTERN [--json]\n"
    "       ztmca-acquire --list [--usb-id VID:PID]... | --simulate[=SOURCE]\n"
    "instrument: the first one found, or\n"
    "  --serial S            the instrument with this serial number\n"
    "  --usb-id VID:PID      also look for USB bridges with these hexadecimal ids\n"
    "  --simulate[=SOURCE]   the simulated instrument (gamma, fe, cu, zn, brass; default gamma)\n"
    "  --list                list the bridges found, open none, and exit\n"
    "set-up:\n"
    "  --mode pha|mcs        default pha\n"
    "  --channels N          512, 1024, 2048, 4096 or 8192 (PHA at most 4096; default 1024)\n"
    "  --preset-time S       PHA preset time in seconds (default 10)\n"
    "  --preset-count N      PHA: stop at N counts instead\n"
    "  --dead-time US        PHA dead time per event in microseconds\n"
    "  --mcs-mode 1..5       MCS mode (McsMode1 .. McsMode5; default 4)\n"
    "  --dwell N             MCS dwell time multiplier\n"
    "  --dwell-unit U        1us, 10us, 100us, 1ms, 10ms or 100ms (default 100us)\n"
    "  --sweeps N            MCS sweep count (default 1000)\n"
    "series:\n"
    "  --runs N              number of runs (default 1)\n"
    "  --interval S          seconds between run starts (default: back to back)\n"
    "  --clear | --keep      clear the memory between runs (default) or keep adding\n"
    "output:\n"
    "  --out PATTERN         file per run; {n} run number, {date} YYYYMMDD, {time} HHMMSS;\n"
    "                        format by extension: dat, n42, spe, chn, msa, csv\n"
    "  --comment TEXT        comment stored in each file\n"
    "  --overwrite           replace existing files\n"
    "  --json                one JSON object per line on standard output\n"
    "exit: 0 done, 1 instrument or file failure, 2 usage, 130 stopped by a signal\n";

namespace {

constexpr std::string_view kDwellUnits[] = {"1us", "10us", "100us", "1ms", "10ms", "100ms"};

// The text must be consumed completely: empty text, a leading + or space, trailing characters as
// in "12x", and numbers outside int64 are all refused before the range test.
bool Whole(std::string_view text, std::int64_t min, std::int64_t max, std::int64_t& value) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size() && value >= min && value <= max;
}

}  // namespace

bool ParseAcquireOptions(std::span<const std::string> args, AcquireOptions& o, std::string& error) {
    bool phaGiven = false, mcsGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string value;
        // Advances i past the value, so the loop never reads the value as an option.
        const auto next = [&]() {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };
        // A set-up field: its range and text as in the set-up dialogs, prefixed by the option.
        const auto field = [&](const SetupFieldRange& range, double& number) {
            if (!next()) return false;
            std::string refusal;
            if (CheckSetupField(range, value, number, refusal)) return true;
            error = a + ": " + refusal;
            return false;
        };
        std::int64_t whole = 0;
        // Whole numbers with a range of their own, for options without a set-up field; the refusal
        // quotes the value as given.
        const auto ranged = [&](std::int64_t min, std::int64_t max, const std::string& allowed) {
            if (!next()) return false;
            if (Whole(value, min, max, whole)) return true;
            error = a + " takes " + allowed + ", not '" + value + "'";
            return false;
        };
        double number = 0.0;
        if (a == "--help" || a == "-h") {
            o.Help = true;
        } else if (a == "--list") {
            o.List = true;
        } else if (a == "--simulate" || a.starts_with("--simulate=")) {
            // "--simulate=" is 11 characters, so the rest of the argument is the source; a bare
            // --simulate takes the first listed source.
            const std::string_view source = a == "--simulate" ? SimulatedSourceNames()[0] : std::string_view(a).substr(11);
            if (!FindSource(source)) {
                error = "--simulate: unknown source '" + std::string(source) + "'";
                return false;
            }
            o.SimulatedSource = std::string(source);
        } else if (a == "--serial") {
            if (!next()) return false;
            o.Serial = value;
        } else if (a == "--usb-id") {
            if (!next()) return false;
            const auto id = ParseUsbId(value);
            if (!id) {
                error = "--usb-id wants hexadecimal VID:PID, not '" + value + "'";
                return false;
            }
            // Each --usb-id adds one id, so repeating the option adds more.
            o.ExtraUsbIds.push_back(*id);
        } else if (a == "--mode") {
            if (!next()) return false;
            if (value != "pha" && value != "mcs") {
                error = "--mode takes pha or mcs, not '" + value + "'";
                return false;
            }
            // A later --mode replaces an earlier one.
            o.Mcs = value == "mcs";
        } else if (a == "--channels") {
            if (!next()) return false;
            // Compared as text, so forms like 01024 or 1024.0 are refused and stoi below only ever
            // sees one of the listed numbers.
            if (value != "512" && value != "1024" && value != "2048" && value != "4096" && value != "8192") {
                error = "--channels takes 512, 1024, 2048, 4096 or 8192, not '" + value + "'";
                return false;
            }
            o.Channels = std::stoi(value);
        } else if (a == "--preset-time") {
            if (!field(setup_field::kPresetTime, number)) return false;
            o.PresetTimeTenths = PresetTimeTenths(number);
            // The flag is checked against --mode only after the loop, so these options may come
            // before or after --mode.
            phaGiven = true;
        } else if (a == "--preset-count") {
            if (!field(setup_field::kPresetCounts, number)) return false;
            // The field check returns a double; it is narrowed to the 32-bit count the set-up
            // holds.
            o.PresetCounts = static_cast<std::int32_t>(number);
            phaGiven = true;
        } else if (a == "--dead-time") {
            if (!field(setup_field::kDeadTime, number)) return false;
            o.DeadTimePerEvent = static_cast<float>(number);
            phaGiven = true;
        } else if (a == "--mcs-mode") {
            if (!ranged(1, 5, "1 to 5")) return false;
            // For example --mcs-mode 4 stores code 5.
            o.McsModeCode = static_cast<std::int32_t>(whole) + 1;  // McsMode1 sends mode 2
            mcsGiven = true;
        } else if (a == "--dwell") {
            if (!field(setup_field::kDwellTime, number)) return false;
            o.DwellMultiplier = static_cast<std::int32_t>(number);
            mcsGiven = true;
        } else if (a == "--dwell-unit") {
            if (!next()) return false;
            int unit = 0;
            while (unit < 6 && kDwellUnits[unit] != value) ++unit;
            if (unit == 6) {
                error = "--dwell-unit takes 1us, 10us, 100us, 1ms, 10ms or 100ms, not '" + value + "'";
                return false;
            }
            o.DwellUnit = unit;
            mcsGiven = true;
        } else if (a == "--sweeps") {
            if (!field(setup_field::kSweepCounts, number)) return false;
            o.Sweeps = static_cast<std::int32_t>(number);
            mcsGiven = true;
        } else if (a == "--runs") {
            if (!ranged(1, 999999, "1 to 999999")) return false;
            o.Runs = static_cast<std::int32_t>(whole);
        } else if (a == "--interval") {
            // 31 days in seconds.
            if (!ranged(0, 31 * 24 * 3600, "whole seconds from 0 to 2678400")) return false;
            o.IntervalSeconds = static_cast<std::int32_t>(whole);
        } else if (a == "--clear") {
            o.Keep = false;
        } else if (a == "--keep") {
            o.Keep = true;
        } else if (a == "--out") {
            if (!next()) return false;
            o.OutPattern = value;
        } else if (a == "--comment") {
            if (!next()) return false;
            o.Comment = value;
        } else if (a == "--overwrite") {
            o.Overwrite = true;
        } else if (a == "--json") {
            o.Json = true;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    if (o.Help || o.List) return true;
    if (o.Mcs && phaGiven) {
        error = "--preset-time, --preset-count and --dead-time belong to --mode pha";
        return false;
    }
    if (!o.Mcs && mcsGiven) {
        error = "--mcs-mode, --dwell, --dwell-unit and --sweeps belong to --mode mcs";
        return false;
    }
    // 8192 channels are allowed only in MCS mode.
    if (!o.Mcs && o.Channels > 4096) {
        error = "--channels: " + std::string(kPhaMemoryLimitText);
        return false;
    }
    // With --keep the last run's preset is runs times the first's.
    const std::int64_t largest = o.Mcs ? o.Sweeps : o.PresetCounts ? *o.PresetCounts : o.PresetTimeTenths.value_or(100);
    // Only with --keep, since without it every run sends the first run's preset.
    if (o.Keep && largest * o.Runs > std::numeric_limits<std::int32_t>::max()) {
        error = "--keep: the last run's preset (" + std::to_string(o.Runs) + " times the first's) is too large";
        return false;
    }
    // A serial selects among USB instruments, so it cannot be combined with the simulated one.
    if (o.SimulatedSource && !o.Serial.empty()) {
        error = "--serial names a USB instrument; not with --simulate";
        return false;
    }
    // Every measurement needs an output pattern; only --help and --list return earlier without
    // one.
    if (o.OutPattern.empty()) {
        error = "--out PATTERN is needed";
        return false;
    }
    return true;
}

}  // namespace ztmca
