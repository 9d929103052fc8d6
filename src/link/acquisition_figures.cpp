#include "link/acquisition_figures.h"

namespace ztmca {

std::int32_t RealTimeFromStatus(std::int32_t hundredths) { return hundredths / 10; }

std::int32_t LiveTimeOf(std::int32_t realTime, std::uint64_t countsSoFar, float deadTimePerEvent) {
    // Formed in double from the single-precision dead time: 1.2f lies just above 1.2, which is
    // what makes 1 000 000 counts in 100.0 s give 98.7 s and not 98.8 s.
    const double deadTenths = static_cast<double>(countsSoFar) * static_cast<double>(deadTimePerEvent) * 0.00001;
    return TruncateToInt32(static_cast<double>(realTime) - deadTenths);
}

std::int32_t DeadTimeShownOf(float countRate, float deadTimePerEvent) {
    return TruncateToInt32(static_cast<double>(countRate) * static_cast<double>(deadTimePerEvent) * 0.001);
}

}  // namespace ztmca
