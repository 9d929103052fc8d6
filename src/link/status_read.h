#pragma once
// A status read outside the poll, its size shown in the loop read-out as the poll shows it.
#include "app/form.h"
#include "link/acquisition_control.h"

namespace ztmca {

bool ReadStatusShown(AcquisitionControl& control, Form& form);

}  // namespace ztmca
