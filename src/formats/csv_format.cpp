/*
 * Writes and reads spectra as delimited text. EncodeCsv writes a header row and then one
 * CRLF-ended row per channel, with an energy column when calibrated. DecodeCsv skips blank lines,
 * takes leading time lines, picks the separator from the first line after them, scans at most 75
 * lines for column names, then reads each non-blank row as numbers with the first row's column
 * count. Counts come from the named column or by position; a named energy column is fitted by
 * FitQuadratic into calibration coefficients, and the result goes through TakeForeignSpectrum.
 */
#include "formats/csv_format.h"

#include <cmath>
#include <utility>

#include "formats/export_facts.h"
#include "formats/exchange_text.h"
#include "formats/import_rules.h"

namespace ztmca {

namespace {

constexpr std::size_t kMaxHeaderLines = 75;
constexpr std::size_t kMaxRows = 65536;

std::string LineError(std::size_t index, std::string_view what) {
    return "line " + std::to_string(index + 1) + ": " + std::string(what);
}

std::vector<std::string_view> Fields(std::string_view line, char separator) {
    std::vector<std::string_view> fields;
    // A blank separator splits on runs of blanks; the others keep empty fields, so "1,,3" gives
    // three fields, the middle one empty.
    if (separator == ' ') return SplitBlanks(line);
    for (std::string_view rest = line;;) {
        const std::size_t at = rest.find(separator);
        fields.push_back(TrimBlanks(rest.substr(0, at)));
        if (at == std::string_view::npos) break;
        rest.remove_prefix(at + 1);
    }
    return fields;
}

char SeparatorOf(std::string_view line) {
    // Comma wins over semicolon and semicolon over tab: "1;2,5" is split on commas.
    for (const char c : {',', ';', '\t'})
        if (line.find(c) != std::string_view::npos) return c;
    return ' ';
}

bool AllNumbers(const std::vector<std::string_view>& fields) {
    double v = 0.0;
    for (const std::string_view f : fields)
        if (!ParseNumber(f, v)) return false;
    // An empty field list is not a row of numbers.
    return !fields.empty();
}

// Least-squares quadratic of y over x = 0..n-1 (x scaled to 0..1 for a well-conditioned solve),
// as coefficients on the unscaled index.
bool FitQuadratic(const std::vector<double>& y, std::vector<double>& coefficients) {
    const std::size_t n = y.size();
    if (n < 2) return false;
    // Maps the last index to 1: with 1024 values x runs as i / 1023.
    const double scale = static_cast<double>(n - 1);
    double s[5] = {}, t[3] = {};
    for (std::size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / scale;
        double p = 1.0;
        // s[k] sums x^k for k 0..4 and t[k] sums x^k * y for k 0..2, the sums of the normal
        // equations.
        for (int k = 0; k < 5; ++k, p *= x) {
            s[k] += p;
            if (k < 3) t[k] += p * y[i];
        }
    }
    // Two values fit a straight line only; the third row is then left out of the solve.
    const int terms = n >= 3 ? 3 : 2;
    double m[3][4] = {{s[0], s[1], s[2], t[0]}, {s[1], s[2], s[3], t[1]}, {s[2], s[3], s[4], t[2]}};
    // Gauss-Jordan elimination with partial pivoting: each column is cleared from every other row,
    // leaving a diagonal system.
    for (int c = 0; c < terms; ++c) {
        int pivot = c;
        for (int r = c + 1; r < terms; ++r)
            if (std::abs(m[r][c]) > std::abs(m[pivot][c])) pivot = r;
        // A zero pivot means the system is singular and no fit is returned.
        if (m[pivot][c] == 0.0) return false;
        for (int k = 0; k < 4; ++k) std::swap(m[c][k], m[pivot][k]);
        for (int r = 0; r < terms; ++r) {
            if (r == c) continue;
            const double factor = m[r][c] / m[c][c];
            for (int k = c; k < 4; ++k) m[r][k] -= factor * m[c][k];
        }
    }
    // Undoes the scaling: the x^k coefficient is divided by scale^k. Example: y = 0, 1, 2 gives
    // scale 2 and a scaled gain of 2, so the gain per channel is 2 / 2 = 1.
    coefficients = {m[0][3] / m[0][0], m[1][3] / m[1][1] / scale, terms == 3 ? m[2][3] / m[2][2] / (scale * scale) : 0.0};
    for (const double c : coefficients)
        if (!std::isfinite(c)) return false;
    return true;
}

// A line "Name: value" (or "Name,value") of the times some writers put before the table; false
// for any other line. A value that does not read is dropped with a notice.
bool ReadTimeLine(std::string_view line, std::size_t index, ForeignSpectrum& s) {
    // The first of ':', ',' or '=' splits name from value: "Live Time = 118.2 s" gives "Live Time"
    // and "118.2 s".
    const std::size_t at = line.find_first_of(":,=");
    if (at == std::string_view::npos) return false;
    const std::string_view name = TrimBlanks(line.substr(0, at));
    std::string_view value = TrimBlanks(line.substr(at + 1));
    const bool live = EqualsIgnoringCase(name, "LiveTime") || EqualsIgnoringCase(name, "Live Time");
    const bool real = EqualsIgnoringCase(name, "RealTime") || EqualsIgnoringCase(name, "Real Time");
    if (EqualsIgnoringCase(name, "StartTime") || EqualsIgnoringCase(name, "Start Time")) {
        if (!ParseStartDateTime(value, s))
            AddNotice(s.Notice, LineError(index, "start \"" + std::string(value) + "\" is no date and time, dropped"));
        return true;
    }
    if (!live && !real) return false;
    // A trailing seconds unit is dropped: "118.2 s" reads as 118.2.
    if (value.ends_with('s')) value = TrimBlanks(value.substr(0, value.size() - 1));
    double seconds = 0.0;
    // A negative number is dropped with a notice, like text that does not read.
    if (ParseNumber(value, seconds) && seconds >= 0.0)
        (live ? s.LiveSeconds : s.RealSeconds) = seconds;
    else
        AddNotice(s.Notice, LineError(index, std::string(name) + " is not a number of seconds, dropped"));
    return true;
}

}  // namespace

bool EncodeCsv(const ExportFacts& f, std::vector<std::uint8_t>& out, std::string& error) {
    if (f.Counts.empty()) {
        error = "no channels to write";
        return false;
    }
    // The energy column appears only for calibrated facts, between channel and counts.
    std::string text = f.Calibrated ? "Channel,Energy (keV),Counts\r\n" : "Channel,Counts\r\n";
    text.reserve(f.Counts.size() * 24);
    for (std::size_t i = 0; i < f.Counts.size(); ++i) {
        text += std::to_string(i);
        text += ',';
        if (f.Calibrated) {
            // As the window computes it: product and sum in double precision, rounded to float32.
            const double x = static_cast<double>(i);
            // A straight line uses gain and offset; a square term is evaluated in Horner form from
            // ModelKeV.
            text += f.ModelKeV[2] == 0.0 ? FormatFloat(x * f.GainKeV + f.OffsetKeV)
                                         : FormatFloat(f.ModelKeV[0] + x * (f.ModelKeV[1] + x * f.ModelKeV[2]));
            text += ',';
        }
        text += std::to_string(f.Counts[i]);
        text += "\r\n";
    }
    out.assign(text.begin(), text.end());
    return true;
}

bool DecodeCsv(std::span<const std::uint8_t> bytes, DecodedSpectrum& out, std::string& error) {
    const std::vector<std::string_view> lines = SplitLines(bytes);
    std::size_t i = 0;
    while (i < lines.size() && TrimBlanks(lines[i]).empty()) ++i;
    if (i == lines.size()) {
        error = "no channel data";
        return false;
    }
    ForeignSpectrum s;
    // "LiveTime: 118.2", "RealTime: 120.5", "StartTime: 2024-03-05T14:07:09" lines before the table.
    for (; i < lines.size() && ReadTimeLine(lines[i], i, s); ++i) {
    }
    if (i == lines.size()) {
        error = LineError(i, "no rows of numbers");
        return false;
    }
    const char separator = SeparatorOf(lines[i]);
    // Columns by name from the header row; a file of numbers only is counts, or channel and counts.
    int countColumn = -1, energyColumn = -1, channelColumn = -1;
    std::size_t header = i;
    // At most 75 lines after the time lines are scanned, up to the first all-number row; a later
    // name of the same kind overrides an earlier one.
    for (; header < lines.size() && header - i < kMaxHeaderLines; ++header) {
        const auto fields = Fields(lines[header], separator);
        if (AllNumbers(fields)) break;
        for (std::size_t c = 0; c < fields.size(); ++c) {
            const std::string_view name = fields[c];
            // Tested in this order, so a name starting with "Ch" is always the channel column,
            // whatever follows.
            if (StartsWithIgnoringCase(name, "Ch")) {
                channelColumn = static_cast<int>(c);
            } else if (StartsWithIgnoringCase(name, "Counts") || StartsWithIgnoringCase(name, "Data") ||
                EqualsIgnoringCase(name, "Signal")) {
                countColumn = static_cast<int>(c);
            } else if (StartsWithIgnoringCase(name, "En")) {
                energyColumn = static_cast<int>(c);
                // MeV is tested before keV and keV before eV, as "eV" occurs in both; a name with
                // none of them is taken as keV.
                s.Unit = name.find("MeV") != std::string_view::npos  ? "MeV"
                         : name.find("keV") != std::string_view::npos ? "keV"
                         : name.find("eV") != std::string_view::npos  ? "eV"
                                                                       : "keV";
            }
        }
    }
    // Fails when no all-number row comes within the 75-line limit or before the end.
    if (header == lines.size() || header - i == kMaxHeaderLines) {
        error = LineError(header, "no rows of numbers");
        return false;
    }
    std::vector<double> energies;
    std::size_t columns = 0;
    for (std::size_t r = header; r < lines.size(); ++r) {
        if (TrimBlanks(lines[r]).empty()) continue;
        const auto fields = Fields(lines[r], separator);
        if (!AllNumbers(fields)) {
            error = LineError(r, "not a row of numbers");
            return false;
        }
        if (columns == 0) {
            columns = fields.size();
            double first = 0.0;
            // The counts are channels 0.. whatever the first row's channel number says.
            if (channelColumn >= 0 && channelColumn < static_cast<int>(columns) &&
                ParseNumber(fields[static_cast<std::size_t>(channelColumn)], first) && first != 0.0)
                AddNotice(s.Notice, LineError(r, "first channel " + FormatNumber(first) +
                                                     ", the counts are taken from channel 0"));
            // Without a named counts column, a single column is counts, otherwise the last one:
            // "0,12" gives 12.
            if (countColumn < 0) countColumn = columns == 1 ? 0 : static_cast<int>(columns) - 1;
            if (countColumn >= static_cast<int>(columns) || energyColumn >= static_cast<int>(columns)) {
                error = LineError(r, "fewer columns than the header names");
                return false;
            }
        }
        if (fields.size() != columns) {
            error = LineError(r, std::to_string(fields.size()) + " columns where the first row has " +
                                     std::to_string(columns));
            return false;
        }
        // At most 65536 rows are read; one more is an error.
        if (s.Counts.size() == kMaxRows) {
            error = LineError(r, "more than 65536 rows");
            return false;
        }
        double value = 0.0;
        // AllNumbers has already read every field, so this parse cannot fail.
        ParseNumber(fields[static_cast<std::size_t>(countColumn)], value);
        s.Counts.push_back(value);
        if (energyColumn >= 0) {
            ParseNumber(fields[static_cast<std::size_t>(energyColumn)], value);
            energies.push_back(value);
        }
    }
    // A fit that fails leaves no coefficients, so the spectrum is taken without calibration.
    if (energyColumn >= 0 && !FitQuadratic(energies, s.Coefficients)) s.Coefficients.clear();
    return TakeForeignSpectrum(s, out, error);
}

}  // namespace ztmca
