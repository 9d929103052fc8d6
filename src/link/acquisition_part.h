#pragma once
// The acquisition buttons of both pages, the "OpenMCA" button and the poll timer: each runs the
// instrument through the acquisition control and shows what happened.
#include <cstdint>

#include "app/form.h"
#include "app/view_requests.h"
#include "link/acquisition_control.h"
#include "session/session.h"

namespace ztmca {

class AcquisitionPart {
public:
    AcquisitionPart(Form& form, Session& session, AcquisitionControl& control, ViewRequests plot);
    AcquisitionPart(const AcquisitionPart&) = delete;
    AcquisitionPart& operator=(const AcquisitionPart&) = delete;

    bool InstrumentOpen() const { return control_.InstrumentOpen(); }

    void McaOpenClick();
    void ApplyStatusView();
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
    AcquisitionControl& control_;
    AppState& state_;
    ViewRequests plot_;
};

}  // namespace ztmca
