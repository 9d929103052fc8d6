#pragma once
// Text handling shared by the exchange formats: lines as the common readers take them, numbers in
// the C locale whatever the desktop's, and text made safe for a format's character set.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ztmca {

// The file's lines without a UTF-8 byte-order mark, line ends (LF or CR LF) or trailing blanks;
// an empty last line is not a line.
std::vector<std::string_view> SplitLines(std::span<const std::uint8_t> bytes);

// Blanks are spaces, tabs and line ends.
std::string_view TrimBlanks(std::string_view text);
// Fields separated by any run of blanks.
std::vector<std::string_view> SplitBlanks(std::string_view text);
// The next field of rest (blank-separated) and rest after it; empty when none is left. Walks a
// long list without a vector of its fields.
std::string_view NextField(std::string_view& rest);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);

// A whole field as a number, '.' the only decimal separator; an optional '+' is allowed.
bool ParseNumber(std::string_view text, double& value);
bool ParseInteger(std::string_view text, std::int64_t& value);

// The whole numbers 0..9999 of a date or time, fields split at blanks and at the separators;
// false when a field is anything else.
bool ParseDateFields(std::string_view text, std::string_view separators, std::vector<int>& fields);

// A clock time "h:mm", "h:mm:ss" or "h:mm:ss.fff" on the 24-hour clock, or on the 12-hour clock
// with "AM" or "PM" after it (a blank between optional); a fraction of a second is cut. False for
// anything else, an hour or minute out of range included, so a time is never misread.
bool ParseClock(std::string_view text, int& hour, int& minute, int& second);

// The shortest text that reads back as the same double, always with '.' as the separator.
std::string FormatNumber(double value);
// A single-precision value (the calibration's) as its shortest text, so 0.0125f stays "0.0125".
std::string FormatFloat(double value);

// Text whose invalid UTF-8 bytes and control characters became '?' and blanks.
std::string CleanUtf8(std::string_view text);
// Printable ASCII only: accented Latin letters lose their accents, anything else becomes '?'.
std::string AsciiOnly(std::string_view text);
// The start of text that fits maxBytes, never cutting a UTF-8 character.
std::string CutText(std::string_view text, std::size_t maxBytes);

std::span<const std::uint8_t> AsBytes(std::string_view text);
void AppendText(std::vector<std::uint8_t>& out, std::string_view text);

// "Jan" .. "Dec" for 1..12; 0 for an unknown abbreviation (any letter case).
std::string_view MonthAbbreviation(int month);
int MonthFromAbbreviation(std::string_view text);

}  // namespace ztmca
