#pragma once
// The numeric fields of the set-up dialogs, checked before OK stores or sends anything.
#include <functional>
#include <optional>
#include <string>

#include "app/form.h"

namespace ztmca {

struct FieldRange {
    const char* Control;
    const char* Caption;  // as the refusal names the field
    double Low;
    double High;
    bool Whole;          // whole numbers only
    const char* Format;  // how the limits are written, with the unit
};

struct FieldRefusal {
    std::string Control;
    std::string Caption;
    std::string Why;  // the value and the allowed range
};

// The first field whose text is not a number (a whole number where asked) or lies outside its
// range, in the order given.
std::optional<FieldRefusal> CheckFields(const Form& dialog, const FieldRange* ranges, int count);

// OK's check: selects the first bad field and tells `refused` of it; true when one was found.
bool RefuseBadField(Form& dialog, const FieldRange* ranges, int count,
                    const std::function<void(const FieldRefusal&)>& refused);

}  // namespace ztmca
