#include "app/run_start.h"

namespace ztmca {

namespace {

void StampStart(SpectrumHeader& h, const LocalDateTime& start) {
    h.Year = static_cast<std::int16_t>(start.Year);
    h.Month = static_cast<std::int16_t>(start.Month);
    h.Day = static_cast<std::int16_t>(start.Day);
    h.Hour = static_cast<std::int16_t>(start.Hour);
    h.Minute = static_cast<std::int16_t>(start.Minute);
    h.Second = static_cast<std::int16_t>(start.Second);
}

}  // namespace

void MarkRunStart(SpectrumMemory& memory, const LocalDateTime& start) {
    StampStart(memory.CurrentHeader, start);
    // The MCA memory's own header too: showing it again after a work memory brings the start back.
    StampStart(memory.LiveHeader, start);
    SetName(memory.CurrentName, "MCA");
}

}  // namespace ztmca
