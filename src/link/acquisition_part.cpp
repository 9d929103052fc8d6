// The acquisition buttons, "OpenMCA" and the poll timer.
#include "link/acquisition_part.h"

#include "app/main_controls.h"
#include "app/run_start.h"
#include "link/open_failure.h"

namespace ztmca {

AcquisitionPart::AcquisitionPart(Form& form, Session& session, UsbTransport& transport, LinkClock& clock, ViewRequests plot)
    : Driver(transport, clock),
      Control(Driver, session),
      State(session.State()),
      Link(Driver.Link),
      Instrument(Driver.Instrument),
      form_(form),
      session_(session),
      plot_(std::move(plot)) {}


void AcquisitionPart::McaOpenClick() {
    if (!Control.LinkLost() && State.Acq.DeviceCount != 0) return;
    const OpenOutcome outcome = Control.Open();
    if (outcome.Listed) {
        form_.SetNumber(ctl::Edit2, outcome.DeviceCount);
        form_.SetNumber(ctl::Edit1, outcome.DeviceCount);
    }
    if (!outcome.Model.empty()) {
        form_[ctl::DevID1].Visible = true;
        form_[ctl::Edit3].Visible = true;
        form_.SetText(ctl::Edit3, outcome.Model);
    }
    if (outcome.Opened) {
        for (const ControlId name :
             {ctl::McaStart, ctl::McaStop, ctl::McaClear, ctl::SxfmStart, ctl::SxfmStop, ctl::SxfmClear})
            form_[name].Enabled = true;
        form_.SetNumber(ctl::Edit2, State.Acq.DeviceCount);
    } else {
        form_.SetText(ctl::Edit2, "Error");
    }
    if (const std::string why = OpenFailureText(Link.Transport().LastError()); !why.empty())
        form_.SetText(ctl::Edit1, why);
}

void AcquisitionPart::ApplyStatusView() { plot_.TakeStatusView(State.Status); }

void AcquisitionPart::SetTimer(bool on) { form_[ctl::Timer1].Enabled = on; }

bool AcquisitionPart::SendStart(const LocalDateTime& start) {
    if (!Control.SendStart()) return false;
    form_.SetText(ctl::Edit10, form_.Host().FormatDateTime(start));
    return true;
}

bool AcquisitionPart::SendStop() {
    if (!Control.SendStop()) return false;
    SetTimer(false);
    return true;
}

bool AcquisitionPart::StopByOperator() {
    const bool wasAcquiring = State.Acq.Acquiring == 1;
    if (!SendStop()) return false;
    if (wasAcquiring) session_.EndAcquisition(AcquisitionEnd::Stopped);
    return true;
}

void AcquisitionPart::McaStartClick() {
    SpectrumMemory& m = State.Memory;
    m.CurrentHeader = m.LiveHeader;
    // One reading of the clock: the files show the start that Edit10 shows.
    const LocalDateTime start = form_.Host().Now();
    if (InstrumentOpen()) {
        Control.SendMode(0);
        SendStart(start);
        SetTimer(true);
    }
    MarkRunStart(m, start);
    plot_.DrawLogAxis(true);
    plot_.RequestRedraw(false);
}

void AcquisitionPart::McaStopClick() {
    Control.SendMode(0);
    // An accepted stop redraws the read-outs and the title, so the run no longer looks alive.
    plot_.RequestRedraw(StopByOperator());
}

void AcquisitionPart::McaClearClick() {
    Control.SendMode(0);
    Control.SendClear();
    plot_.RequestRedraw(true);
}

void AcquisitionPart::SxfmStartClick() {
    Control.SendMode(State.Mcs.ModeCode);
    SendStart(form_.Host().Now());
    SetTimer(true);
    form_.SetText(ctl::Edit8, "MCS");
    plot_.DrawLogAxis(true);
    plot_.RequestRedraw(false);
}

void AcquisitionPart::SxfmStopClick() {
    Control.SendMode(State.Mcs.ModeCode);
    if (State.Acq.Acquiring == 1 && StopByOperator()) plot_.RequestRedraw(true);
}

void AcquisitionPart::SxfmPauseClick() { SxfmStopClick(); }

void AcquisitionPart::SxfmClearClick() {
    Control.SendMode(State.Mcs.ModeCode);
    Control.SendClear();
    plot_.RequestRedraw(true);
}

void AcquisitionPart::Timer1Timer() {
    plot_.NeedFullRedraw();
    const TickReport tick = Control.Tick();
    if (!tick.StatusRead) {
        if (!tick.LinkLost) return;
        SetTimer(false);
        form_.SetText(ctl::Edit1, "MCA No Response !");
        plot_.RequestRedraw(true);
        return;
    }
    form_.SetNumber(ctl::Edit13, static_cast<std::int32_t>(tick.StatusBytes));
    ApplyStatusView();
    if (tick.Mcs) form_.SetNumber(ctl::Edit4, State.Status.I32(status::kSweeps));
    form_.SetNumber(ctl::Edit9, State.Memory.MemorySize);
    SetTimer(!tick.Ended);
    plot_.RequestRedraw(true);
}

}  // namespace ztmca
