/*
 * Converts between channels and energies with either an offset-gain line or a fitted quadratic,
 * and moves calibrations in and out of spectrum headers. A fitted model lives in C0..C2 beside the
 * Gain and Offset straight line, and CalibrationCoefficients picks which of the two the other
 * functions use. A quadratic or a unit other than keV is stored as an extended record, tagged by
 * four marker bytes, inside the header's reserved bytes. TakeHeaderCalibration prefers that record
 * over the header's own gain and offset. Every accepted calibration must keep the energy of any
 * 32-bit channel within float range.
 */
#include "app/energy_calibration.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "app/text_convert.h"
#include "graphics/byte_order.h"

namespace ztmca {
namespace {

constexpr double kFloatMax = std::numeric_limits<float>::max();
// This is the largest magnitude of an int32 channel (−2^31), used as the worst case by the range
// checks.
constexpr double kLargestChannelMagnitude = 2147483648.0;  // 2^31
constexpr std::array<std::uint8_t, 4> kExtendedMarker{'Z', 'E', 'C', '2'};
constexpr std::size_t kMarkerBytes = kExtendedMarker.size();

// Stores the double's bits as two 32-bit words, low word first, in WriteU32's byte order; ReadF64
// reverses this.
void WriteF64(std::span<std::uint8_t> b, std::size_t at, double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    WriteU32(b, at, static_cast<std::uint32_t>(bits));
    WriteU32(b, at + 4, static_cast<std::uint32_t>(bits >> 32));
}

double ReadF64(std::span<const std::uint8_t> b, std::size_t at) {
    return std::bit_cast<double>(static_cast<std::uint64_t>(ReadU32(b, at)) |
                                 (static_cast<std::uint64_t>(ReadU32(b, at + 4)) << 32));
}

std::span<std::uint8_t> ExtendedBytes(SpectrumHeader& header) {
    return std::span(header.Reserved).subspan(kExtendedCalibrationOffset, kExtendedCalibrationBytes);
}

std::span<const std::uint8_t> ExtendedBytes(const SpectrumHeader& header) {
    return std::span(header.Reserved).subspan(kExtendedCalibrationOffset, kExtendedCalibrationBytes);
}

// The span must hold at least the four marker bytes.
bool HasMarker(std::span<const std::uint8_t> bytes) {
    return std::equal(kExtendedMarker.begin(), kExtendedMarker.end(), bytes.begin());
}

// The energy of the last 32-bit channel must stay finite, as for the two-point line.
bool ModelInRange(const Coefficients& m) {
    if (!std::isfinite(m.C0) || !std::isfinite(m.C1) || !std::isfinite(m.C2)) return false;
    const double x = kLargestChannelMagnitude;
    // Summing absolute values bounds every term at x = 2^31 at once; C2 alone fails above about
    // 7.4e19.
    return std::fabs(m.C0) + std::fabs(m.C1) * x + std::fabs(m.C2) * x * x <= kFloatMax;
}

}  // namespace

Coefficients CalibrationCoefficients(const EnergyCalibration& calibration) {
    // A fitted calibration uses its double coefficients; otherwise the float offset and gain form
    // a line with C2 = 0.
    if (calibration.Fitted) return {calibration.C0, calibration.C1, calibration.C2};
    return {static_cast<double>(calibration.Offset), static_cast<double>(calibration.Gain), 0.0};
}

double EnergyAt(const EnergyCalibration& calibration, double channel) {
    const Coefficients m = CalibrationCoefficients(calibration);
    // Horner form of C0 + C1 x + C2 x².
    return m.C0 + channel * (m.C1 + channel * m.C2);
}

double ChannelOfEnergy(const EnergyCalibration& calibration, double energy) {
    const Coefficients m = CalibrationCoefficients(calibration);
    const double d = energy - m.C0;
    // With no quadratic term the line inverts directly.
    if (m.C2 == 0.0) return d / m.C1;
    // The root on the rising branch, in the form that keeps its precision when c2 is small.
    const double root = std::sqrt(std::max(m.C1 * m.C1 + 4.0 * m.C2 * d, 0.0));
    // Example: energy = x + 0.01 x² and energy 11 give root √1.44 = 1.2 and channel 22 / 2.2 = 10.
    // Clamping keeps sqrt from a negative argument past the curve's turning point.
    return 2.0 * d / (m.C1 + root);
}

// Replaces a quadratic by its least-squares straight line over channels 0..n−1; a linear model, or
// fewer than two channels, passes through unchanged. Example: x² over 3 channels gives meanX 1,
// meanX2 5/3 and meanX3 3, so slope (3 − 5/3)/(5/3 − 1) = 2 and offset 5/3 − 2 = −1/3.
void BestStraightLine(const Coefficients& model, std::int32_t channels, float& gain, float& offset) {
    if (model.C2 == 0.0 || channels < 2) {
        gain = static_cast<float>(model.C1);
        offset = static_cast<float>(model.C0);
        return;
    }
    // Least squares over x = 0 .. n-1 in closed form, from the means of x, x^2 and x^3.
    const double last = static_cast<double>(channels - 1);
    const double meanX = last / 2.0;
    const double meanX2 = last * (2.0 * last + 1.0) / 6.0;
    const double meanX3 = last * last * (last + 1.0) / 4.0;
    const double slope = model.C1 + model.C2 * (meanX3 - meanX * meanX2) / (meanX2 - meanX * meanX);
    gain = static_cast<float>(slope);
    offset = static_cast<float>(model.C0 + model.C1 * meanX + model.C2 * meanX2 - slope * meanX);
}

// Keeps both forms in step: the exact model, plus the best straight line over the spectrum's
// channels for the header fields.
void SetFittedCalibration(EnergyCalibration& calibration, const Coefficients& model, std::int32_t channels,
                          std::string_view unit) {
    calibration.Fitted = true;
    calibration.C0 = model.C0;
    calibration.C1 = model.C1;
    calibration.C2 = model.C2;
    BestStraightLine(model, channels, calibration.Gain, calibration.Offset);
    SetFieldText(calibration.Unit, unit);
    calibration.Valid = 1;
}

void StoreExtendedCalibration(SpectrumHeader& header, const EnergyCalibration& calibration) {
    const std::span<std::uint8_t> bytes = ExtendedBytes(header);
    const std::string unit = FieldText(calibration.Unit);
    // The record is needed only when the plain gain and offset cannot carry the calibration: a
    // quadratic term or a unit other than keV.
    const bool needed = calibration.Valid != 0 && calibration.Fitted && (calibration.C2 != 0.0 || unit != "keV");
    if (!needed) {
        // A record of an earlier calibration would override the header's own fields on reading.
        if (HasMarker(bytes)) std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
        return;
    }
    std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
    std::copy(kExtendedMarker.begin(), kExtendedMarker.end(), bytes.begin());
    // The layout after the 4-byte tag is C0, C1 and C2 as doubles at bytes 4, 12 and 20, then the
    // unit text from byte 28.
    WriteF64(bytes, kMarkerBytes, calibration.C0);
    WriteF64(bytes, kMarkerBytes + 8, calibration.C1);
    WriteF64(bytes, kMarkerBytes + 16, calibration.C2);
    // Cut one byte short of the field, so a zero from the fill above remains as the terminator
    // that reading requires.
    const std::string_view text = CutAtCharacter(unit, kExtendedUnitBytes - 1);
    std::copy(text.begin(), text.end(), bytes.begin() + kMarkerBytes + 24);
}

bool ReadExtendedCalibration(const SpectrumHeader& header, Coefficients& model, std::string& unit) {
    const std::span<const std::uint8_t> bytes = ExtendedBytes(header);
    if (!HasMarker(bytes)) return false;
    const Coefficients m{ReadF64(bytes, kMarkerBytes), ReadF64(bytes, kMarkerBytes + 8),
                         ReadF64(bytes, kMarkerBytes + 16)};
    // A record out of range is ignored, and the caller falls back to the header's plain fields.
    if (!ModelInRange(m)) return false;
    const std::span<const std::uint8_t> text = bytes.subspan(kMarkerBytes + 24, kExtendedUnitBytes);
    const auto end = std::find(text.begin(), text.end(), std::uint8_t{0});
    // Without its NUL inside the field the text is damaged.
    if (end == text.end()) return false;
    model = m;
    unit.assign(text.begin(), end);
    return true;
}

// Parses through a double and refuses values past float range, so "1e39" fails instead of becoming
// infinity.
bool TryStrToSingle(std::string_view text, float& value) {
    double v = 0.0;
    if (!TryStrToFloat(text, v) || std::fabs(v) > kFloatMax) return false;
    value = static_cast<float>(v);
    return true;
}

// Builds the line through (cL, eL) and (cH, eH) in float. Example: channels 100 and 300 at 50 and
// 150 keV give gain 100/200 = 0.5 and offset 150 − 0.5·300 = 0. Gain and offset are left unchanged
// unless the result is Done.
CalibrationOutcome ComputeCalibration(float cL, float cH, float eL, float eH, float& gain, float& offset) {
    if (cL == cH) return CalibrationOutcome::EqualChannels;
    const float channels = cH - cL;
    const float energies = eH - eL;
    if (!std::isfinite(channels) || !std::isfinite(energies)) return CalibrationOutcome::OutOfRange;
    const float g = energies / channels;
    const float product = g * cH;
    const float o = eH - product;
    if (!std::isfinite(product) || !CalibrationInRange(g, o)) return CalibrationOutcome::OutOfRange;
    gain = g;
    offset = o;
    return CalibrationOutcome::Done;
}

// Bounds the energy at channel ±2^31: a gain of 1e30 gives about 2.1e39, past the float maximum of
// 3.4e38, and is refused.
bool CalibrationInRange(float gain, float offset) {
    if (!std::isfinite(gain) || !std::isfinite(offset)) return false;
    return std::fabs(static_cast<double>(gain)) * kLargestChannelMagnitude + std::fabs(static_cast<double>(offset)) <=
           kFloatMax;
}

void TakeHeaderCalibration(EnergyCalibration& calibration, const SpectrumHeader& header) {
    Coefficients model;
    std::string unit;
    // The extended record wins; Gain and Offset are replaced only when the header's own pair is in
    // range, otherwise the previous pair stays.
    if (ReadExtendedCalibration(header, model, unit)) {
        calibration.Fitted = true;
        calibration.C0 = model.C0;
        calibration.C1 = model.C1;
        calibration.C2 = model.C2;
        // The header's own fields hold the straight line that readers of the plain layout use.
        if (CalibrationInRange(header.CalibrationGain, header.CalibrationOffset)) {
            calibration.Gain = header.CalibrationGain;
            calibration.Offset = header.CalibrationOffset;
        }
        SetFieldText(calibration.Unit, unit);
        calibration.Valid = 1;
        return;
    }
    // A header whose CalibrationMarker is 1.0 leaves the calibration unchanged.
    if (header.CalibrationMarker == 1.0f) return;
    // A header that nothing has filled (an empty work memory) is all zero: a zero gain gives every
    // channel one energy and is no calibration; the operator's own stays.
    if (header.CalibrationGain == 0.0f) return;
    if (!CalibrationInRange(header.CalibrationGain, header.CalibrationOffset)) return;
    calibration.Gain = header.CalibrationGain;
    calibration.Offset = header.CalibrationOffset;
    calibration.Fitted = false;
    calibration.Valid = 1;
}

}  // namespace ztmca
