#pragma once
// The instrument link and acquisition: the open procedure, the read-outs, the start, stop and
// clear buttons of both pages and the poll loop. Owns the run's shared records and the link.
#include <cstdint>

#include "app/app_state.h"
#include "app/form.h"
#include "app/plot_refresh.h"
#include "link/device_link.h"
#include "link/mca.h"

namespace ztmca {

class AcquisitionPart {
public:
    AcquisitionPart(Form& form, UsbTransport& transport, LinkClock& clock);
    AcquisitionPart(const AcquisitionPart&) = delete;
    AcquisitionPart& operator=(const AcquisitionPart&) = delete;

    // The view that status reads move and that repaints after each step.
    void Attach(PlotRefresh& plot);

    AppState State;
    DeviceLink Link;
    Mca Instrument{Link};

    bool InstrumentOpen() const { return State.Acq.DeviceOpened == 1; }
    // Three failed status reads in a row ended polling; "OpenMCA" may open the link afresh.
    bool LinkLost() const { return linkLost_; }
    // The memory size of the status block, held to the channel memory and to whole read-out blocks.
    std::int32_t StatusMemorySize() const;

    bool OpenInstruments();
    void McaOpenClick();
    bool ReadStatus();
    void ApplyStatusView();
    bool ReadSpectrum();
    void McaStartClick();
    void McaStopClick();
    void McaClearClick();
    void SxfmStartClick();
    void SxfmStopClick();
    void SxfmPauseClick();
    void SxfmClearClick();
    void Timer1Timer();
    // The acknowledged commands whose acceptance changes the state. Each returns whether it was
    // accepted.
    bool SendMode(std::int32_t mode);
    bool SendStart();
    bool SendStop();
    bool SendClear();
    bool SendMemorySize(std::int32_t memorySize);

private:
    void SetTimer(bool on);
    void CloseLostLink();
    // Counts a failed status read of the poll; the third in a row ends polling.
    void StatusReadFailed();

    Form& form_;
    PlotRefresh* plot_ = nullptr;
    int failedStatusReads_ = 0;
    bool linkLost_ = false;
};

}  // namespace ztmca
