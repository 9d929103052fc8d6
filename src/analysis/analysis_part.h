/*
 * Declares the main window's analysis handlers. Each Click or Change method reads its edits from
 * the Form, works on the session's spectrum and calibration, and writes a result or an error text
 * back into the window.
 */
#pragma once
// Evaluation on the main window: energy calibration, peak snap and FWHM.
#include <string_view>

#include "app/energy_calibration.h"
#include "app/app_state.h"
#include "app/form.h"
#include "app/main_controls.h"
#include "app/view_requests.h"
#include "link/mca.h"
#include "session/session.h"

namespace ztmca {

class AnalysisPart {
public:
    AnalysisPart(Form& form, Session& session, Mca& instrument, ViewRequests plot);
    AnalysisPart(const AnalysisPart&) = delete;
    AnalysisPart& operator=(const AnalysisPart&) = delete;

    // Holds the centroid of the last successful peak snap; the calibration boxes take it while the
    // cursor still stands on its channel.
    float SnappedPeak = 0.0f;

    void LengChClick();
    void HengChClick();
    void LowChChange();
    void HiChChange();
    void EngCalibClick();
    void SnapPeakClick();
    void FWHMClick();

private:
    void TakeCursorChannel(ControlId box, ControlId edit);
    void CheckChannelText(ControlId edit, const char* message);

    Form& form_;
    // Kept const: the handlers only read the spectrum, while calibration_ is the one piece of
    // session data they change.
    const AppState& state_;
    EnergyCalibration& calibration_;
    Mca& instrument_;
    ViewRequests plot_;
};

}  // namespace ztmca
