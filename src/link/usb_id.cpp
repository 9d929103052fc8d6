/*
 * Parses a "VID:PID" text into two ids, each side one to four hexadecimal digits with nothing
 * else; any other text gives no id.
 */
#include "link/usb_id.h"

#include <charconv>
#include <cstddef>

namespace ztmca {
namespace {

// Four digits keep each id within 0 to 0xFFFF.
constexpr std::size_t kMaxHexDigits = 4;

std::optional<int> ParseHexId(std::string_view digits) {
    if (digits.empty() || digits.size() > kMaxHexDigits) return std::nullopt;
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

std::optional<UsbId> ParseUsbId(std::string_view text) {
    // The text splits at the first colon, so a second colon lands in the product part and fails
    // there; "0403:6001" gives vendor 0x403, product 0x6001.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const auto vendor = ParseHexId(text.substr(0, colon));
    const auto product = ParseHexId(text.substr(colon + 1));
    if (!vendor || !product) return std::nullopt;
    return UsbId{*vendor, *product};
}

}  // namespace ztmca
