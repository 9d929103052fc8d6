/*
 * Turns a ForeignSpectrum from any reader into a DecodedSpectrum. TakeForeignSpectrum checks and
 * rounds the counts, sums neighbours until they fit a memory, converts times to tenths, keeps a
 * valid start and the ROI windows, then hands the coefficients to TakeCalibration. That scales
 * them to keV, moves them onto the summed channels and straightens them with
 * StraightenedCalibration, whose least-squares line is what the header's gain and offset hold.
 * Every change is reported through one say callback into Notice, and also into ReadNotice when it
 * concerns the file itself. The unsummed counts, keV coefficients and windows go to out.File for
 * conversions.
 */
#include "formats/import_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

#include "app/energy_calibration.h"
#include "formats/exchange_text.h"
#include "formats/export_facts.h"

namespace ztmca {

namespace {

// MemorySizeFor walks these in order, so they must stay ascending.
constexpr std::array<std::int32_t, 5> kMemorySizes = {512, 1024, 2048, 4096, 8192};

// Seconds to the header's 0.1 s units; false when negative or beyond what the header holds.
bool TenthsOf(double seconds, std::int32_t& tenths) {
    // The range is checked before rounding, and 12.34 s gives 123 tenths; NaN, infinity and
    // negatives all fail, which the caller turns into an error.
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds * 10.0 > std::numeric_limits<std::int32_t>::max())
        return false;
    tenths = static_cast<std::int32_t>(std::lround(seconds * 10.0));
    return true;
}

bool ValidStart(const ForeignSpectrum& s) {
    // A second of 60 is let through here and stored as 59 by TakeForeignSpectrum.
    return s.Year >= 1 && s.Year <= 9999 && s.Month >= 1 && s.Month <= 12 && s.Day >= 1 && s.Day <= 31 &&
           s.Hour >= 0 && s.Hour <= 23 && s.Minute >= 0 && s.Minute <= 59 && s.Second >= 0 && s.Second <= 60;
}

// Blank, or beginning with "ch" in any case ("Channel", "channels"): the numbers are channel
// positions, so no calibration is taken.
bool IsChannelUnit(std::string_view unit) { return TrimBlanks(unit).empty() || StartsWithIgnoringCase(TrimBlanks(unit), "ch"); }

std::string ShortText(double value) {
    char text[32];
    // Three significant digits: 0.66667 gives "0.667".
    std::snprintf(text, sizeof text, "%.3g", value);
    return text;
}

// The largest distance between the quadratic and the line over channels 0..m-1: at the ends or
// at the channels beside the vertex of their difference.
double LargestLineError(double c0, double c1, double c2, double offset, double gain, std::size_t m) {
    const double last = static_cast<double>(m - 1);
    const auto distance = [&](double x) { return std::abs(c0 + c1 * x + c2 * x * x - (offset + gain * x)); };
    double worst = std::max(distance(0.0), distance(last));
    if (c2 != 0.0) {
        // Only reached after a replacement, which needs at least two channels. Example c0=0, c1=1,
        // c2=1 over three channels with the line offset -1/3, gain 3: both ends are off by 1/3,
        // the vertex -(1-3)/2 = 1 by 2/3, the largest.
        const double vertex = -(c1 - gain) / (2.0 * c2);
        for (const double x : {std::floor(vertex), std::ceil(vertex)})
            if (x > 0.0 && x < last) worst = std::max(worst, distance(x));
    }
    return worst;
}

// The polynomial in keV where the unit is an energy (else in the file's own unit, said so), summed
// as the channels were, and as the memory's straight line.
template <typename Say>
void TakeCalibration(const ForeignSpectrum& in, std::size_t factor, std::size_t m, SpectrumSnapshot& s,
                     std::vector<double>& fileKeV, const Say& say) {
    // Fewer than two coefficients give no line, and the spectrum stays uncalibrated.
    if (in.Coefficients.size() < 2) return;
    double scale = KeVPerUnit(in.Unit);
    std::string unit = "keV";
    if (scale == 0.0) {
        // A longer text such as "Energy (keV)" is read word by word; the unit then stays "keV" and
        // the coefficients count as keV.
        scale = KeVPerUnitText(in.Unit);
        if (scale > 0.0) {
            say("energy unit \"" + in.Unit + "\" read as " + (scale == 0.001 ? "eV" : scale == 1.0 ? "keV" : "MeV"),
                true);
        } else if (IsChannelUnit(in.Unit)) {
            return;
        } else {
            // Numbers in a unit that is no energy are still the file's numbers: kept, and said.
            scale = 1.0;
            unit = CutText(in.Unit, 7);
            say("energy unit \"" + in.Unit + "\" is not eV, keV or MeV: calibration kept in \"" + unit + "\"", true);
        }
    }
    const double c0 = in.Coefficients[0] * scale, c1 = in.Coefficients[1] * scale;
    const double c2 = in.Coefficients.size() >= 3 ? in.Coefficients[2] * scale : 0.0;
    // Only terms past the square that are not zero are reported; trailing zeros are dropped
    // silently.
    if (std::any_of(in.Coefficients.begin() + std::min<std::ptrdiff_t>(3, static_cast<std::ptrdiff_t>(in.Coefficients.size())),
                    in.Coefficients.end(), [](double c) { return c != 0.0; }))
        say("energy terms beyond the square dropped", true);
    // A zero linear term is refused along with non-finite values, and this notice counts as one
    // about the file.
    if (!std::isfinite(c0) || !std::isfinite(c1) || !std::isfinite(c2) || c1 == 0.0) {
        say("energy calibration out of range, not taken", true);
        return;
    }
    // Only an energy unit fills the file's coefficients for other formats; a foreign unit leaves
    // them empty, so FactsOf(DecodedSpectrum) writes the file uncalibrated.
    if (unit == "keV") fileKeV = {c0, c1, c2};
    // A summed channel sits at the mean energy of its channels: old index factor x j + (factor - 1) / 2.
    const double f = static_cast<double>(factor), half = (f - 1.0) / 2.0;
    // Example factor 2, c0=0, c1=10, c2=0: half is 0.5, so d0=5 and d1=20; summed channel 0 holds
    // old channels 0 and 1 at 0 and 10 keV, mean 5.
    const double d0 = c0 + c1 * half + c2 * half * half, d1 = f * c1 + 2.0 * f * c2 * half, d2 = f * f * c2;
    double offset = 0.0, gain = 0.0;
    const std::string dropped = StraightenedCalibration(d0, d1, d2, m, unit, offset, gain);
    // The header stores floats, so the range check is made on the float values that will be
    // written.
    const float g = static_cast<float>(gain), o = static_cast<float>(offset);
    if (!std::isfinite(gain) || !std::isfinite(offset) || g == 0.0f || !CalibrationInRange(g, o)) {
        say("energy calibration out of range, not taken", false);
        return;
    }
    s.Calibrated = true;
    s.Gain = g;
    s.Offset = o;
    s.Unit = unit;
    SpectrumHeader& h = s.Header;
    h.CalibrationMarker = 0.0f;
    h.CalibrationGain = g;
    h.CalibrationOffset = o;
    // With no square term the line is the whole calibration, so no extended record is written.
    if (d2 == 0.0) {
        if (!dropped.empty()) say(dropped, false);
        return;
    }
    // The square term goes into the header's extended record; its own fields keep the line.
    EnergyCalibration model;
    // The record holds the quadratic on the summed channels next to the same float line as the
    // header fields, in the same unit.
    model.Valid = 1;
    model.Fitted = true;
    model.C0 = d0;
    model.C1 = d1;
    model.C2 = d2;
    model.Gain = g;
    model.Offset = o;
    SetFieldText(model.Unit, unit);
    StoreExtendedCalibration(h, model);
    s.Fitted = true;
    s.C0 = d0;
    s.C1 = d1;
    s.C2 = d2;
    if (!dropped.empty()) say(dropped + "; kept whole in the header's extended calibration record", false);
}

}  // namespace

void AddNotice(std::string& notice, std::string_view text) {
    // The first text is added bare, so a notice never starts with "; ".
    if (!notice.empty()) notice += "; ";
    notice += text;
}

std::size_t SummingFactorFor(std::size_t channels) {
    if (channels > kMaxFileChannels) return 0;
    std::size_t factor = 1;
    while ((channels + factor - 1) / factor > static_cast<std::size_t>(kMaxChannels)) factor *= 2;
    return factor;
}

double KeVPerUnitText(std::string_view unit) {
    // Each pass skips non-letters and takes one run of letters as a word: "Energy Loss (eV)" tries
    // "Energy", "Loss", then "eV" and returns 0.001. A unit inside a longer word, as in "keVs", is
    // not found.
    for (std::size_t i = 0; i < unit.size();) {
        const auto letter = [&](std::size_t k) {
            const char c = unit[k];
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        };
        while (i < unit.size() && !letter(i)) ++i;
        const std::size_t start = i;
        while (i < unit.size() && letter(i)) ++i;
        if (const double factor = KeVPerUnit(unit.substr(start, i - start)); factor > 0.0) return factor;
    }
    return 0.0;
}

bool ParseStartDateTime(std::string_view text, ForeignSpectrum& s) {
    text = TrimBlanks(text);
    if (text.size() < 11 || (text[10] != 'T' && text[10] != ' ')) return false;
    std::vector<int> date;
    // Only digits and hyphens may stand in the date, so any other separator fails before
    // ParseDateFields is asked.
    if (text.substr(0, 10).find_first_not_of("0123456789-") != std::string_view::npos ||
        !ParseDateFields(text.substr(0, 10), "-", date) || date.size() != 3)
        return false;
    std::string_view clock = text.substr(11);
    // The zone is searched in the clock only, so the date's hyphens are never taken for an offset;
    // "hh:mm:ss+01:00" and "hh:mm:ss-05" both keep "hh:mm:ss".
    if (clock.ends_with('Z')) clock.remove_suffix(1);
    if (const std::size_t zone = clock.find_first_of("+-"); zone != std::string_view::npos) clock = clock.substr(0, zone);
    int hour = 0, minute = 0, second = 0;
    if (!ParseClock(clock, hour, minute, second)) return false;
    // Written only after every part has parsed, so a false return leaves s as it was.
    s.HasStart = true;
    s.Year = date[0], s.Month = date[1], s.Day = date[2];
    s.Hour = hour, s.Minute = minute, s.Second = second;
    return true;
}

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
    // Closed-form means over 0..last: for three channels (last 2) meanX is 1, meanX2 5/3 and
    // meanX3 3, so sxx is 2/3 and sxx2 4/3.
    const double meanX = last / 2.0;
    const double meanX2 = last * (2.0 * last + 1.0) / 6.0;  // mean of x^2
    const double meanX3 = last * last * (last + 1.0) / 4.0;  // mean of x^3
    const double sxx = meanX2 - meanX * meanX;
    const double sxx2 = meanX3 - meanX * meanX2;  // covariance of x and x^2
    // With c0=0, c1=1, c2=1 on three channels the gain is 1 + (4/3)/(2/3) = 3 and the offset 1 +
    // 5/3 - 3 = -1/3: the line through 0, 2, 6 with residuals 1/3, -2/3, 1/3.
    gain = c1 + c2 * (sxx > 0.0 ? sxx2 / sxx : 0.0);
    offset = c0 + c1 * meanX + c2 * meanX2 - gain * meanX;
    replaced = n > 1.0;
}

std::string StraightenedCalibration(double c0, double c1, double c2, std::size_t channels, std::string_view unit,
                                    double& offset, double& gain) {
    bool replaced = false;
    StraightCalibration(c0, c1, c2, channels, offset, gain, replaced);
    // An unchanged line gives an empty text, which callers test before saying anything.
    if (!replaced) return {};
    return "quadratic energy term replaced by the least-squares line: energies off by up to " +
           ShortText(LargestLineError(c0, c1, c2, offset, gain, channels)) + " " + std::string(unit) +
           " (square term " + FormatNumber(c2) + " " + std::string(unit) + " per channel squared)";
}

bool TakeForeignSpectrum(const ForeignSpectrum& in, DecodedSpectrum& out, std::string& error) {
    const std::size_t n = in.Counts.size();
    if (n == 0) {
        error = "no channel data";
        return false;
    }
    const std::size_t factor = SummingFactorFor(n);
    if (factor == 0) {
        error = std::to_string(n) + " channels: more than " + std::to_string(kMaxFileChannels) + " cannot be read";
        return false;
    }
    // Cleared first so nothing of an earlier decode, notices included, stays in out.
    out = DecodedSpectrum{};
    // Every notice goes to the window; those about the file itself also to other exchange formats.
    const auto say = [&out](const std::string& text, bool aboutTheFile) {
        AddNotice(out.Notice, text);
        if (aboutTheFile) AddNotice(out.ReadNotice, text);
    };
    if (!in.Notice.empty()) say(in.Notice, true);
    std::vector<std::int32_t>& counts = out.File.Counts;
    counts.resize(n);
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
        // std::round takes halves away from zero, so 2.5 becomes 3; 0.4 becomes 0 and still counts
        // as rounded.
        const double whole = std::round(value);
        if (whole > std::numeric_limits<std::int32_t>::max()) {
            error = "channel " + std::to_string(i) + ": count beyond 2147483647";
            return false;
        }
        if (whole != value) ++rounded;
        counts[i] = static_cast<std::int32_t>(whole);
    }
    SpectrumSnapshot& s = out.Spectrum;
    // Example 5 channels with factor 2: m is 3 and the last summed channel holds channel 4 alone.
    const std::size_t m = (n + factor - 1) / factor;
    for (std::size_t j = 0; j < m; ++j) {
        const std::size_t first = j * factor, last = std::min(n, first + factor) - 1;
        // Summed in 64 bits so the overflow is seen before narrowing; each count alone already
        // fits in 32 bits.
        std::int64_t sum = 0;
        for (std::size_t i = first; i <= last; ++i) sum += counts[i];
        if (sum > std::numeric_limits<std::int32_t>::max()) {
            error = "channels " + std::to_string(first) + " to " + std::to_string(last) + ": their sum is beyond 2147483647";
            return false;
        }
        s.Counts[j] = static_cast<std::int32_t>(sum);
    }
    const std::int32_t size = MemorySizeFor(m);
    if (factor > 1)
        say(std::to_string(n) + " channels summed " + std::to_string(factor) + " into one (" + std::to_string(m) +
                " channels)",
            false);
    // MemorySizeFor gives the smallest size at or above m, so the two differ whenever m is no
    // memory size, e.g. 5000 summed channels in 8192.
    if (static_cast<std::size_t>(size) != m)
        say(std::to_string(m) + " channels padded with zeros to " + std::to_string(size), false);
    if (rounded > 0) say(std::to_string(rounded) + " fractional counts rounded to whole counts", true);

    SpectrumHeader& h = s.Header;
    SetMakerLine(h);
    s.MemorySize = size;
    s.OwnChannels = static_cast<std::int32_t>(m);
    h.MemorySize = static_cast<std::int16_t>(size);
    // Out-of-range times refuse the spectrum, unlike a bad start, which only costs the start.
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
    } else if (in.HasStart) {
        char start[96];
        std::snprintf(start, sizeof start, "%04d-%02d-%02d %02d:%02d:%02d", in.Year, in.Month, in.Day, in.Hour,
                      in.Minute, in.Second);
        say(std::string("start ") + start + " is no date and time: dropped", true);
    }

    // Left at 1 when TakeCalibration takes no calibration; it writes 0 when it does.
    h.CalibrationMarker = 1.0f;
    TakeCalibration(in, factor, m, s, out.File.CoefficientsKeV, say);

    int slot = 0;
    const std::int64_t lastChannel = static_cast<std::int64_t>(n) - 1;
    for (const auto& [lo, hi] : in.Rois) {
        // Windows are clipped to the file's channels and ordered; every one goes to File.Rois at
        // the file's resolution, but only the first kSnapshotRois fill memory slots.
        const int a = static_cast<int>(std::clamp<std::int64_t>(std::min(lo, hi), 0, lastChannel));
        const int b = static_cast<int>(std::clamp<std::int64_t>(std::max(lo, hi), 0, lastChannel));
        out.File.Rois.emplace_back(a, b);
        if (slot == kSnapshotRois) continue;
        SnapshotRoi& roi = s.Rois[static_cast<std::size_t>(slot)];
        roi.On = true;
        // Integer division puts each end into the summed channel that holds it: with factor 4,
        // file window 10..17 becomes 2..4.
        roi.Lch = a / static_cast<int>(factor);
        roi.Hch = b / static_cast<int>(factor);
        h.RoiLch[static_cast<std::size_t>(slot)] = static_cast<std::int16_t>(roi.Lch);
        h.RoiHch[static_cast<std::size_t>(slot)] = static_cast<std::int16_t>(roi.Hch);
        ++slot;
    }

    // The title fills in only when the file has no comment.
    s.CommentBox = in.Comment.empty() ? in.Title : in.Comment;
    SetHeaderComment(h, s.CommentBox);
    s.Instrument = in.Instrument;
    out.ChannelsInFile = static_cast<std::int32_t>(n);
    return true;
}

SpectrumHeader ImportedHeader(const DecodedSpectrum& decoded, const RoiTable& current) {
    SpectrumHeader header = decoded.Spectrum.Header;
    // Colours always come from the current table; windows only for the slots the file left off.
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
