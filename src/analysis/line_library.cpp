#include "analysis/line_library.h"

#include <xraylib/xraylib.h>

#include <cmath>
#include <cstdio>

#include "analysis/gamma_lines_data.h"
#include "app/text_convert.h"

namespace ztmca {
namespace {

constexpr int kFirstElement = 11;  // sodium: lighter elements' K lines lie below the usual range
constexpr int kLastElement = 92;

std::string Label(std::string_view name, double keV) {
    char number[32];
    std::snprintf(number, sizeof number, " %.3f keV", keV);
    return std::string(name) + number;
}

std::string_view NextField(std::string_view& row) {
    const std::size_t comma = row.find(',');
    const std::string_view field = row.substr(0, comma);
    row = comma == std::string_view::npos ? std::string_view{} : row.substr(comma + 1);
    return field;
}

void AddXRayLines(std::vector<CalibrationLine>& lines) {
    struct Kind {
        int Line;
        const char* Name;
    };
    constexpr Kind kinds[] = {{KA_LINE, "K-alpha"}, {KB_LINE, "K-beta"}, {LA_LINE, "L-alpha"}};
    for (int z = kFirstElement; z <= kLastElement; ++z) {
        char* symbol = AtomicNumberToSymbol(z, nullptr);
        if (symbol == nullptr) continue;
        const std::string element = symbol;
        xrlFree(symbol);
        for (const Kind& kind : kinds) {
            const double keV = LineEnergy(z, kind.Line, nullptr);
            if (keV > 0.0) lines.push_back({Label(element + " " + kind.Name, keV), keV});
        }
    }
}

}  // namespace

std::vector<CalibrationLine> ParseGammaLines(std::string_view csv) {
    std::vector<CalibrationLine> lines;
    bool header = true;
    while (!csv.empty()) {
        const std::size_t end = csv.find('\n');
        std::string_view row = csv.substr(0, end);
        csv = end == std::string_view::npos ? std::string_view{} : csv.substr(end + 1);
        if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
        if (row.empty() || row.front() == '#') continue;
        if (header) {
            header = false;
            continue;
        }
        const std::string_view nuclide = NextField(row);
        double keV = 0.0;
        if (nuclide.empty() || !TryStrToFloat(NextField(row), keV) || !(keV > 0.0) || !std::isfinite(keV)) continue;
        lines.push_back({Label(nuclide, keV), keV});
    }
    return lines;
}

const std::vector<CalibrationLine>& CalibrationLines() {
    static const std::vector<CalibrationLine> lines = [] {
        std::vector<CalibrationLine> all = ParseGammaLines(kGammaLinesCsv);
        AddXRayLines(all);
        return all;
    }();
    return lines;
}

}  // namespace ztmca
