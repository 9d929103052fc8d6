#pragma once
// The acquisition buttons of both pages, the "OpenMCA" button and the poll timer: each runs the
// instrument through the acquisition control and shows what happened.
#include <cstdint>

#include "app/form.h"
#include "app/view_requests.h"
#include "link/acquisition_control.h"
#include "link/mca_driver.h"
#include "session/session.h"

namespace ztmca {

class AcquisitionPart {
public:
    AcquisitionPart(Form& form, Session& session, UsbTransport& transport, LinkClock& clock, ViewRequests plot);
    AcquisitionPart(const AcquisitionPart&) = delete;
    AcquisitionPart& operator=(const AcquisitionPart&) = delete;

    // The view that status reads move and that repaints after each step.

    McaDriver Driver;
    AcquisitionControl Control;
    AppState& State;
    DeviceLink& Link;
    Mca& Instrument;

    bool InstrumentOpen() const { return Control.InstrumentOpen(); }

    void McaOpenClick();
    void ApplyStatusView();
    bool ReadSpectrum() { return Control.ReadSpectrum(); }
    void McaStartClick();
    void McaStopClick();
    void McaClearClick();
    void SxfmStartClick();
    void SxfmStopClick();
    void SxfmPauseClick();
    void SxfmClearClick();
    void Timer1Timer();
    bool SendStart(const LocalDateTime& start);
    bool SendStop();

private:
    void SetTimer(bool on);
    // Stops the run; an accepted stop ends the acquisition as the operator's.
    bool StopByOperator();

    Form& form_;
    Session& session_;
    ViewRequests plot_;
};

}  // namespace ztmca
