/*
 * Reads the status once and shows the received size in Edit13; a failed read leaves the form
 * untouched.
 */
#include "link/status_read.h"

#include "app/main_controls.h"

namespace ztmca {

bool ReadStatusShown(AcquisitionControl& control, Form& form) {
    std::size_t received = 0;
    if (!control.ReadStatus(received)) return false;
    form.SetNumber(ctl::Edit13, static_cast<std::int32_t>(received));
    return true;
}

}  // namespace ztmca
