#include "formats/import_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "app/energy_calibration.h"
#include "formats/exchange_text.h"
#include "formats/export_facts.h"

namespace ztmca {

namespace {

constexpr std::array<std::int32_t, 5> kMemorySizes = {512, 1024, 2048, 4096, 8192};

// Seconds to the header's 0.1 s units; false when negative or beyond what the header holds.
bool TenthsOf(double seconds, std::int32_t& tenths) {
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds * 10.0 > std::numeric_limits<std::int32_t>::max())
        return false;
    tenths = static_cast<std::int32_t>(std::lround(seconds * 10.0));
    return true;
}

bool ValidStart(const ForeignSpectrum& s) {
    return s.Year >= 1 && s.Year <= 9999 && s.Month >= 1 && s.Month <= 12 && s.Day >= 1 && s.Day <= 31 &&
           s.Hour >= 0 && s.Hour <= 23 && s.Minute >= 0 && s.Minute <= 59 && s.Second >= 0 && s.Second <= 60;
}

void AddNotice(std::string& notice, const std::string& text) {
    if (!notice.empty()) notice += "; ";
    notice += text;
}

}  // namespace

std::int32_t MemorySizeFor(std::size_t channels) {
    for (const std::int32_t size : kMemorySizes)
        if (channels <= static_cast<std::size_t>(size)) return size;
    return 0;
}

void StraightCalibration(double c0, double c1, double c2, std::size_t channels, double& offset, double& gain,
                         bool& replaced) {
    const double last = channels > 0 ? static_cast<double>(channels - 1) : 0.0;
    offset = c0;
    gain = c1;
    replaced = false;
    // The square term's shift at the last channel, in channels of the linear term.
    if (c2 == 0.0 || std::abs(c2 * last * last) <= 0.5 * std::abs(c1)) return;
    // Least squares over x = 0..n-1 in closed form: mean of x and y, and the sums about the means.
    const double n = static_cast<double>(channels);
    const double meanX = last / 2.0;
    const double meanX2 = last * (2.0 * last + 1.0) / 6.0;  // mean of x^2
    const double meanX3 = last * last * (last + 1.0) / 4.0;  // mean of x^3
    const double sxx = meanX2 - meanX * meanX;
    const double sxx2 = meanX3 - meanX * meanX2;  // covariance of x and x^2
    gain = c1 + c2 * (sxx > 0.0 ? sxx2 / sxx : 0.0);
    offset = c0 + c1 * meanX + c2 * meanX2 - gain * meanX;
    replaced = n > 1.0;
}

bool TakeForeignSpectrum(const ForeignSpectrum& in, DecodedSpectrum& out, std::string& error) {
    const std::size_t n = in.Counts.size();
    if (n == 0) {
        error = "no channel data";
        return false;
    }
    const std::int32_t size = MemorySizeFor(n);
    if (size == 0) {
        error = std::to_string(n) + " channels: more than 8192 cannot be taken in";
        return false;
    }
    out = DecodedSpectrum{};
    SpectrumSnapshot& s = out.Spectrum;
    std::string notice;
    std::size_t rounded = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double value = in.Counts[i];
        if (!std::isfinite(value)) {
            error = "channel " + std::to_string(i) + ": count is not a number";
            return false;
        }
        if (value < 0.0) {
            error = "channel " + std::to_string(i) + ": negative count " + FormatNumber(value) +
                    " (only measured counts can be taken in)";
            return false;
        }
        const double whole = std::round(value);
        if (whole > std::numeric_limits<std::int32_t>::max()) {
            error = "channel " + std::to_string(i) + ": count beyond 2147483647";
            return false;
        }
        if (whole != value) ++rounded;
        s.Counts[i] = static_cast<std::int32_t>(whole);
    }
    if (static_cast<std::size_t>(size) != n)
        AddNotice(notice, std::to_string(n) + " channels padded with zeros to " + std::to_string(size));
    if (rounded > 0) AddNotice(notice, std::to_string(rounded) + " fractional counts rounded to whole counts");

    SpectrumHeader& h = s.Header;
    SetMakerLine(h);
    s.MemorySize = size;
    h.MemorySize = static_cast<std::int16_t>(size);
    if (!TenthsOf(in.LiveSeconds, h.LiveTime) || !TenthsOf(in.RealSeconds, h.RealTime)) {
        error = "live or real time out of range";
        return false;
    }
    if (in.HasStart && ValidStart(in)) {
        h.Year = static_cast<std::int16_t>(in.Year);
        h.Month = static_cast<std::int16_t>(in.Month);
        h.Day = static_cast<std::int16_t>(in.Day);
        h.Hour = static_cast<std::int16_t>(in.Hour);
        h.Minute = static_cast<std::int16_t>(in.Minute);
        h.Second = static_cast<std::int16_t>(std::min(in.Second, 59));
    }

    h.CalibrationMarker = 1.0f;
    const double keV = KeVPerUnit(in.Unit);
    if (in.Coefficients.size() >= 2 && keV > 0.0) {
        const double c2 = in.Coefficients.size() >= 3 ? in.Coefficients[2] : 0.0;
        double offset = 0.0, gain = 0.0;
        bool replaced = false;
        StraightCalibration(in.Coefficients[0] * keV, in.Coefficients[1] * keV, c2 * keV, n, offset, gain, replaced);
        const float g = static_cast<float>(gain), o = static_cast<float>(offset);
        if (std::isfinite(gain) && std::isfinite(offset) && g != 0.0f && CalibrationInRange(g, o)) {
            s.Calibrated = true;
            s.Gain = g;
            s.Offset = o;
            s.Unit = "keV";
            h.CalibrationMarker = 0.0f;
            h.CalibrationGain = g;
            h.CalibrationOffset = o;
            if (c2 != 0.0) {
                // The square term goes into the header's extended record; its own fields keep the line.
                EnergyCalibration model;
                model.Valid = 1;
                model.Fitted = true;
                model.C0 = in.Coefficients[0] * keV;
                model.C1 = in.Coefficients[1] * keV;
                model.C2 = c2 * keV;
                model.Gain = g;
                model.Offset = o;
                SetFieldText(model.Unit, "keV");
                StoreExtendedCalibration(h, model);
                s.Fitted = true;
                s.C0 = model.C0;
                s.C1 = model.C1;
                s.C2 = model.C2;
            }
            if (replaced)
                AddNotice(notice, "quadratic energy term replaced by the least-squares line in the header's own "
                                  "fields, kept whole in its extended calibration record");
        } else {
            AddNotice(notice, "energy calibration out of range, not taken");
        }
    }

    int slot = 0;
    for (const auto& [lo, hi] : in.Rois) {
        if (slot == kSnapshotRois) break;
        const std::int64_t last = static_cast<std::int64_t>(n) - 1;
        const auto a = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::min(lo, hi), 0, last));
        const auto b = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::max(lo, hi), 0, last));
        SnapshotRoi& roi = s.Rois[static_cast<std::size_t>(slot)];
        roi.On = true;
        roi.Lch = a;
        roi.Hch = b;
        h.RoiLch[static_cast<std::size_t>(slot)] = static_cast<std::int16_t>(a);
        h.RoiHch[static_cast<std::size_t>(slot)] = static_cast<std::int16_t>(b);
        ++slot;
    }

    s.CommentBox = in.Comment.empty() ? in.Title : in.Comment;
    SetHeaderComment(h, s.CommentBox);
    s.Instrument = in.Instrument;
    out.ChannelsInFile = static_cast<std::int32_t>(n);
    out.Notice = notice;
    return true;
}

SpectrumHeader ImportedHeader(const DecodedSpectrum& decoded, const RoiTable& current) {
    SpectrumHeader header = decoded.Spectrum.Header;
    for (std::size_t k = 0; k < static_cast<std::size_t>(kRoiCount); ++k) {
        const RoiEntry& roi = current.Entries[k];
        header.RoiColor[k] = static_cast<std::int16_t>(roi.Color);
        if (decoded.Spectrum.Rois[k].On) continue;
        header.RoiLch[k] = static_cast<std::int16_t>(roi.RoiLch);
        header.RoiHch[k] = static_cast<std::int16_t>(roi.RoiHch);
    }
    return header;
}

}  // namespace ztmca
