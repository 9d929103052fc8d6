/*
 * Turns one RunProgress into either a JSON object on one line or a line for a terminal. Both forms
 * take the rate and the dead time from the same two helpers.
 */
#include "headless/progress_lines.h"

#include <cstdio>

#include "app/text_convert.h"

namespace ztmca {

// For example, 5000 counts in 10.0 s give 500.0 cps.
double CountRate(const RunProgress& p) { return p.RealTime > 0.0 ? static_cast<double>(p.Counts) / p.RealTime : 0.0; }

double DeadTimePercent(const RunProgress& p) {
    // A live time above the real time gives 0 rather than a negative figure; real 100.0 and live
    // 98.7 give 1.3 %.
    return p.RealTime > 0.0 && p.LiveTime <= p.RealTime ? (p.RealTime - p.LiveTime) / p.RealTime * 100.0 : 0.0;
}

std::string JsonLine(const RunProgress& p) {
    char numbers[320];
    std::snprintf(numbers, sizeof numbers,
                  "\"run\":%d,\"runs\":%d,\"elapsed\":%.1f,\"real_time\":%.1f,\"live_time\":%.1f,"
                  "\"counts\":%lld,\"rate\":%.1f,\"dead_time\":%.2f",
                  p.Run, p.Runs, p.Elapsed, p.RealTime, p.LiveTime, static_cast<long long>(p.Counts), CountRate(p),
                  DeadTimePercent(p));
    // Only State and File pass through JsonString; the numbers are printed in fixed formats, and
    // "file" is left out while it is empty.
    std::string line = "{\"state\":" + JsonString(p.State) + "," + numbers;
    if (!p.File.empty()) line += ",\"file\":" + JsonString(p.File);
    return line + "}";
}

std::string TerminalLine(const RunProgress& p) {
    char line[256];
    // The unit is printed with an explicit length, because a string_view need not end in a null.
    std::snprintf(line, sizeof line, "run %d/%d  %.1f s  (preset %.1f %.*s)  %lld counts  %.1f cps  dead %.1f %%", p.Run,
                  p.Runs, p.Elapsed, p.Preset, static_cast<int>(p.PresetUnit.size()), p.PresetUnit.data(),
                  static_cast<long long>(p.Counts), CountRate(p), DeadTimePercent(p));
    std::string text = line;
    // A state suffix is added only once the run is no longer acquiring.
    if (p.State != "acquiring") text += "  " + std::string(p.State) + (p.File.empty() ? "" : ": " + std::string(p.File));
    return text;
}

}  // namespace ztmca
