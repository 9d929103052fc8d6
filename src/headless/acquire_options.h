#pragma once
// The command line of ztmca-acquire, checked as a whole before anything is sent.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "link/usb_id.h"

namespace ztmca {

struct AcquireOptions {
    bool Help = false;
    bool List = false;
    std::optional<std::string> SimulatedSource;  // --simulate[=SOURCE]
    std::string Serial;                          // --serial S; empty: the first instrument
    std::vector<UsbId> ExtraUsbIds;                // every --usb-id VID:PID
    bool Mcs = false;
    std::int32_t Channels = 1024;
    // PHA, in the set-up record's units.
    std::optional<std::int32_t> PresetTimeTenths;  // given with --preset-time
    std::optional<std::int32_t> PresetCounts;      // --preset-count
    float DeadTimePerEvent = 1.2f;
    // MCS, as the dialog stores them.
    std::int32_t McsModeCode = 5;  // McsMode4, the dialog's own choice
    std::int32_t DwellMultiplier = 10;
    std::int32_t DwellUnit = 2;    // 100us
    std::int32_t Sweeps = 1000;
    // The series.
    std::int32_t Runs = 1;
    std::int32_t IntervalSeconds = 0;  // 0: back to back
    bool Keep = false;
    std::string OutPattern;
    std::string Comment;
    bool Overwrite = false;
    bool Json = false;
};

// The arguments after the program's name; false with the reason in error (naming the option).
bool ParseAcquireOptions(std::span<const std::string> args, AcquireOptions& options, std::string& error);

extern const char kAcquireUsageText[];

}  // namespace ztmca
