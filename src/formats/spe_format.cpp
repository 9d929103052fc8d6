/*
 * Reads and writes SPE text spectra. These are blocks headed by "$KEY:" lines, each running until
 * the next line starting with "$". The encoder writes CR LF lines in a fixed order: title,
 * remarks, date, times, calibration, then $DATA and $ROI. The decoder splits the lines and walks
 * the blocks, choosing each by its key in any case and passing over unknown ones. It fills a
 * ForeignSpectrum, requires exactly one $DATA block, and hands the result to TakeForeignSpectrum.
 */
#include "formats/spe_format.h"

#include <cstdio>
#include <vector>

#include "formats/export_facts.h"
#include "formats/exchange_text.h"
#include "formats/import_rules.h"

namespace ztmca {

namespace {

void Line(std::string& text, std::string_view line) {
    text += line;
    text += "\r\n";
}

// One line of free text that no reader can take for a block header.
std::string TextLine(std::string_view text) {
    // Newlines and tabs become blanks, and a leading "$" is shifted by a blank, since DecodeSpe
    // treats any line starting with "$" as a block header.
    std::string line = CleanUtf8(TrimBlanks(text));
    for (char& c : line)
        if (c == '\n' || c == '\t') c = ' ';
    return line.starts_with('$') ? " " + line : line;
}

std::string LineError(std::size_t index, std::string_view what) {
    // Converts a 0-based line index to the 1-based number shown to the user.
    return "line " + std::to_string(index + 1) + ": " + std::string(what);
}

// Reads "first last" and the counts after it, several per line allowed, up to the block's end.
bool ReadData(const std::vector<std::string_view>& lines, std::size_t& i, ForeignSpectrum& s, std::string& error) {
    // On entry i is the line after the $DATA: header; on return it is the next header or the end.
    if (i >= lines.size()) {
        error = LineError(i, "$DATA: without its channel range");
        return false;
    }
    const auto range = SplitBlanks(lines[i]);
    std::int64_t first = 0, last = 0;
    // The span check allows at most 65536 channels; for example, "0 1023" expects 1024 counts.
    if (range.size() < 2 || !ParseInteger(range[0], first) || !ParseInteger(range[1], last) || first < 0 ||
        last < first || last - first >= 65536) {
        error = LineError(i, "$DATA: channel range is not \"first last\"");
        return false;
    }
    const std::size_t expected = static_cast<std::size_t>(last - first + 1);
    // The counts are channels 0.. whatever the first number says, as the common readers take them.
    if (first != 0)
        AddNotice(s.Notice, LineError(i, "$DATA: first channel " + std::to_string(first) +
                                             ", the counts are taken from channel 0"));
    s.Counts.reserve(expected);
    // Stops at the next "$" line and leaves i on it, so the block loop in DecodeSpe resumes there.
    for (++i; i < lines.size() && !lines[i].starts_with('$'); ++i) {
        std::string_view rest = lines[i];
        for (std::string_view field = NextField(rest); !field.empty(); field = NextField(rest)) {
            double value = 0.0;
            if (!ParseNumber(field, value)) {
                error = LineError(i, "count is not a number");
                return false;
            }
            s.Counts.push_back(value);
            // Checked after each value, so a surplus fails at the line where it begins.
            if (s.Counts.size() > expected) {
                error = LineError(i, "more counts than the channel range " + std::to_string(first) + " " +
                                         std::to_string(last));
                return false;
            }
        }
    }
    // Too few counts is as fatal as too many.
    if (s.Counts.size() != expected) {
        error = LineError(i, "$DATA: " + std::to_string(s.Counts.size()) + " counts for " + std::to_string(expected) +
                                 " channels");
        return false;
    }
    return true;
}

// "mm/dd/yyyy hh:mm[:ss[.f]]" on the 24-hour clock or with AM/PM.
bool ReadDate(std::string_view line, ForeignSpectrum& s) {
    line = TrimBlanks(line);
    const std::size_t blank = line.find_first_of(" \t");
    std::vector<int> date;
    // The date part may hold only digits and slashes and must split into exactly three fields,
    // read as month, day and year.
    if (blank == std::string_view::npos || line.substr(0, blank).find_first_not_of("0123456789/") != std::string_view::npos ||
        !ParseDateFields(line.substr(0, blank), "/", date) || date.size() != 3)
        return false;
    if (!ParseClock(line.substr(blank), s.Hour, s.Minute, s.Second)) return false;
    // Set only after both date and clock have parsed.
    s.HasStart = true;
    s.Month = date[0], s.Day = date[1], s.Year = date[2];
    return true;
}

bool ReadNumbers(std::string_view line, std::vector<double>& values) {
    // Cleared first, so a caller reusing the vector never sees values from an earlier line.
    values.clear();
    for (const std::string_view field : SplitBlanks(line)) {
        double v = 0.0;
        if (!ParseNumber(field, v)) return false;
        values.push_back(v);
    }
    return true;
}

}  // namespace

bool EncodeSpe(const ExportFacts& f, std::vector<std::uint8_t>& out, std::string& error) {
    if (f.Counts.empty()) {
        error = "no channels to write";
        return false;
    }
    std::string text;
    Line(text, "$SPEC_ID:");
    // An empty name still yields a title line, so the $SPEC_ID: block is never empty.
    Line(text, TextLine(f.Name.empty() ? "spectrum" : f.Name));
    std::vector<std::string> remarks;
    // Each comment line is cleaned on its own and blank ones are dropped, so a comment may span
    // several $SPEC_REM: lines.
    for (std::string_view rest = f.Comment; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        const std::string line = TextLine(rest.substr(0, end));
        if (!line.empty()) remarks.push_back(line);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    // DecodeSpe skips this remark, so it marks an uncalibrated spectrum without coming back as
    // comment text.
    if (!f.Calibrated) remarks.emplace_back(kChannelsRemark);
    if (!remarks.empty()) {
        Line(text, "$SPEC_REM:");
        for (const std::string& r : remarks) Line(text, r);
    }
    if (f.HasStart) {
        char date[64];
        std::snprintf(date, sizeof date, "%02d/%02d/%04d %02d:%02d:%02d", f.Month, f.Day, f.Year, f.Hour, f.Minute,
                      f.Second);
        Line(text, "$DATE_MEA:");
        Line(text, date);
    }
    // Written only with a positive real time, live time first, as DecodeSpe reads it.
    if (f.RealSeconds > 0.0) {
        Line(text, "$MEAS_TIM:");
        Line(text, FormatNumber(f.LiveSeconds) + " " + FormatNumber(f.RealSeconds));
    }
    // Calibration before the data: some readers take header blocks only up to $DATA:.
    // $ENER_FIT holds a line only: with a square term it would disagree with $MCA_CAL, so it is left out.
    if (f.Calibrated && f.ModelKeV[2] == 0.0) {
        Line(text, "$ENER_FIT:");
        Line(text, FormatFloat(f.OffsetKeV) + " " + FormatFloat(f.GainKeV));
    }
    if (f.Calibrated) {
        Line(text, "$MCA_CAL:");
        // The coefficient count; DecodeSpe skips this line and reads the next one.
        Line(text, "3");
        Line(text, FormatFloat(f.ModelKeV[0]) + " " + FormatFloat(f.ModelKeV[1]) + " " +
                       (f.ModelKeV[2] != 0.0 ? FormatFloat(f.ModelKeV[2]) : "0"));
    }
    Line(text, "$DATA:");
    // Counts is known to be non-empty here, so size minus one cannot wrap.
    Line(text, "0 " + std::to_string(f.Counts.size() - 1));
    for (const std::int32_t c : f.Counts) Line(text, std::to_string(c));
    if (!f.Rois.empty()) {
        Line(text, "$ROI:");
        Line(text, std::to_string(f.Rois.size()));
        for (const auto& [lo, hi] : f.Rois) Line(text, std::to_string(lo) + " " + std::to_string(hi));
    }
    out.assign(text.begin(), text.end());
    return true;
}

bool DecodeSpe(std::span<const std::uint8_t> bytes, DecodedSpectrum& out, std::string& error) {
    const std::vector<std::string_view> lines = SplitLines(bytes);
    ForeignSpectrum s;
    bool data = false;
    std::vector<double> values;
    std::size_t i = 0;
    while (i < lines.size() && lines[i].empty()) ++i;
    if (i == lines.size() || !lines[i].starts_with('$')) {
        error = LineError(i, "not an SPE file (no \"$\" block)");
        return false;
    }
    while (i < lines.size()) {
        const std::string_view head = lines[i];
        // Stray text between blocks is passed over.
        if (!head.starts_with('$')) {
            ++i;
            continue;
        }
        const std::size_t colon = head.find(':');
        // The key is the text between "$" and the colon, or the rest of the line without one;
        // "$MCA_CAL:" gives "MCA_CAL".
        const std::string_view key = head.substr(1, colon == std::string_view::npos ? head.size() - 1 : colon - 1);
        const std::size_t at = ++i;
        // True when line at+k exists and is not a header, so an empty block reads nothing.
        const auto content = [&](std::size_t k) { return at + k < lines.size() && !lines[at + k].starts_with('$'); };
        if (EqualsIgnoringCase(key, "DATA")) {
            if (data) {
                error = LineError(at - 1, "a second $DATA: block");
                return false;
            }
            // ReadData leaves i on the next header, so continue skips the skip loop at the end.
            if (!ReadData(lines, i, s, error)) return false;
            data = true;
            continue;
        }
        // Only the first line of the block becomes the title.
        if (EqualsIgnoringCase(key, "SPEC_ID") && content(0)) {
            s.Title = std::string(lines[at]);
        } else if (EqualsIgnoringCase(key, "SPEC_REM")) {
            for (std::size_t k = 0; content(k); ++k) {
                if (lines[at + k] == kChannelsRemark) continue;
                if (!s.Comment.empty()) s.Comment += '\n';
                s.Comment += lines[at + k];
            }
        } else if (EqualsIgnoringCase(key, "DATE_MEA") && content(0)) {
            // A date that does not read costs the date, never the spectrum.
            if (!ReadDate(lines[at], s))
                AddNotice(s.Notice, LineError(at, "$DATE_MEA: \"" + std::string(TrimBlanks(lines[at])) +
                                                      "\" is not mm/dd/yyyy hh:mm:ss, start dropped"));
        } else if (EqualsIgnoringCase(key, "MEAS_TIM") && content(0)) {
            // Exactly two numbers, live then real, are required.
            if (!ReadNumbers(lines[at], values) || values.size() != 2) {
                error = LineError(at, "$MEAS_TIM: is not \"live real\"");
                return false;
            }
            s.LiveSeconds = values[0];
            s.RealSeconds = values[1];
            // Live time longer than real time is kept and only noted.
            if (values[0] > values[1])
                AddNotice(s.Notice, LineError(at, "$MEAS_TIM: live time " + FormatNumber(values[0]) +
                                                      " s is longer than real time " + FormatNumber(values[1]) +
                                                      " s; taken as written, live first"));
        } else if (EqualsIgnoringCase(key, "ROI") && content(0)) {
            std::int64_t count = 0;
            if (!ParseInteger(lines[at], count) || count < 0) {
                error = LineError(at, "$ROI: count is not a number");
                return false;
            }
            // Reads at most count pairs but stops quietly at the block's end.
            for (std::int64_t k = 0; k < count && content(static_cast<std::size_t>(k) + 1); ++k) {
                const auto pair = SplitBlanks(lines[at + static_cast<std::size_t>(k) + 1]);
                std::int64_t lo = 0, hi = 0;
                if (pair.size() < 2 || !ParseInteger(pair[0], lo) || !ParseInteger(pair[1], hi)) {
                    error = LineError(at + static_cast<std::size_t>(k) + 1, "$ROI: window is not \"start end\"");
                    return false;
                }
                s.Rois.emplace_back(lo, hi);
            }
        } else if (EqualsIgnoringCase(key, "ENER_FIT") && content(0)) {
            // The block that comes last wins, as the common readers do.
            if (!ReadNumbers(lines[at], values) || values.size() < 2) {
                error = LineError(at, "$ENER_FIT: is not \"offset slope\"");
                return false;
            }
            s.Coefficients = {values[0], values[1]};
            s.Unit = "keV";
        } else if (EqualsIgnoringCase(key, "MCA_CAL") && content(1)) {
            // The first content line, the coefficient count, is not checked; the coefficients come
            // from the second.
            auto fields = SplitBlanks(lines[at + 1]);
            s.Unit = "keV";
            // A last field that KeVPerUnit knows is taken as the unit, and keV is used otherwise.
            if (!fields.empty() && KeVPerUnit(fields.back()) > 0.0) {
                s.Unit = std::string(fields.back());
                fields.pop_back();
            }
            // Cleared, so this block replaces coefficients from an earlier $ENER_FIT: or
            // $MCA_CAL:.
            s.Coefficients.clear();
            for (const std::string_view field : fields) {
                double v = 0.0;
                if (!ParseNumber(field, v)) {
                    error = LineError(at + 1, "$MCA_CAL: coefficient is not a number");
                    return false;
                }
                s.Coefficients.push_back(v);
            }
        }
        while (i < lines.size() && !lines[i].starts_with('$')) ++i;
    }
    if (!data) {
        error = "no $DATA: block";
        return false;
    }
    return TakeForeignSpectrum(s, out, error);
}

}  // namespace ztmca
