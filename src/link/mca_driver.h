#pragma once
// The instrument driver: the open procedure with identification, the set-up transfers, the
// status read and the spectrum read-out. Everything an acquisition needs from the instrument,
// without a window; the window and the command-line programs run it alike.
#include <cstdint>
#include <string_view>

#include "app/app_state.h"
#include "link/device_link.h"
#include "link/mca.h"
#include "link/mca_command.h"
#include "session/session.h"

namespace ztmca {

struct OpenOutcome {
    bool Listed = false;            // the bridge list could be taken
    std::int32_t DeviceCount = 0;   // bridges listed
    bool Opened = false;            // the open procedure ran to its end
    std::string_view Model;         // "ZT-740" or "ZT-520" when the first instrument named itself
};

// What a set-up transfer sent: the acceptance of the commands whose acceptance changes the
// state, and the last command to show in the status line.
struct SetupTransfer {
    bool MemoryAccepted = false;
    bool ModeAccepted = false;
    std::int32_t Mode = 0;
    McaCommand Shown;
};

class McaDriver {
public:
    McaDriver(UsbTransport& transport, LinkClock& clock);
    McaDriver(const McaDriver&) = delete;
    McaDriver& operator=(const McaDriver&) = delete;

    DeviceLink Link;
    Mca Instrument{Link};

    // Lists the bridges, opens up to five, resets them, sets latency, time-outs and purge, and
    // asks the first for its model. Instruments beyond the first are closed again.
    OpenOutcome Open();
    // Closes the first instrument after a lost link, so a later open starts afresh.
    void CloseAfterLoss();
    bool ReadStatus(DeviceStatus& status, std::size_t& received);
    // The channel blocks of a memory of memorySize channels into the read-out's scratch. A block
    // whose queue call fails is skipped; a silent instrument ends the read-out (false), so that
    // it costs one time-out and not one per block.
    bool ReadSpectrum(std::int32_t memorySize, Readout& readout);
    // The PHA set-up: memory size, preset time, then the preset count and mode 1 for a count
    // stop, else mode 0.
    SetupTransfer TransferPha(const PhaSetup& setup);
    // The MCS set-up: memory size, sweep count, dwell multiplier and unit into their slots, mode.
    SetupTransfer TransferMcs(const McsSetup& setup);
};

// The memory size of a status block, held to the channel memory and to whole read-out blocks.
std::int32_t StatusMemorySize(const DeviceStatus& status);

// False for a block no instrument sends: a mode outside 0..6, a memory size other than 512 ..
// 8192 channels, a display window or cursor outside the channels (or a window whose start is not
// below its end), a full-scale index outside 0..22. Such a block is most likely another
// command's reply, taken for the status.
bool StatusPossible(const DeviceStatus& status);

}  // namespace ztmca
