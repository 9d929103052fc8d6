/*
 * Turns element symbols and nuclide names into marker lines, and suggests line names for a peak
 * energy. Element lines come from xraylib by atomic number; nuclide lines come from the shared
 * calibration list, and only those with an intensity are kept. MarkerElements and MarkerNuclides
 * are each built once and used to resolve names, and an element's atomic number is recovered from
 * its index in the element list plus kFirstMarkerElement. SuggestLines then ranks a resolved set
 * of lines by their distance from an energy.
 */
#include "analysis/marker_lines.h"

#include <xraylib/xraylib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "analysis/line_library.h"

namespace ztmca {
namespace {

constexpr int kLastElement = 92;
constexpr std::size_t kMaxSuggestions = 3;

std::string Symbol(int z) {
    // xraylib hands back an allocated string that must be released with xrlFree; a null result
    // gives an empty symbol, which XRayLinesOf treats as no element.
    char* symbol = AtomicNumberToSymbol(z, nullptr);
    if (symbol == nullptr) return {};
    std::string text = symbol;
    xrlFree(symbol);
    return text;
}

// xraylib gives L-beta's energy as a whole but a rate only for its strongest member.
double RateOf(int z, int line) {
    // Any rate that is not above zero is reported as 0.
    const double rate = RadRate(z, line == LB_LINE ? L2M4_LINE : line, nullptr);
    return rate > 0.0 ? rate : 0.0;
}

std::string GammaTag(const CalibrationLine& line) {
    char energy[32];
    // %.0f rounds to whole keV for the short marker tag: 661.657 gives "Cs-137 662".
    std::snprintf(energy, sizeof energy, " %.0f", line.EnergyKeV);
    return line.Source + energy;
}

std::string GammaName(const CalibrationLine& line) {
    char energy[32];
    // %g keeps up to six significant digits, so 661.657 stays whole in the suggested name.
    std::snprintf(energy, sizeof energy, " %g keV", line.EnergyKeV);
    return line.Source + energy;
}

}  // namespace

std::vector<MarkerLine> XRayLinesOf(int z) {
    struct Kind {
        int Line;
        const char* Name;
        const char* Tag;
    };
    constexpr Kind kinds[] = {{KA_LINE, "K-alpha", "Ka"},
                              {KB_LINE, "K-beta", "Kb"},
                              {LA_LINE, "L-alpha", "La"},
                              {LB_LINE, "L-beta", "Lb"},
                              {MA1_LINE, "M-alpha", "Ma"}};
    std::vector<MarkerLine> lines;
    const std::string element = Symbol(z);
    if (element.empty()) return lines;
    for (const Kind& kind : kinds) {
        const double keV = LineEnergy(z, kind.Line, nullptr);
        // Only lines that xraylib gives a positive energy are kept, so an element can yield fewer
        // than five.
        if (keV > 0.0)
            lines.push_back({element, element + " " + kind.Name, element + " " + kind.Tag, keV, RateOf(z, kind.Line)});
    }
    return lines;
}

const std::vector<std::string>& MarkerElements() {
    static const std::vector<std::string> elements = [] {
        std::vector<std::string> all;
        // Slot i holds element kFirstMarkerElement + i, even when the symbol is empty;
        // MarkerLinesOf and the calibration list rely on this to get z back from an index.
        for (int z = kFirstMarkerElement; z <= kLastElement; ++z) all.push_back(Symbol(z));
        return all;
    }();
    return elements;
}

const std::vector<std::string>& MarkerNuclides() {
    static const std::vector<std::string> nuclides = [] {
        std::vector<std::string> all;
        // Each nuclide is listed once, at its first line with a positive intensity, so the order
        // follows the table.
        for (const CalibrationLine& line : CalibrationLines())
            if (line.Intensity > 0.0 && std::find(all.begin(), all.end(), line.Source) == all.end())
                all.push_back(line.Source);
        return all;
    }();
    return nuclides;
}

std::vector<std::string> SplitLineNames(std::string_view text) {
    std::vector<std::string> names;
    std::string name;
    for (const char c : text) {
        // Runs of separators give no empty names: "Fe,  Cu" gives Fe and Cu.
        if (c == ',' || c == ' ' || c == ';' || c == '\t') {
            if (!name.empty()) names.push_back(name);
            name.clear();
        } else {
            name += c;
        }
    }
    if (!name.empty()) names.push_back(name);
    return names;
}

bool MarkerLinesOf(std::span<const std::string> names, std::vector<MarkerLine>& lines, std::string& unknown) {
    std::vector<MarkerLine> found;
    const auto& elements = MarkerElements();
    for (const std::string& name : names) {
        // Element symbols are tried before nuclides; matching is exact and case-sensitive.
        const auto element = std::find(elements.begin(), elements.end(), name);
        if (element != elements.end()) {
            for (MarkerLine& line : XRayLinesOf(kFirstMarkerElement + static_cast<int>(element - elements.begin())))
                found.push_back(std::move(line));
            continue;
        }
        const auto& nuclides = MarkerNuclides();
        if (std::find(nuclides.begin(), nuclides.end(), name) == nuclides.end()) {
            // The first unknown name stops the lookup; lines stays unchanged because found is
            // moved into it only on success.
            unknown = name;
            return false;
        }
        for (const CalibrationLine& line : CalibrationLines())
            if (line.Source == name && line.Intensity > 0.0)
                found.push_back({line.Source, GammaName(line), GammaTag(line), line.EnergyKeV, line.Intensity});
    }
    // The stable sort keeps lines of equal energy in the order their names were given.
    std::stable_sort(found.begin(), found.end(),
                     [](const MarkerLine& a, const MarkerLine& b) { return a.EnergyKeV < b.EnergyKeV; });
    lines = std::move(found);
    return true;
}

std::vector<std::string> SuggestLines(std::span<const MarkerLine> lines, double energyKeV, double halfWidthKeV) {
    // best holds up to three lines ordered by distance; each line in reach walks back past the
    // farther entries and is slotted in, and when best is full the farthest falls off. With
    // distances 0.4, 0.1, 0.3, 0.2 it ends as 0.1, 0.2, 0.3.
    std::array<const MarkerLine*, kMaxSuggestions> best{};
    std::size_t count = 0;
    for (const MarkerLine& line : lines) {
        const double distance = std::fabs(line.EnergyKeV - energyKeV);
        // Written negated so that a NaN distance is skipped as well.
        if (!(distance <= halfWidthKeV)) continue;
        std::size_t at = count;
        while (at > 0 && std::fabs(best[at - 1]->EnergyKeV - energyKeV) > distance) --at;
        // A line farther than all three kept lines is dropped; on equal distance, the line met
        // earlier stays ahead.
        if (at >= kMaxSuggestions) continue;
        for (std::size_t k = std::min(count, kMaxSuggestions - 1); k > at; --k) best[k] = best[k - 1];
        best[at] = &line;
        count = std::min(count + 1, kMaxSuggestions);
    }
    std::vector<std::string> names;
    for (std::size_t k = 0; k < count; ++k) names.push_back(best[k]->Name);
    return names;
}

}  // namespace ztmca
