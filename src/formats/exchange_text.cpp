/*
 * Supplies the text helpers the exchange codecs share, working on string_views without consulting
 * any locale. SplitLines, NextField and SplitBlanks cut a file into lines and blank-separated
 * fields. ParseNumber, ParseInteger, ParseDateFields and ParseClock read whole fields strictly,
 * and FormatNumber and FormatFloat write shortest round-trip text. CleanUtf8 and AsciiOnly judge
 * each character through Utf8Length. Returned views point into the input, so that buffer must
 * outlive them.
 */
#include "formats/exchange_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "app/spectrum_header.h"

namespace ztmca {

namespace {

// Also counts form feed and vertical tab, more than IsBlankByte in the format table's content
// check.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Folds A-Z only, whatever the locale; bytes of multi-byte UTF-8 characters pass unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Length of the valid UTF-8 character at text[at], or 0 when the bytes there are not one.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // at must be below text.size(). The lead byte's high bits fix the length and its payload bits:
    // 110xxxxx for two bytes, 1110xxxx for three, 11110xxx for four. A stray continuation byte or
    // a lead of 0xF8 and above gives 0.
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    // A character cut off by the end of text counts as invalid.
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(at + i) & 0x3Fu);
    }
    static constexpr std::array<std::uint32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
    // kSmallest rejects overlong forms: C0 80 decodes to 0, which is below 0x80 for length 2. Code
    // points above U+10FFFF and UTF-16 surrogates are refused as well.
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// The base letter of a Latin-1 accented letter (U+00C0..U+00FF), or '?'.
char LatinBase(std::uint32_t code) {
    static constexpr std::string_view kBases =
        "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
    if (code < 0xC0 || code > 0xFF) return '?';
    const char base = kBases[code - 0xC0];
    // kBases is indexed from U+00C0, and its 'x' and '/' entries stand for characters without a
    // letter base, which become '?'.
    return base == 'x' || base == '/' ? '?' : base;
}

}  // namespace

std::vector<std::string_view> SplitLines(std::span<const std::uint8_t> bytes) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<std::string_view> lines;
    // One allocation of the right size, however many lines a large spectrum has.
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // substr(0, npos) takes the rest as a last line without a newline, and dropping trailing
        // blanks removes a CR LF's CR: "a\r\n\r\nb" gives "a", "" and "b", while a final '\n' ends
        // the loop with no empty line after it.
        std::string_view line = text.substr(0, end);
        while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> SplitBlanks(std::string_view text) {
    std::vector<std::string_view> fields;
    // Stops at the first empty field, which NextField returns only when no field is left.
    for (std::string_view field = NextField(text); !field.empty(); field = NextField(text)) fields.push_back(field);
    return fields;
}

std::string_view NextField(std::string_view& rest) {
    std::size_t i = 0;
    while (i < rest.size() && IsBlank(rest[i])) ++i;
    const std::size_t start = i;
    while (i < rest.size() && !IsBlank(rest[i])) ++i;
    const std::string_view field = rest.substr(start, i - start);
    // rest keeps whatever follows the field, its blanks included, and the next call skips them.
    rest.remove_prefix(i);
    return field;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

bool ParseNumber(std::string_view text, double& value) {
    text = TrimBlanks(text);
    // from_chars takes '-' but not '+', so a '+' is dropped first. It ignores the locale, so "1,5"
    // fails, as do trailing text like "12abc" and out-of-range values like "1e999".
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseInteger(std::string_view text, std::int64_t& value) {
    text = TrimBlanks(text);
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseDateFields(std::string_view text, std::string_view separators, std::vector<int>& fields) {
    fields.clear();
    std::size_t i = 0;
    const auto separates = [&](char c) { return IsBlank(c) || separators.find(c) != std::string_view::npos; };
    while (i < text.size()) {
        while (i < text.size() && separates(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !separates(text[i])) ++i;
        // Runs of separators collapse, so "10::05" with ":" gives 10 and 5. Text of only
        // separators gives no fields and still returns true.
        if (i == start) break;
        std::int64_t value = 0;
        // A '-' sign parses but fails the range test, while "+5" is taken as 5.
        if (!ParseInteger(text.substr(start, i - start), value) || value < 0 || value > 9999) return false;
        fields.push_back(static_cast<int>(value));
    }
    return true;
}

bool ParseClock(std::string_view text, int& hour, int& minute, int& second) {
    text = TrimBlanks(text);
    int twelveHour = 0;  // 1: AM, 2: PM
    // size() > 2 keeps a bare "AM" from being stripped to empty text.
    if (text.size() > 2 && (EqualsIgnoringCase(text.substr(text.size() - 2), "AM") ||
                            EqualsIgnoringCase(text.substr(text.size() - 2), "PM"))) {
        twelveHour = Lower(text[text.size() - 2]) == 'a' ? 1 : 2;
        text = TrimBlanks(text.substr(0, text.size() - 2));
    }
    // A fraction of a second, which no header here holds.
    if (const std::size_t dot = text.find('.'); dot != std::string_view::npos) {
        const std::string_view fraction = text.substr(dot + 1);
        if (fraction.empty() || fraction.find_first_not_of("0123456789") != std::string_view::npos) return false;
        text = text.substr(0, dot);
    }
    std::vector<int> fields;
    // ParseDateFields merges runs of ':', so leading, trailing and doubled colons are refused
    // here. fields.size() < 2 is tested before text.back(), so empty text is refused without
    // reading a character.
    if (text.find_first_not_of("0123456789:") != std::string_view::npos || !ParseDateFields(text, ":", fields) ||
        fields.size() < 2 || fields.size() > 3 || text.back() == ':' || text.front() == ':' ||
        text.find("::") != std::string_view::npos)
        return false;
    fields.resize(3, 0);
    // A missing second becomes 0, and a second of 60 is accepted.
    if (fields[1] > 59 || fields[2] > 60) return false;
    if (twelveHour != 0) {
        if (fields[0] < 1 || fields[0] > 12) return false;
        // 12 AM becomes hour 0, 12 PM stays 12, and 1 PM becomes 13.
        fields[0] = fields[0] % 12 + (twelveHour == 2 ? 12 : 0);
    } else if (fields[0] > 23) {
        return false;
    }
    hour = fields[0], minute = fields[1], second = fields[2];
    return true;
}

std::string FormatNumber(double value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), result.ptr};
}

std::string FormatFloat(double value) {
    std::array<char, 32> buffer{};
    // Narrowing to float first makes to_chars pick the shortest text for the float, not for the
    // widened double.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<float>(value));
    return {buffer.data(), result.ptr};
}

std::string CleanUtf8(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8Length(text, i);
        // An invalid byte is replaced by one '?' and only that byte is skipped, so the next byte
        // is judged afresh.
        if (length == 0) {
            clean += '?';
            ++i;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Only single-byte controls change: LF and tab are kept, while CR, DEL and the rest become
        // a space. Multi-byte characters are copied whole.
        if (length == 1 && (c < 0x20 || c == 0x7F))
            clean += (c == '\n' || c == '\t') ? static_cast<char>(c) : ' ';
        else
            clean.append(text.substr(i, length));
        i += length;
    }
    return clean;
}

std::string AsciiOnly(std::string_view text) {
    std::string ascii;
    ascii.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8Length(text, i);
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (length == 1) {
            ascii += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : ' ';
        } else if (length == 2) {
            // Rebuilds the code point for LatinBase, so a two-byte character outside
            // U+00C0..U+00FF, such as U+0100, falls back to '?'.
            const std::uint32_t code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            ascii += LatinBase(code);
        } else {
            ascii += '?';
        }
        // Invalid bytes, whose length is 0, take the '?' branch and advance by one; three- and
        // four-byte characters each become a single '?'.
        i += length == 0 ? 1 : length;
    }
    return ascii;
}

std::string CutText(std::string_view text, std::size_t maxBytes) { return std::string(CutAtCharacter(text, maxBytes)); }

std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void AppendText(std::vector<std::uint8_t>& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

std::string_view MonthAbbreviation(int month) {
    return month >= 1 && month <= 12 ? kMonths[static_cast<std::size_t>(month - 1)] : std::string_view("???");
}

int MonthFromAbbreviation(std::string_view text) {
    for (std::size_t i = 0; i < kMonths.size(); ++i)
        if (EqualsIgnoringCase(text, kMonths[i])) return static_cast<int>(i) + 1;
    // 0 is never a month, so it signals that no abbreviation matched.
    return 0;
}

}  // namespace ztmca
