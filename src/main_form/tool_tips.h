#pragma once
// One line of help per control, in the window's own terms and with its unit, looked up by the
// form's class and the control's design name. The generic form view shows them as tooltips.
#include <string_view>

namespace ztmca {

// Empty when the control has none (separators, timers). Numbered rows of the standards editor
// ("Std12Kratio") share the entry of their kind ("Std#Kratio").
std::string_view ToolTipFor(std::string_view formClass, std::string_view control);

}  // namespace ztmca
