#pragma once
// The fit's results as a CSV file that other programs read: one line per active standard.
#include <cstdint>
#include <string>
#include <string_view>

#include "quant/std_entry.h"

namespace ztmca {

// Columns: element, standard file, K-ratio %, 3-sigma %, CF, wt %, spectrum, live time (s).
// Decimal point, CR LF line ends; texts with a comma, quote or line break are quoted.
std::string FormatResultsCsv(const StdReferenceTable& table, std::string_view spectrumName, std::int32_t liveTimeTenths);

}  // namespace ztmca
