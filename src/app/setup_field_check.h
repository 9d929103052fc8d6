#pragma once
// The allowed values of the set-up fields and their refusal texts, one table for the set-up
// dialogs and the command line, so an operator meets the same limits and words in both.
#include <cstdint>
#include <string>
#include <string_view>

namespace ztmca {

struct SetupFieldRange {
    std::string_view Caption;  // the field's caption in its dialog
    double Min = 0.0;
    double Max = 0.0;
    bool Whole = false;        // whole numbers only
    std::string_view Unit;     // empty for plain counts
};

namespace setup_field {
// The largest preset time whose single-precision conversion to tenths stays inside 32 bits.
inline constexpr SetupFieldRange kPresetTime{"Preset Time", 0.0, 214748358.3, false, "s"};
inline constexpr SetupFieldRange kPresetCounts{"Preset Counts", 1.0, 2147483647.0, true, ""};
inline constexpr SetupFieldRange kDeadTime{"Dead Time per Event", 0.0, 100.0, false, "us"};
inline constexpr SetupFieldRange kDwellTime{"DwTime", 0.0, 2147483647.0, true, ""};
inline constexpr SetupFieldRange kSweepCounts{"SweepCounts", 0.0, 2147483647.0, true, ""};
}  // namespace setup_field

// Said where an 8192-channel PHA set-up is held to 4096 channels.
inline constexpr std::string_view kPhaMemoryLimitText = "PHA memory is at most 4096 channels";

// The error line of a refused field: "Error ! SetUp" and its caption.
std::string SetupErrorLine(const SetupFieldRange& field);

// The field's text as a number inside its range (blanks around it allowed); else false with
// the refusal in refusal: the caption, the text, and the allowed range.
bool CheckSetupField(const SetupFieldRange& field, std::string_view text, double& value, std::string& refusal);

// A preset time in seconds as the PHA set-up stores it: tenths, converted in single precision.
std::int32_t PresetTimeTenths(double seconds);

}  // namespace ztmca
