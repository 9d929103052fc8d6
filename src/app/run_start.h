#pragma once
// What a run's start leaves in the MCA memory: its date and time in the header shown and in the
// memory's own header, and the name.
#include "app/app_state.h"
#include "app/form_host.h"

namespace ztmca {

void MarkRunStart(SpectrumMemory& memory, const LocalDateTime& start);

}  // namespace ztmca
