#pragma once
// What the status line says when the instrument cannot be reached, from the transport's reason.
#include <string>
#include <string_view>

namespace ztmca {

// The reason a transport gives for a bridge the user may not open.
constexpr std::string_view kUsbPermissionDenied = "permission denied";

// The status line's text for a failed open; empty when the transport gave no reason.
std::string OpenFailureText(std::string_view reason);

}  // namespace ztmca
