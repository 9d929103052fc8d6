/*
 * Checks an edit-box text against a field's allowed range and builds the refusal from the caption,
 * the text as typed and the range; PresetTimeTenths turns an accepted preset time into the stored
 * tenths.
 */
#include "app/setup_field_check.h"

#include <charconv>
#include <cmath>

#include "graphics/int_convert.h"

namespace ztmca {
namespace {

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string Shortest(double value) {
    char buffer[32];
    // to_chars without a format writes the shortest text that reads back to the same double, so
    // 0.0 shows as "0" and 100.0 as "100".
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, r.ptr};
}

std::string RangeText(const SetupFieldRange& field) {
    std::string range = Shortest(field.Min) + " to " + Shortest(field.Max);
    if (!field.Unit.empty()) range += " " + std::string(field.Unit);
    return range;
}

}  // namespace

std::string SetupErrorLine(const SetupFieldRange& field) { return "Error ! SetUp " + std::string(field.Caption); }

bool CheckSetupField(const SetupFieldRange& field, std::string_view text, double& value, std::string& refusal) {
    const std::string_view t = Trimmed(text);
    // The untrimmed text, so the refusal quotes exactly what was typed.
    const std::string quoted = "'" + std::string(text) + "'";
    const std::string caption(field.Caption);
    double parsed = 0.0;
    bool converted = false;
    if (field.Whole) {
        long long whole = 0;
        // from_chars takes no leading '+', so "+5" is refused; r.ptr must reach the end, so
        // trailing text such as "5x" is refused too.
        const auto r = std::from_chars(t.data(), t.data() + t.size(), whole);
        converted = !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size();
        parsed = static_cast<double>(whole);
    } else {
        const auto r = std::from_chars(t.data(), t.data() + t.size(), parsed);
        // from_chars accepts "inf" and "nan", which isfinite turns away.
        converted = !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(parsed);
    }
    if (!converted) {
        refusal = caption + ": " + quoted + " is not " + (field.Whole ? "a whole number" : "a number") +
                  " (allowed: " + RangeText(field) + ")";
        return false;
    }
    if (parsed < field.Min || parsed > field.Max) {
        refusal = caption + ": " + quoted + " is outside " + RangeText(field);
        return false;
    }
    value = parsed;
    return true;
}

std::int32_t PresetTimeTenths(double seconds) {
    // Single precision before the truncation, as the dialog stores it.
    return TruncateToInt32(static_cast<float>(seconds * 10.0 + 0.001));
}

}  // namespace ztmca
