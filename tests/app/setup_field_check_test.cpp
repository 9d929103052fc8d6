// The set-up fields' ranges and refusal texts, shared by the dialogs and the command line.
#include <gtest/gtest.h>

#include "app/setup_field_check.h"

namespace ztmca {
namespace {

// Text with surrounding blanks is accepted, both bounds are inclusive, "inf" counts as not a
// number, and whole-number fields refuse both "10.5" and "1e3".
TEST(SetupFieldCheck, TakesValuesInsideTheRangeAndRefusesOthersNamingFieldValueAndRange) {
    namespace f = setup_field;
    const struct {
        const SetupFieldRange& field;
        const char* text;
        bool taken;
        double value;
        const char* refusal;
    } cases[] = {
        {f::kPresetTime, "0", true, 0.0, ""},
        {f::kPresetTime, "  214748358.3 ", true, 214748358.3, ""},
        {f::kPresetTime, "214748358.4", false, 0, "Preset Time: '214748358.4' is outside 0 to 214748358.3 s"},
        {f::kPresetTime, "-1", false, 0, "Preset Time: '-1' is outside 0 to 214748358.3 s"},
        {f::kPresetTime, "abc", false, 0, "Preset Time: 'abc' is not a number (allowed: 0 to 214748358.3 s)"},
        {f::kPresetTime, "", false, 0, "Preset Time: '' is not a number (allowed: 0 to 214748358.3 s)"},
        {f::kPresetTime, "inf", false, 0, "Preset Time: 'inf' is not a number (allowed: 0 to 214748358.3 s)"},
        {f::kPresetCounts, "1", true, 1.0, ""},
        {f::kPresetCounts, "2147483647", true, 2147483647.0, ""},
        {f::kPresetCounts, "0", false, 0, "Preset Counts: '0' is outside 1 to 2147483647"},
        {f::kPresetCounts, "99999999999", false, 0, "Preset Counts: '99999999999' is outside 1 to 2147483647"},
        {f::kPresetCounts, "10.5", false, 0, "Preset Counts: '10.5' is not a whole number (allowed: 1 to 2147483647)"},
        {f::kDeadTime, "100", true, 100.0, ""},
        {f::kDeadTime, "100.5", false, 0, "Dead Time per Event: '100.5' is outside 0 to 100 us"},
        {f::kDwellTime, "0", true, 0.0, ""},
        {f::kDwellTime, "2147483648", false, 0, "DwTime: '2147483648' is outside 0 to 2147483647"},
        {f::kSweepCounts, "-1", false, 0, "SweepCounts: '-1' is outside 0 to 2147483647"},
        {f::kSweepCounts, "1e3", false, 0, "SweepCounts: '1e3' is not a whole number (allowed: 0 to 2147483647)"},
    };
    for (const auto& c : cases) {
        // value starts at -7 so the check can prove that refused text leaves it untouched.
        double value = -7.0;
        std::string refusal;
        EXPECT_EQ(CheckSetupField(c.field, c.text, value, refusal), c.taken) << c.text;
        EXPECT_EQ(refusal, c.refusal) << c.text;
        EXPECT_EQ(value, c.taken ? c.value : -7.0) << c.text;
    }
    EXPECT_EQ(SetupErrorLine(f::kPresetTime), "Error ! SetUp Preset Time");
}

// Tenths are stored as a float. 16777217 cannot be held in a float's 24-bit significand and
// becomes 16777218. 2147483583 rounds to a multiple of 128, giving 2147483520.
TEST(SetupFieldCheck, PresetTimeConvertsToTenthsInSinglePrecisionAsTheDialogStoresIt) {
    EXPECT_EQ(PresetTimeTenths(5.0), 50);
    EXPECT_EQ(PresetTimeTenths(0.04), 0);
    EXPECT_EQ(PresetTimeTenths(1677721.7), 16777218);
    EXPECT_EQ(PresetTimeTenths(214748358.3), 2147483520);
}

}  // namespace
}  // namespace ztmca
