#pragma once
// The figures the poll loop derives from a status block and the last read-out.
#include <cstdint>

#include "graphics/int_convert.h"

namespace ztmca {

// Hundredths of a second from the status become tenths, truncated toward zero.
std::int32_t RealTimeFromStatus(std::int32_t hundredths);

// Real time less the dead time of every counted event, in tenths of a second. The count is the
// unwrapped total: the 32-bit one restarts after 2^32 events and would make live time jump.
std::int32_t LiveTimeOf(std::int32_t realTime, std::uint64_t countsSoFar, float deadTimePerEvent);

// The dead fraction (rate times dead time per event) in tenths of a percent.
std::int32_t DeadTimeShownOf(float countRate, float deadTimePerEvent);

}  // namespace ztmca
