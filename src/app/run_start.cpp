#include "app/run_start.h"

namespace ztmca {

void MarkRunStart(SpectrumMemory& memory, const LocalDateTime& start) {
    SpectrumHeader& h = memory.CurrentHeader;
    h.Year = static_cast<std::int16_t>(start.Year);
    h.Month = static_cast<std::int16_t>(start.Month);
    h.Day = static_cast<std::int16_t>(start.Day);
    h.Hour = static_cast<std::int16_t>(start.Hour);
    h.Minute = static_cast<std::int16_t>(start.Minute);
    h.Second = static_cast<std::int16_t>(start.Second);
    SetName(memory.CurrentName, "MCA");
}

}  // namespace ztmca
