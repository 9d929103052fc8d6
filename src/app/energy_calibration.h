#pragma once
// Energy calibration: the two-point line of "Exec Calib" (energy = channel x gain + offset) and the
// fitted model energy = c0 + c1 x + c2 x^2 that the calibration dialog and a file's extended
// record give.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/spectrum_header.h"

namespace ztmca {

constexpr std::size_t kUnitBytes = 8;

struct EnergyCalibration {
    std::int32_t Valid = 0;
    std::array<char, kUnitBytes> Unit{};  // at most 7 characters and the NUL
    float Gain = 0.0f;
    float Offset = 0.0f;
    // Set by a fit or by a file's extended record: then C0..C2 are the calibration and Gain and
    // Offset its best straight line over the memory in use (what the header's own fields hold).
    // Otherwise the calibration is the float32 line alone.
    bool Fitted = false;
    double C0 = 0.0;
    double C1 = 0.0;
    double C2 = 0.0;
};

struct Coefficients {
    double C0 = 0.0;
    double C1 = 0.0;
    double C2 = 0.0;
};

// c0, c1, c2 as every reader of the calibration applies them (c2 = 0 for the two-point line).
Coefficients CalibrationCoefficients(const EnergyCalibration& calibration);

// Energy of a (fractional) channel in double precision; the two-point line gives exactly what
// EnergyOf gives.
double EnergyAt(const EnergyCalibration& calibration, double channel);

// The product and sum are formed in double precision from the float32 values, then rounded.
inline float EnergyOf(const EnergyCalibration& calibration, std::int32_t channel) {
    if (calibration.Fitted) return static_cast<float>(EnergyAt(calibration, channel));
    return static_cast<float>(static_cast<double>(channel) * static_cast<double>(calibration.Gain) +
                              static_cast<double>(calibration.Offset));
}

// An edit box's number in single precision: false when the text is no number or its value lies
// beyond the float32 range.
bool TryStrToSingle(std::string_view text, float& value);

enum class CalibrationOutcome {
    Done,
    EqualChannels,  // the line through the two points has no slope to compute
    OutOfRange,     // a difference, the gain or the offset would not be a finite float32
};

// gain = (eH - eL) / (cH - cL), offset = eH - gain x cH, each step in single precision.
// gain and offset are written only when the outcome is Done.
CalibrationOutcome ComputeCalibration(float cL, float cH, float eL, float eH, float& gain, float& offset);

// True when the energy of every 32-bit channel stays a finite float32, so no read-out ever shows
// an infinity; a calibration loaded from a file can be checked the same way.
bool CalibrationInRange(float gain, float offset);

// Takes gain and offset from a header whose marker says it carries a calibration, and marks the
// calibration valid; the unit text stays. A header with the extended record gives the whole model
// and its unit instead. A header without one, or with values that would give
// an infinite or NaN energy (a damaged or foreign file), leaves the calibration as it was.
void TakeHeaderCalibration(EnergyCalibration& calibration, const SpectrumHeader& header);

// The (fractional) channel of an energy, on the rising branch of the calibration.
double ChannelOfEnergy(const EnergyCalibration& calibration, double energy);

// Least-squares straight line through c0 + c1 x + c2 x^2 over channels 0 .. channels - 1, as
// float32 gain and offset (exactly c1 and c0 when c2 is 0).
void BestStraightLine(const Coefficients& model, std::int32_t channels, float& gain, float& offset);

// Sets the fitted model; Gain and Offset become its straight line over the memory in use.
void SetFittedCalibration(EnergyCalibration& calibration, const Coefficients& model, std::int32_t channels,
                          std::string_view unit);

// The header's reserved bytes 720..773 hold what its own fields cannot: a marker, c0, c1, c2 as
// float64 and the unit text (NUL-terminated, at most 15 bytes).
constexpr std::size_t kExtendedCalibrationOffset = 720;
constexpr std::size_t kExtendedCalibrationBytes = 54;
constexpr std::size_t kExtendedUnitBytes = 16;

// Writes the record when a fitted calibration has a square term or a unit other than "keV";
// clears a record of ours that no longer applies; otherwise leaves the bytes as they were.
void StoreExtendedCalibration(SpectrumHeader& header, const EnergyCalibration& calibration);
// Reads the record: false when the bytes carry no marker or values that give no finite energy.
bool ReadExtendedCalibration(const SpectrumHeader& header, Coefficients& model, std::string& unit);

}  // namespace ztmca
