#pragma once
// A USB vendor and product id pair, as the operator names an extra bridge on the command line.
#include <optional>
#include <string>
#include <string_view>

namespace ztmca {

struct UsbId {
    int Vendor = 0;
    int Product = 0;
};

// A bridge as the USB list names it, before anything opens it.
struct ListedBridge {
    std::string Serial;
    UsbId Id;
    std::string Description;
};

// "VID:PID", each one to four hexadecimal digits.
std::optional<UsbId> ParseUsbId(std::string_view text);

}  // namespace ztmca
