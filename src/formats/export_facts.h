#pragma once
// What an exchange writer takes from a spectrum snapshot, in the units the formats use: seconds,
// and the calibration in keV on the 0-based channel index.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/spectrum_snapshot.h"
#include "files/file_format.h"

namespace ztmca {

// Said wherever a format has room for a remark when the energies are only channel numbers.
inline constexpr std::string_view kChannelsRemark = "Energies are channel numbers (no energy calibration).";

struct ExportFacts {
    std::span<const std::int32_t> Counts;
    double LiveSeconds = 0.0;
    double RealSeconds = 0.0;  // 0: not known
    bool HasStart = false;
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
    bool Calibrated = false;
    double OffsetKeV = 0.0;
    double GainKeV = 0.0;
    // The whole calibration, energy = c0 + c1 x + c2 x^2 in keV, for the formats that hold three
    // coefficients or list energies; OffsetKeV and GainKeV are its straight line.
    std::array<double, 3> ModelKeV{};
    bool UnitWasEv = false;  // the operator's unit, for formats that may keep it
    std::string Name;
    std::string Comment;
    std::string Instrument;
    std::vector<std::pair<int, int>> Rois;  // windows that are on, clipped to the channels
};

// Factor from the unit text to keV ("eV", "keV", "MeV" in any letter case); 0 for any other text.
double KeVPerUnit(std::string_view unit);

// A memory's spectrum: its own channels where it was imported with fewer than the memory holds.
ExportFacts FactsOf(const SpectrumSnapshot& spectrum);
// A file's spectrum as the file holds it (every channel, the quadratic term), for a conversion.
ExportFacts FactsOf(const DecodedSpectrum& decoded);

// "needs a start date" style reason when the facts lack what a format requires, else empty.
std::string MissingStartOrRealTime(const ExportFacts& facts);

}  // namespace ztmca
