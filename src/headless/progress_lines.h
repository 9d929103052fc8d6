#pragma once
// What ztmca-acquire says about a run: a JSON object per line for scripts, a line for a person.
#include <cstdint>
#include <string>
#include <string_view>

namespace ztmca {

struct RunProgress {
    std::string_view State;  // "acquiring", "done", "stopped", "link_lost"
    std::int32_t Run = 0;
    std::int32_t Runs = 0;
    double Elapsed = 0.0;   // seconds since the run's start, by the program's clock
    double Preset = 0.0;    // seconds, or counts for a count preset, or sweeps for MCS
    std::string_view PresetUnit;
    double RealTime = 0.0;  // seconds, as the instrument counts them
    double LiveTime = 0.0;
    std::int64_t Counts = 0;
    std::string_view File;  // the file written; empty while acquiring
};

// Counts per second of real time; 0 before any time has passed.
double CountRate(const RunProgress& p);
// Dead time in per cent of real time.
double DeadTimePercent(const RunProgress& p);

std::string JsonLine(const RunProgress& p);
// Without a line end: a terminal rewrites it in place.
std::string TerminalLine(const RunProgress& p);

}  // namespace ztmca
