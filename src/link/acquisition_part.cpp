// The acquisition buttons, "OpenMCA" and the poll timer.
#include "link/acquisition_part.h"

#include "app/main_controls.h"
#include "app/run_start.h"
#include "link/open_failure.h"

namespace ztmca {

// state_ refers to the session's own state, so it sees every change the control makes; plot is
// moved in.
AcquisitionPart::AcquisitionPart(Form& form, Session& session, AcquisitionControl& control, ViewRequests plot)
    : form_(form), session_(session), control_(control), state_(session.State()), plot_(std::move(plot)) {}

void AcquisitionPart::McaOpenClick() {
    // An open goes ahead only when no instrument has been counted yet or the link was lost.
    if (!control_.LinkLost() && state_.Acq.DeviceCount != 0) return;
    const OpenOutcome outcome = control_.Open();
    // Edit1 may then be overwritten with the failure text, and Edit2 with the count or "Error".
    if (outcome.Listed) {
        form_.SetNumber(ctl::Edit2, outcome.DeviceCount);
        form_.SetNumber(ctl::Edit1, outcome.DeviceCount);
    }
    if (!outcome.Model.empty()) {
        form_[ctl::DevID1].Visible = true;
        form_[ctl::Edit3].Visible = true;
        form_.SetText(ctl::Edit3, outcome.Model);
    }
    // A failed open leaves the buttons of both pages as they were.
    if (outcome.Opened) {
        for (const ControlId name :
             {ctl::McaStart, ctl::McaStop, ctl::McaClear, ctl::SxfmStart, ctl::SxfmStop, ctl::SxfmClear})
            form_[name].Enabled = true;
        form_.SetNumber(ctl::Edit2, state_.Acq.DeviceCount);
    } else {
        form_.SetText(ctl::Edit2, "Error");
    }
    // This runs whether or not the open succeeded; the text is shown only when OpenFailureText
    // gives any.
    if (const std::string why = OpenFailureText(control_.Driver().Link.Transport().LastError()); !why.empty())
        form_.SetText(ctl::Edit1, why);
}

void AcquisitionPart::ApplyStatusView() { plot_.TakeStatusView(state_.Status); }

void AcquisitionPart::SetTimer(bool on) { form_[ctl::Timer1].Enabled = on; }

// Edit10 shows the start only when the instrument accepted it.
bool AcquisitionPart::SendStart(const LocalDateTime& start) {
    if (!control_.SendStart()) return false;
    form_.SetText(ctl::Edit10, form_.Host().FormatDateTime(start));
    return true;
}

bool AcquisitionPart::SendStop() {
    // A refused stop leaves the timer running, so polling goes on.
    if (!control_.SendStop()) return false;
    SetTimer(false);
    return true;
}

bool AcquisitionPart::StopByOperator() {
    // This is read before the stop, because an accepted stop clears Acquiring; only a running
    // acquisition is ended as stopped.
    const bool wasAcquiring = state_.Acq.Acquiring == 1;
    if (!SendStop()) return false;
    if (wasAcquiring) session_.EndAcquisition(AcquisitionEnd::Stopped);
    return true;
}

void AcquisitionPart::McaStartClick() {
    SpectrumMemory& m = state_.Memory;
    m.CurrentHeader = m.LiveHeader;
    // One reading of the clock: the files show the start that Edit10 shows.
    const LocalDateTime start = form_.Host().Now();
    // With no instrument open, the run start is still marked and the view redrawn. The refusal of
    // the mode or the start is not checked here, and the timer starts anyway.
    if (InstrumentOpen()) {
        control_.SendMode(0);
        SendStart(start);
        SetTimer(true);
    }
    MarkRunStart(m, start);
    plot_.DrawLogAxis(true);
    plot_.RequestRedraw(false);
}

void AcquisitionPart::McaStopClick() {
    // Mode 0 is sent first, and its result is ignored.
    control_.SendMode(0);
    // An accepted stop redraws the read-outs and the title, so the run no longer looks alive.
    plot_.RequestRedraw(StopByOperator());
}

void AcquisitionPart::McaClearClick() {
    control_.SendMode(0);
    control_.SendClear();
    plot_.RequestRedraw(true);
}

void AcquisitionPart::SxfmStartClick() {
    // The MCS page uses the set-up's mode code where the PHA page uses 0.
    control_.SendMode(state_.Mcs.ModeCode);
    SendStart(form_.Host().Now());
    SetTimer(true);
    form_.SetText(ctl::Edit8, "MCS");
    plot_.DrawLogAxis(true);
    plot_.RequestRedraw(false);
}

void AcquisitionPart::SxfmStopClick() {
    control_.SendMode(state_.Mcs.ModeCode);
    // This does nothing unless an acquisition is running.
    if (state_.Acq.Acquiring == 1 && StopByOperator()) plot_.RequestRedraw(true);
}

void AcquisitionPart::SxfmPauseClick() { SxfmStopClick(); }

void AcquisitionPart::SxfmClearClick() {
    control_.SendMode(state_.Mcs.ModeCode);
    control_.SendClear();
    plot_.RequestRedraw(true);
}

void AcquisitionPart::Timer1Timer() {
    plot_.NeedFullRedraw();
    const TickReport tick = control_.Tick();
    // A single failed read ends the tick quietly; only a lost link stops the timer and shows the
    // message.
    if (!tick.StatusRead) {
        if (!tick.LinkLost) return;
        SetTimer(false);
        form_.SetText(ctl::Edit1, "MCA No Response !");
        plot_.RequestRedraw(true);
        return;
    }
    form_.SetNumber(ctl::Edit13, static_cast<std::int32_t>(tick.StatusBytes));
    ApplyStatusView();
    if (tick.Mcs) form_.SetNumber(ctl::Edit4, state_.Status.I32(status::kSweeps));
    form_.SetNumber(ctl::Edit9, state_.Memory.MemorySize);
    // The timer stops on the tick that reports the end of the run.
    SetTimer(!tick.Ended);
    plot_.RequestRedraw(true);
}

}  // namespace ztmca
