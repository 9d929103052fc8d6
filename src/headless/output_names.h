#pragma once
// The file names of a series: the --out pattern with {n}, {date} and {time} filled in.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/form_host.h"

namespace ztmca {

// {n}: the run number zero-padded to the width of the number of runs; {date}: YYYYMMDD and
// {time}: HHMMSS of the run's start.
std::string OutputName(std::string_view pattern, std::int32_t run, std::int32_t runs, const LocalDateTime& start);

// Whether the pattern names every run's file before any run starts (no {date} or {time}).
bool NamesKnownBeforehand(std::string_view pattern);
// Whether each run of a series gets its own name from the pattern.
bool NamesDifferPerRun(std::string_view pattern);

// The name itself, or the first of name-2.ext, name-3.ext, ... for which taken() is false.
template <typename Taken>
std::string FreeName(const std::string& name, Taken taken) {
    if (!taken(name)) return name;
    const std::size_t slash = name.find_last_of('/');
    const std::size_t dot = name.find_last_of('.');
    const std::size_t cut = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : name.size();
    for (int k = 2;; ++k) {
        std::string candidate = name.substr(0, cut) + "-" + std::to_string(k) + name.substr(cut);
        if (!taken(candidate)) return candidate;
    }
}

}  // namespace ztmca
