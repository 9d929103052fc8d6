/*
 * Turns the bytes of one write into a Command. The frame must start with '$' and end with ';'; the
 * letter at index 1 picks the command and the text between it and ';' is the argument. The same
 * letter can mean different commands with and without an argument, so the empty-argument letters
 * are tried first. Numbers go through the strict parsers above, and any framing, letter or
 * argument that does not fit yields the default Command.
 */
#include "link/simulated/command_parser.h"

#include <string_view>

#include "link/protocol.h"

namespace ztmca {
namespace {

using namespace protocol;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Accepts only plain decimal text: no sign, no leading zero ("0" passes, "007" fails), at most ten
// digits, and at most 2147483647. Ten nines still fit in int64, so the loop cannot overflow before
// the final check rejects "2147483648".
bool ParseDecimal(std::string_view text, std::int64_t& value) {
    if (text.empty() || text.size() > 10) return false;
    if (text.size() > 1 && text[0] == '0') return false;
    value = 0;
    for (char c : text) {
        if (!IsDigit(c)) return false;
        value = value * 10 + (c - '0');
    }
    return value <= 0x7FFFFFFF;
}

// Exactly four digits, and leading zeros are allowed here: "0042" gives 42.
bool ParseFourDigits(std::string_view text, std::int64_t& value) {
    if (text.size() != 4) return false;
    value = 0;
    for (char c : text) {
        if (!IsDigit(c)) return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

Command Make(CommandKind kind, std::int64_t value = 0, std::int64_t value2 = 0) { return {kind, value, value2}; }

}  // namespace

Command ParseCommand(std::span<const unsigned char> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Three bytes is the shortest frame, as in "$?;".
    if (text.size() < 3 || text.front() != kCommandStart || text.back() != kCommandEnd) return {};
    const char letter = text[1];
    const std::string_view arg = text.substr(2, text.size() - 3);
    std::int64_t value = 0;
    // Without an argument, 'V' steps the full scale down; with one, it sets the full scale (see
    // below).
    if (arg.empty()) {
        switch (letter) {
            case kIdentify: return Make(CommandKind::Identify);
            case kStart: return Make(CommandKind::Start);
            case kStop: return Make(CommandKind::Stop);
            case kClear: return Make(CommandKind::Clear);
            case kLogScale: return Make(CommandKind::LogScale);
            case kFullScale: return Make(CommandKind::FullScaleDown);
            case kFullScaleUp: return Make(CommandKind::FullScaleUp);
            case kExpand: return Make(CommandKind::Expand);
            case kCompress: return Make(CommandKind::Compress);
            default: return {};
        }
    }
    switch (letter) {
        case kMode:
        case kStoreNumber:
            // A single digit 0..9; the range each command allows is checked when it runs.
            if (arg.size() != 1 || !IsDigit(arg[0])) return {};
            return Make(letter == kMode ? CommandKind::Mode : CommandKind::StoreNumber, arg[0] - '0');
        case kFullScale:
            // Any single character: the index travels as '0' + index, so 11 is ';' ("$V;;").
            if (arg.size() != 1) return {};
            // The unsigned char cast keeps bytes above 127 positive; characters below '0' give
            // negative indices, which Run refuses.
            return Make(CommandKind::FullScaleSet, static_cast<unsigned char>(arg[0]) - '0');
        case kRead:
            return ParseDecimal(arg, value) ? Make(CommandKind::Read, value) : Command{};
        case kMemorySize:
            return ParseDecimal(arg, value) ? Make(CommandKind::MemorySize, value) : Command{};
        case kPresetTime:
            return ParseDecimal(arg, value) ? Make(CommandKind::PresetTime, value) : Command{};
        case kPresetCount:
            return ParseDecimal(arg, value) ? Make(CommandKind::PresetCount, value) : Command{};
        case kLoadNumber:
            return ParseDecimal(arg, value) ? Make(CommandKind::LoadNumber, value) : Command{};
        case kExtended:
            // "$@C0512;" has the argument "C0512": the letter and four digits.
            if (arg.size() == 5 && arg[0] == kCursor && ParseFourDigits(arg.substr(1), value))
                return Make(CommandKind::Cursor, value);
            // "$@R1,0100,0200;" has a 12-character argument, with the low channel at offsets 3..6
            // and the high channel at 8..11.
            if (arg.size() == 12 && arg[0] == kRoiWindow && arg[1] == kRoiWindowNumber && arg[2] == ',' && arg[7] == ',') {
                std::int64_t high = 0;
                if (ParseFourDigits(arg.substr(3, 4), value) && ParseFourDigits(arg.substr(8, 4), high))
                    return Make(CommandKind::Roi, value, high);
            }
            return {};
        default: return {};
    }
}

}  // namespace ztmca
