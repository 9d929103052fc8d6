#pragma once
// Lines drawn as markers over the plot and offered as names for found peaks: the X-ray lines of
// elements (energies and relative intensities from xraylib) and the gamma lines of the nuclides
// of the compiled-in table.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ztmca {

struct MarkerLine {
    std::string Source;  // "Cu", "Cs-137"
    std::string Name;    // "Cu K-alpha", "Cs-137 661.657 keV": the peak table's suggestion
    std::string Tag;     // the marker's label: "Cu Ka", "Cs-137 662"
    double EnergyKeV = 0.0;
    // X-ray lines: the line's share of its shell's radiative transitions (K-alpha and K-beta add
    // up to one); gamma lines: emissions per 100 decays.
    double Intensity = 0.0;
};

// Sodium: lighter elements' K lines lie below the usual range.
constexpr int kFirstMarkerElement = 11;

// The K-alpha, K-beta, L-alpha, L-beta and M-alpha lines of element z that xraylib knows.
std::vector<MarkerLine> XRayLinesOf(int z);

// Element symbols from sodium to uranium, and the nuclides of the gamma table in its order.
const std::vector<std::string>& MarkerElements();
const std::vector<std::string>& MarkerNuclides();

// "Fe, Cu Cs-137" into its names.
std::vector<std::string> SplitLineNames(std::string_view text);

// The lines of each name (an element symbol or a nuclide as the lists spell them), in increasing
// energy. False, with the name in unknown and lines unchanged, when a name is neither.
bool MarkerLinesOf(std::span<const std::string> names, std::vector<MarkerLine>& lines, std::string& unknown);

// The names of the lines within halfWidth keV of energy, nearest first, at most three.
std::vector<std::string> SuggestLines(std::span<const MarkerLine> lines, double energyKeV, double halfWidthKeV);

}  // namespace ztmca
