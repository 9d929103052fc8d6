#pragma once
// An acquisition on the instrument as the session sees it: the commands whose acceptance changes
// the run's state, the set-up transfers and the poll tick. The window's buttons and the
// command-line programs drive the same object, so both speak to the instrument alike.
#include <cstddef>
#include <cstdint>

#include "link/mca_driver.h"
#include "session/session.h"

namespace ztmca {

// What one poll tick did, for the caller to show.
struct TickReport {
    bool StatusRead = false;
    std::size_t StatusBytes = 0;
    bool LinkLost = false;  // the third failed status read in a row: polling ends
    bool Mcs = false;
    bool ReadoutComplete = false;  // every block of the memory was read
    bool Ended = false;     // the instrument stopped: last read-out taken, stop sent
};

class AcquisitionControl {
public:
    AcquisitionControl(McaDriver& driver, Session& session);
    AcquisitionControl(const AcquisitionControl&) = delete;
    AcquisitionControl& operator=(const AcquisitionControl&) = delete;

    McaDriver& Driver() { return driver_; }
    bool InstrumentOpen() const;
    // Three failed status reads in a row ended polling; an open may take the link afresh.
    bool LinkLost() const { return linkLost_; }

    // The open procedure; after a lost link it starts on a fresh handle.
    OpenOutcome Open();
    bool ReadStatus(std::size_t& received);
    // The instrument's memory into the MCA memory (the channels of a failed block stay).
    bool ReadSpectrum();
    bool SendMode(std::int32_t mode);
    bool SendStart();
    bool SendStop();
    bool SendClear();
    bool SendMemorySize(std::int32_t memorySize);
    SetupTransfer TransferPha();
    SetupTransfer TransferMcs();
    // One poll: the status, the memory size it names, the read-out, the times; when the
    // instrument has stopped, a last read-out and the stop command end the run.
    TickReport Tick();

private:
    void ReadOutAfterResize(std::int32_t oldSize);
    Session& session_;
    McaDriver& driver_;
    Readout readout_;
    DeviceStatus status_;  // a status block, until it has proved possible
    int failedStatusReads_ = 0;
    bool linkLost_ = false;
};

}  // namespace ztmca
