/*
 * Checks a dialog's fields against a table of ranges in table order and stops at the first one it
 * refuses. RefuseBadField wraps CheckFields for OK handlers: it selects the refused control and
 * passes the refusal to the callback.
 */
#include "setup/field_check.h"

#include <cmath>

#include "app/text_convert.h"

namespace ztmca {
namespace {

// Only spaces are trimmed. Text made only of spaces becomes empty and then fails both conversions.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::optional<FieldRefusal> CheckFields(const Form& dialog, const FieldRange* ranges, int count) {
    for (int i = 0; i < count; ++i) {
        const FieldRange& r = ranges[i];
        const std::string text = Trimmed(dialog[r.Control].Text);
        const std::string range = Format(r.Format, r.Low, r.High);
        double value = 0;
        std::int32_t whole = 0;
        const bool number = TryStrToFloat(text, value);
        // A whole field accepts integer text or a float with no fraction: "12.0" passes, but
        // "12.5" is refused as not whole.
        if (r.Whole && !TryStrToInt(text, whole) && !(number && value == std::floor(value)))
            return FieldRefusal{r.Control, r.Caption, "'" + text + "' is not a whole number: " + range};
        if (!number) return FieldRefusal{r.Control, r.Caption, "'" + text + "' is not a number: " + range};
        // The check is negated so that a NaN, which fails both comparisons, is refused as outside
        // the range.
        if (!(value >= r.Low && value <= r.High))
            return FieldRefusal{r.Control, r.Caption, "'" + text + "' is outside " + range};
    }
    return std::nullopt;
}

bool RefuseBadField(Form& dialog, const FieldRange* ranges, int count,
                    const std::function<void(const FieldRefusal&)>& refused) {
    const auto refusal = CheckFields(dialog, ranges, count);
    if (!refusal) return false;
    dialog.SelectField(refusal->Control);
    // Refused may be empty; the field is still selected and true is returned.
    if (refused) refused(*refusal);
    return true;
}

}  // namespace ztmca
