/*
 * Fills the --out pattern for one run of a series, and tells the caller whether the names are
 * known before any run starts and whether each run gets a name of its own.
 */
#include "headless/output_names.h"

#include <cstdio>

namespace ztmca {
namespace {

void ReplaceAll(std::string& text, std::string_view key, std::string_view value) {
    // The search resumes after the inserted value, so a value that itself contains the key is not
    // replaced again.
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
}

}  // namespace

std::string OutputName(std::string_view pattern, std::int32_t run, std::int32_t runs, const LocalDateTime& start) {
    std::string name(pattern);
    // The width is the digit count of runs: with 120 runs, run 7 becomes "007".
    const int width = static_cast<int>(std::to_string(runs).size());
    char text[32];
    std::snprintf(text, sizeof text, "%0*d", width, run);
    ReplaceAll(name, "{n}", text);
    // The modulo keeps each field to its width; a five-digit year keeps only its last four digits.
    std::snprintf(text, sizeof text, "%04d%02d%02d", start.Year % 10000, start.Month % 100, start.Day % 100);
    ReplaceAll(name, "{date}", text);
    std::snprintf(text, sizeof text, "%02d%02d%02d", start.Hour % 100, start.Minute % 100, start.Second % 100);
    ReplaceAll(name, "{time}", text);
    return name;
}

bool NamesKnownBeforehand(std::string_view pattern) {
    return pattern.find("{date}") == std::string_view::npos && pattern.find("{time}") == std::string_view::npos;
}

bool NamesDifferPerRun(std::string_view pattern) {
    // {date} alone is not enough, because runs that start on the same day share it.
    return pattern.find("{n}") != std::string_view::npos || pattern.find("{time}") != std::string_view::npos;
}

}  // namespace ztmca
