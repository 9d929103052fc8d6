/*
 * Writes and reads EMSA/MAS spectral text files. EncodeMsa turns ExportFacts into CRLF keyword
 * lines, with one count per line between #SPECTRUM and #ENDOFDATA and the calibration as XPERCHAN
 * and OFFSET in keV or eV. DecodeMsa reads the lines in one pass, requires #FORMAT first, collects
 * counts after #SPECTRUM, then fills a ForeignSpectrum and hands it to TakeForeignSpectrum for the
 * common rules. A bad date or time or a disagreeing NPOINTS only adds to the notice; a bad number
 * or a misplaced line refuses the file.
 */
#include "formats/msa_format.h"

#include <cstdio>

#include "formats/export_facts.h"
#include "formats/exchange_text.h"
#include "formats/import_rules.h"

namespace ztmca {

namespace {

constexpr std::size_t kTitleChars = 64;
// The "#", a 12-character key and ": " make 15 characters, so 65 more reach 80.
constexpr std::size_t kValueChars = 65;  // keeps every line within 80 characters

void Keyword(std::string& text, std::string_view key, std::string_view value) {
    char head[32];
    // %-12.12s pads short keys with blanks and cuts longer ones at 12, so "LIVETIME  -s" keeps its
    // unit suffix and the colons line up.
    std::snprintf(head, sizeof head, "#%-12.12s: ", std::string(key).c_str());
    text += head;
    text += AsciiOnly(value).substr(0, kValueChars);
    text += "\r\n";
}

std::string LineError(std::size_t index, std::string_view what) {
    return "line " + std::to_string(index + 1) + ": " + std::string(what);
}

}  // namespace

bool EncodeMsa(const ExportFacts& f, std::vector<std::uint8_t>& out, std::string& error) {
    if (f.Counts.empty()) {
        error = "no channels to write";
        return false;
    }
    std::string text;
    // Without a newline find gives npos and substr takes the whole comment; a blank first line
    // falls back to the file name.
    std::string title = f.Comment.substr(0, f.Comment.find('\n'));
    if (TrimBlanks(title).empty()) title = f.Name;
    Keyword(text, "FORMAT", "EMSA/MAS Spectral Data File");
    Keyword(text, "VERSION", "1.0");
    Keyword(text, "TITLE", AsciiOnly(title).substr(0, kTitleChars));
    char date[32] = "", time[32] = "";
    if (f.HasStart) {
        // DD-MMM-YYYY with the month upper-cased, and HH:MM with the seconds dropped; without a
        // start both keywords are written empty.
        std::snprintf(date, sizeof date, "%02d-%s-%04d", f.Day, std::string(MonthAbbreviation(f.Month)).c_str(), f.Year);
        for (char* c = date; *c; ++c)
            if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
        std::snprintf(time, sizeof time, "%02d:%02d", f.Hour, f.Minute);
    }
    Keyword(text, "DATE", date);
    Keyword(text, "TIME", time);
    Keyword(text, "OWNER", "");
    // NPOINTS and NCOLUMNS carry a trailing point, e.g. "1024.".
    Keyword(text, "NPOINTS", std::to_string(f.Counts.size()) + ".");
    Keyword(text, "NCOLUMNS", "1.");
    // eV stays eV (the EDS habit); every other energy unit is written in keV.
    const double scale = f.UnitWasEv ? 1000.0 : 1.0;
    Keyword(text, "XUNITS", !f.Calibrated ? "Channel" : f.UnitWasEv ? "eV" : "keV");
    Keyword(text, "YUNITS", "counts");
    Keyword(text, "DATATYPE", "Y");
    Keyword(text, "XPERCHAN", f.Calibrated ? FormatFloat(f.GainKeV * scale) : "1.0");
    Keyword(text, "OFFSET", f.Calibrated ? FormatFloat(f.OffsetKeV * scale) : "0.0");
    Keyword(text, "SIGNALTYPE", "EDS");
    Keyword(text, "LIVETIME  -s", FormatNumber(f.LiveSeconds));
    // A real time of 0 means not known, so the keyword is left out.
    if (f.RealSeconds > 0.0) Keyword(text, "REALTIME  -s", FormatNumber(f.RealSeconds));
    if (!f.Calibrated) Keyword(text, "COMMENT", kChannelsRemark);
    Keyword(text, "SPECTRUM", "Spectral Data Starts Here");
    for (const std::int32_t c : f.Counts) {
        // The trailing comma on each line is skipped by DecodeMsa as an empty field.
        text += std::to_string(c);
        text += ",\r\n";
    }
    Keyword(text, "ENDOFDATA", "End Of Data and File");
    out.assign(text.begin(), text.end());
    return true;
}

bool DecodeMsa(std::span<const std::uint8_t> bytes, DecodedSpectrum& out, std::string& error) {
    const std::vector<std::string_view> lines = SplitLines(bytes);
    ForeignSpectrum s;
    // The unit stays blank until XUNITS is read, so a file without it reads as channels and takes
    // no calibration.
    s.Unit.clear();
    bool data = false, xy = false, sawFormat = false;
    double perChannel = 0.0, offset = 0.0;
    bool hasPerChannel = false, hasOffset = false, badTime = false;
    std::int64_t points = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.starts_with('#')) {
            const std::size_t colon = line.find(':');
            if (colon == std::string_view::npos) {
                error = LineError(i, "keyword without \":\"");
                return false;
            }
            std::string_view key = TrimBlanks(line.substr(1, colon - 1));
            // The key ends at the first blank, tab or hyphen, so "LIVETIME  -s" and "REALTIME-s"
            // match as LIVETIME and REALTIME.
            key = TrimBlanks(key.substr(0, key.find_first_of(" \t-")));
            const std::string_view value = TrimBlanks(line.substr(colon + 1));
            // The first keyword line must be #FORMAT with an EMSA/MAS value; blank lines before it
            // are allowed by the check below.
            if (!sawFormat) {
                if (!EqualsIgnoringCase(key, "FORMAT") || !StartsWithIgnoringCase(value, "EMSA/MAS")) {
                    error = LineError(i, "not an EMSA/MAS file (#FORMAT first)");
                    return false;
                }
                sawFormat = true;
            }
            // Everything after #ENDOFDATA is ignored, further data included.
            if (EqualsIgnoringCase(key, "ENDOFDATA")) break;
            if (data) {
                error = LineError(i, "keyword inside the data");
                return false;
            }
            double number = 0.0;
            const bool numeric = ParseNumber(value, number);
            const auto need = [&](bool ok) {
                if (!ok) error = LineError(i, "#" + std::string(key) + " is not a number");
                return ok;
            };
            if (EqualsIgnoringCase(key, "SPECTRUM")) {
                data = true;
            } else if (EqualsIgnoringCase(key, "TITLE")) {
                s.Title = std::string(value);
            } else if (EqualsIgnoringCase(key, "DATE")) {
                // A date that does not read costs the date, never the spectrum.
                const std::size_t a = value.find('-'), b = value.rfind('-');
                std::vector<int> day, year;
                // a and b are the first and last hyphens; with one hyphen or none they are equal,
                // the month is 0 and only a notice is added.
                const int month = a != b ? MonthFromAbbreviation(value.substr(a + 1, b - a - 1)) : 0;
                if (month == 0 || !ParseDateFields(value.substr(0, a), "", day) || day.size() != 1 ||
                    !ParseDateFields(value.substr(b + 1), "", year) || year.size() != 1) {
                    AddNotice(s.Notice, LineError(i, value.empty() ? "#DATE is empty, no start taken"
                                                                   : "#DATE \"" + std::string(value) +
                                                                         "\" is not DD-MMM-YYYY, no start taken"));
                } else {
                    s.HasStart = true;
                    s.Day = day[0], s.Month = month, s.Year = year[0];
                }
            } else if (EqualsIgnoringCase(key, "TIME") && !value.empty()) {
                // ParseClock writes straight into the start fields; badTime clears HasStart once
                // all lines are read, whichever of #DATE and #TIME comes first.
                if (!ParseClock(value, s.Hour, s.Minute, s.Second)) {
                    AddNotice(s.Notice, LineError(i, "#TIME \"" + std::string(value) + "\" is not HH:MM, no start taken"));
                    badTime = true;
                }
            } else if (EqualsIgnoringCase(key, "NPOINTS")) {
                // Only compared with the data at the end; a fractional value is truncated.
                if (!need(numeric && number >= 0.0 && number <= 1e9)) return false;
                points = static_cast<std::int64_t>(number);
            } else if (EqualsIgnoringCase(key, "DATATYPE")) {
                // XY data alternate energy and count; only the counts are kept.
                xy = EqualsIgnoringCase(value, "XY");
            } else if (EqualsIgnoringCase(key, "XUNITS")) {
                s.Unit = std::string(value);
            } else if (EqualsIgnoringCase(key, "XPERCHAN")) {
                if (!need(numeric)) return false;
                perChannel = number, hasPerChannel = true;
            } else if (EqualsIgnoringCase(key, "OFFSET")) {
                if (!need(numeric)) return false;
                offset = number, hasOffset = true;
            } else if (EqualsIgnoringCase(key, "LIVETIME")) {
                if (!need(numeric)) return false;
                s.LiveSeconds = number;
            } else if (EqualsIgnoringCase(key, "REALTIME")) {
                if (!need(numeric)) return false;
                s.RealSeconds = number;
            }
            continue;
        }
        if (!data) {
            if (TrimBlanks(line).empty()) continue;
            error = LineError(i, sawFormat ? "data before #SPECTRUM" : "not an EMSA/MAS file (#FORMAT first)");
            return false;
        }
        std::size_t column = 0;
        for (std::string_view rest = line; !rest.empty();) {
            const std::size_t comma = rest.find(',');
            const std::string_view field = TrimBlanks(rest.substr(0, comma));
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
            if (field.empty()) continue;
            double value = 0.0;
            if (!ParseNumber(field, value)) {
                error = LineError(i, "value is not a number");
                return false;
            }
            // The column counter starts at 0 on each line, so in XY data the odd fields, the
            // second of each pair, are the counts.
            if (!xy || column++ % 2 == 1) s.Counts.push_back(value);
            // 65536 is also kMaxFileChannels, the most TakeForeignSpectrum accepts.
            if (s.Counts.size() > 65536) {
                error = LineError(i, "more than 65536 values");
                return false;
            }
        }
    }
    // A file with no keyword at all, or only blank lines, ends here.
    if (!sawFormat) {
        error = "line 1: not an EMSA/MAS file (#FORMAT first)";
        return false;
    }
    // The data decide; the count in the header is only checked against them.
    if (points >= 0 && static_cast<std::size_t>(points) != s.Counts.size())
        AddNotice(s.Notice, "#NPOINTS says " + std::to_string(points) + ", the data hold " +
                                std::to_string(s.Counts.size()) + ": the data taken");
    if (badTime) s.HasStart = false;
    // XPERCHAN and OFFSET are taken only as a pair, as c0 = OFFSET and c1 = XPERCHAN in XUNITS;
    // one alone leaves no calibration.
    if (hasPerChannel && hasOffset) s.Coefficients = {offset, perChannel};
    return TakeForeignSpectrum(s, out, error);
}

}  // namespace ztmca
