#pragma once
// The instrument link and acquisition: the open procedure, the read-outs, the start, stop and
// clear buttons of both pages and the poll loop. Owns the run's shared records and the link.
#include <cstdint>

#include "app/app_state.h"
#include "app/form.h"
#include "app/plot_refresh.h"
#include "display/display_state.h"
#include "link/device_link.h"
#include "link/mca.h"

namespace ztmca {

class AcquisitionPart {
public:
    AcquisitionPart(Form& form, UsbTransport& transport, LinkClock& clock);
    AcquisitionPart(const AcquisitionPart&) = delete;
    AcquisitionPart& operator=(const AcquisitionPart&) = delete;

    // The view that status reads move and that repaints after each step.
    void Attach(DisplayState& display, PlotRefresh& plot);

    AppState State;
    DeviceLink Link;
    Mca Instrument{Link};

    bool InstrumentOpen() const { return State.Acq.DeviceOpened == 1; }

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

    Form& form_;
    DisplayState* display_ = nullptr;
    PlotRefresh* plot_ = nullptr;
};

}  // namespace ztmca
