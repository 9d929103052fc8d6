#include "link/open_failure.h"

namespace ztmca {

std::string OpenFailureText(std::string_view reason) {
    // Missing permission is the usual first-day problem; the README's udev rule is the cure.
    if (reason == kUsbPermissionDenied) return "No USB permission: install udev rule 99-ztmca.rules (README)";
    if (reason.empty()) return {};
    return "USB: " + std::string(reason);
}

}  // namespace ztmca
