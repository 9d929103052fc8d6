/*
 * Writes and reads the integer CHN format. EncodeChn checks the counts, then fills a zeroed buffer
 * of header, counts and trailer: the type and two fixed words, an ASCII start date and clock, real
 * and live times in ticks, the first channel and the channel count, then the calibration tag,
 * three float coefficients and two length-prefixed descriptions. DecodeChn checks the type and
 * that the declared channels fit, reads counts and times, keeps a date only when every field
 * reads, and reads the trailer only when it is whole; its result goes through TakeForeignSpectrum.
 */
#include "formats/chn_format.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "formats/export_facts.h"
#include "formats/exchange_text.h"
#include "formats/import_rules.h"
#include "graphics/byte_order.h"

namespace ztmca {

namespace {

constexpr std::int16_t kChnType = -1;
constexpr std::int16_t kLinearTag = -101;
constexpr std::int16_t kQuadraticTag = -102;
// Times are stored as whole ticks of 1/50 s: 2.5 s is written as 125 ticks and read back as 125 /
// 50 = 2.5 s.
constexpr double kTicksPerSecond = 50.0;
constexpr std::size_t kDescriptionBytes = 63;
constexpr std::size_t kDetectorAt = 256;
constexpr std::size_t kSampleAt = 320;

void PutAscii(std::span<std::uint8_t> bytes, std::size_t at, std::string_view text) {
    // No bounds check: callers keep at + text.size() within bytes.
    for (std::size_t i = 0; i < text.size(); ++i) bytes[at + i] = static_cast<std::uint8_t>(text[i]);
}

std::string GetAscii(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char>(bytes[at + i]);
    return text;
}

void PutDescription(std::span<std::uint8_t> trailer, std::size_t at, std::string_view text) {
    // A description is one length byte and then at most 63 ASCII characters; longer text is cut,
    // so the byte never exceeds 63.
    const std::string ascii = AsciiOnly(text).substr(0, kDescriptionBytes);
    trailer[at] = static_cast<std::uint8_t>(ascii.size());
    PutAscii(trailer, at + 1, ascii);
}

std::string GetDescription(std::span<const std::uint8_t> trailer, std::size_t at) {
    // A length byte above 63 is capped so the read stays inside the description's field.
    const std::size_t length = std::min<std::size_t>(trailer[at], kDescriptionBytes);
    return std::string(TrimBlanks(GetAscii(trailer, at + 1, length)));
}

std::uint32_t Ticks(double seconds) {
    // Rounded to the nearest tick before the cast to uint32.
    return static_cast<std::uint32_t>(std::lround(seconds * kTicksPerSecond));
}

}  // namespace

bool EncodeChn(const ExportFacts& f, std::vector<std::uint8_t>& out, std::string& error) {
    if (f.Counts.empty()) {
        error = "no channels to write";
        return false;
    }
    // Counts are written as uint32, so a negative count is refused rather than wrapped.
    for (std::size_t i = 0; i < f.Counts.size(); ++i) {
        if (f.Counts[i] < 0) {
            error = "channel " + std::to_string(i) + ": CHN holds no negative counts";
            return false;
        }
    }
    const std::size_t n = f.Counts.size();
    // The channel count is a uint16 at byte 30, so 65535 is the most it can hold.
    if (n > 65535) {
        error = std::to_string(n) + " channels: CHN holds at most 65535";
        return false;
    }
    // Zero-filled, so every field not written below, including unused coefficients and description
    // bytes, stays zero.
    out.assign(kChnHeaderBytes + 4 * n + kChnTrailerBytes, 0);
    const std::span<std::uint8_t> b(out);
    WriteI16(b, 0, kChnType);
    WriteI16(b, 2, 1);
    WriteI16(b, 4, 1);
    // Two-digit year and a century flag: only 1900..2099 can be written; others go without a date.
    if (f.HasStart && f.Year >= 1900 && f.Year <= 2099) {
        char text[16];
        std::snprintf(text, sizeof text, "%02d", f.Second);
        PutAscii(b, 6, text);
        // Day, three-letter month, two-digit year and a century flag: day 5 of 2024 gives "05",
        // the month, "24" and "1".
        std::snprintf(text, sizeof text, "%02d%.3s%02d%c", f.Day, MonthAbbreviation(f.Month).data(), f.Year % 100,
                      f.Year >= 2000 ? '1' : '0');
        PutAscii(b, 16, text);
        // Hour and minute as four digits: 14:07 gives "1407".
        std::snprintf(text, sizeof text, "%02d%02d", f.Hour, f.Minute);
        PutAscii(b, 24, text);
    } else {
        PutAscii(b, 6, "  ");
        PutAscii(b, 16, "        ");
        PutAscii(b, 24, "    ");
    }
    WriteU32(b, 8, Ticks(f.RealSeconds));
    WriteU32(b, 12, Ticks(f.LiveSeconds));
    // The first channel is always written as 0; the counts start at channel 0.
    WriteU16(b, 28, 0);
    WriteU16(b, 30, static_cast<std::uint16_t>(n));
    for (std::size_t i = 0; i < n; ++i) WriteU32(b, kChnHeaderBytes + 4 * i, static_cast<std::uint32_t>(f.Counts[i]));
    const std::span<std::uint8_t> trailer = b.subspan(kChnHeaderBytes + 4 * n);
    // Without a calibration the coefficients stay zero, which readers take as none.
    WriteI16(trailer, 0, f.Calibrated ? kQuadraticTag : kLinearTag);
    WriteF32(trailer, 4, static_cast<float>(f.ModelKeV[0]));
    WriteF32(trailer, 8, static_cast<float>(f.ModelKeV[1]));
    WriteF32(trailer, 12, static_cast<float>(f.ModelKeV[2]));
    PutDescription(trailer, kDetectorAt, f.Instrument);
    PutDescription(trailer, kSampleAt, f.Comment);
    return true;
}

bool DecodeChn(std::span<const std::uint8_t> bytes, DecodedSpectrum& out, std::string& error) {
    if (bytes.size() < kChnHeaderBytes) {
        error = "byte " + std::to_string(bytes.size()) + ": file ends inside the 32-byte CHN header";
        return false;
    }
    if (ReadI16(bytes, 0) != kChnType) {
        error = "byte 0: not an integer CHN file (type -1 expected)";
        return false;
    }
    // Up to 65535 channels; the check below makes sure all of them fit in the bytes given.
    const std::size_t n = ReadU16(bytes, 30);
    const std::size_t end = kChnHeaderBytes + 4 * n;
    if (bytes.size() < end) {
        error = "byte 30: " + std::to_string(n) + " channels need " + std::to_string(end) + " bytes, the file has " +
                std::to_string(bytes.size());
        return false;
    }
    ForeignSpectrum s;
    s.Counts.resize(n);
    for (std::size_t i = 0; i < n; ++i) s.Counts[i] = ReadU32(bytes, kChnHeaderBytes + 4 * i);
    // A nonzero first channel is only noted; the counts are still placed from channel 0.
    if (const std::uint16_t first = ReadU16(bytes, 28); first != 0)
        AddNotice(s.Notice, "byte 28: first channel " + std::to_string(first) + ", the counts are taken from channel 0");
    s.RealSeconds = ReadU32(bytes, 8) / kTicksPerSecond;
    s.LiveSeconds = ReadU32(bytes, 12) / kTicksPerSecond;

    // A date that does not read is taken as none: the counts and times are still good.
    const std::string date = GetAscii(bytes, 16, 8);
    std::vector<int> day, year, clock, second;
    // The eight date bytes hold the day in 0..1, month in 2..4, year in 5..6 and the century flag
    // in 7; each numeric field must read as exactly one number, or the date is dropped.
    if (ParseDateFields(date.substr(0, 2), "", day) && day.size() == 1 && ParseDateFields(date.substr(5, 2), "", year) &&
        year.size() == 1 && ParseDateFields(GetAscii(bytes, 24, 4), "", clock) && clock.size() == 1 &&
        ParseDateFields(GetAscii(bytes, 6, 2), "", second) && second.size() == 1) {
        const int month = MonthFromAbbreviation(date.substr(2, 3));
        if (month > 0) {
            s.HasStart = true;
            // Flag '0' means the 1900s and any other character the 2000s: year 97 with flag '1'
            // gives 2097.
            s.Year = (date[7] == '0' ? 1900 : 2000) + year[0];
            s.Month = month;
            s.Day = day[0];
            // The clock reads as one number: "1407" gives 1407, hour 14 and minute 7.
            s.Hour = clock[0] / 100;
            s.Minute = clock[0] % 100;
            s.Second = second[0];
        }
    }

    // A file cut inside the trailer keeps its counts and times but gets no calibration or
    // descriptions.
    if (bytes.size() >= end + kChnTrailerBytes) {
        const std::span<const std::uint8_t> trailer = bytes.subspan(end, kChnTrailerBytes);
        const std::int16_t tag = ReadI16(trailer, 0);
        if (tag == kLinearTag || tag == kQuadraticTag) {
            const double c0 = ReadF32(trailer, 4), c1 = ReadF32(trailer, 8);
            // Under the linear tag the third coefficient is ignored, even when nonzero in the
            // file.
            const double c2 = tag == kQuadraticTag ? ReadF32(trailer, 12) : 0.0;
            // A zero gain or any non-finite coefficient leaves the calibration untaken.
            if (c1 != 0.0 && std::isfinite(c0) && std::isfinite(c1) && std::isfinite(c2)) s.Coefficients = {c0, c1, c2};
        }
        s.Instrument = GetDescription(trailer, kDetectorAt);
        s.Comment = GetDescription(trailer, kSampleAt);
    }
    return TakeForeignSpectrum(s, out, error);
}

}  // namespace ztmca
