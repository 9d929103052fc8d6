/*
 * Narrows the inner list to the chosen serial: it holds that one serial if the inner transport
 * listed it, and nothing otherwise.
 */
#include "headless/serial_choice_transport.h"

#include <algorithm>

namespace ztmca {

bool SerialChoiceTransport::ListDevices(std::vector<std::string>& serials) {
    if (!inner_.ListDevices(serials)) return false;
    const bool found = std::find(serials.begin(), serials.end(), serial_) != serials.end();
    serials.clear();
    if (found) serials.push_back(serial_);
    return true;
}

}  // namespace ztmca
