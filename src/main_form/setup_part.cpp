// The set-up buttons of the main window: run a dialog, then send its record to the instrument.
#include "main_form/setup_part.h"

#include "app/about_form.h"
#include "app/main_controls.h"
#include "link/acquisition_figures.h"
#include "link/mca_driver.h"
#include "setup/mcs_setup_form.h"
#include "setup/pha_setup_form.h"

namespace ztmca {

SetupPart::SetupPart(Form& form, AcquisitionPart& acquisition, ViewRequests plot)
    : form_(form), acq_(acquisition), plot_(std::move(plot)) {}

void SetupPart::CreateStartupForms() {
    // The hidden forms of the start-up, in their order, created once and discarded: the set-up
    // dialogs' creation normalises the records; the others hold nothing the run needs.
    { PhaSetupForm pha(form_.Host(), acq_.State.Pha); }
    { SystemUtilityForm utility(form_.Host()); }
    { AboutForm about(form_.Host()); }
    { McsSetupForm mcs(form_.Host(), acq_.State.Mcs); }
}

void SetupPart::Button10Click() {
    PhaSetup& p = acq_.State.Pha;
    SpectrumMemory& m = acq_.State.Memory;
    AcquisitionState& acq = acq_.State.Acq;
    const std::string headerComment = HeaderComment(m.CurrentHeader);
    SetCommentText(p, headerComment);
    {
        PhaSetupForm dialog(form_.Host(), p);
        dialog.Refused = [this](const FieldRefusal& refusal) { ShowRefusal(refusal); };
        const bool ok = form_.Host().RunModal(dialog);
        // The record keeps 4096 for "8192 ch" whichever button closed the dialog.
        if (dialog["McaMemory"].ItemIndex == 4) form_.SayWhy("PHA memory is at most 4096 channels");
        if (!ok) return;
    }
    confirmedPha_ = p;
    lastConfirmed_ = SetupKind::Pha;
    if (acq.DeviceOpened == 1)
        SendPha();
    else
        TakePhaOffline();
    form_.SetText(ctl::Edit8, "MCA");
    // The button is checked as a design without a handler on it checks it: showing the MCA
    // memory here would send read-outs and take the ROIs from the live header.
    form_.CheckWithoutHandler(ctl::MCA1Spec);
    plot_.MarkMcaMemoryShown();
    plot_.RequestRedraw(true);
}

void SetupPart::Button7Click() {
    McsSetup& s = acq_.State.Mcs;
    {
        McsSetupForm dialog(form_.Host(), s);
        dialog.Refused = [this](const FieldRefusal& refusal) { ShowRefusal(refusal); };
        if (!form_.Host().RunModal(dialog)) return;
    }
    confirmedMcs_ = s;
    lastConfirmed_ = SetupKind::Mcs;
    if (acq_.State.Acq.DeviceOpened == 1)
        SendMcs();
    else
        acq_.State.Acq.SetupToSend = SetupKind::Mcs;
    form_.SetText(ctl::Edit8, "MCS");
    form_.SetNumber(ctl::Edit9, acq_.State.Memory.MemorySize);
    form_.SetNumber(ctl::Edit12, s.SweepCount);
    plot_.RequestRedraw(false);
}

void SetupPart::TakePhaOffline() {
    const PhaSetup& p = acq_.State.Pha;
    SpectrumMemory& m = acq_.State.Memory;
    AcquisitionState& acq = acq_.State.Acq;
    m.MemorySize = p.MemorySize;
    m.LiveHeader.MemorySize = static_cast<std::int16_t>(m.MemorySize);
    m.LiveHeader.PresetTime = p.PresetTime;
    // Without an instrument the dead-time read-out shows the dead time per event.
    acq.DeadTimeShown = TruncateToInt32(static_cast<double>(p.DeadTimePerEvent) * 10.0);
    acq.PresetTimeShown = p.PresetTime;
    acq.PresetCountsShown = p.PresetCounts;
    SetHeaderComment(m.LiveHeader, CommentText(p));
    acq.SetupToSend = SetupKind::Pha;
}

void SetupPart::TakeConfirmed(SetupKind kind, const PhaSetup& pha, const McsSetup& mcs) {
    AppState& state = acq_.State;
    state.Pha = confirmedPha_ = pha;
    state.Mcs = confirmedMcs_ = mcs;
    lastConfirmed_ = kind;
    state.Acq.SetupToSend = kind;
    if (kind == SetupKind::Pha) {
        TakePhaOffline();
        form_.SetText(ctl::Edit8, "MCA");
    } else if (kind == SetupKind::Mcs) {
        form_.SetText(ctl::Edit8, "MCS");
        form_.SetNumber(ctl::Edit12, mcs.SweepCount);
    }
}

void SetupPart::SendPha() {
    const PhaSetup& p = acq_.State.Pha;
    SpectrumMemory& m = acq_.State.Memory;
    AcquisitionState& acq = acq_.State.Acq;
    const SetupTransfer sent = acq_.Control.TransferPha();
    acq.SetupToSend = SetupKind::None;
    form_.SetText(ctl::Edit1, sent.Shown.Text());
    form_.SetNumber(ctl::Edit12, p.StopCondition == 1 ? acq.PresetCountsShown : acq.PresetTimeShown);
    SetHeaderComment(m.CurrentHeader, CommentText(p));
    form_.SetNumber(ctl::Edit9, m.MemorySize);
    form_.SetText(ctl::Edit11, "0.1sec");
    form_.SetText(ctl::Edit14, HeaderComment(m.CurrentHeader));
    if (acq_.ReadStatus()) {
        acq_.ApplyStatusView();
        m.MemorySize = StatusMemorySize(acq_.State.Status);
        form_.SetNumber(ctl::Edit9, m.MemorySize);
    }
}

void SetupPart::SendMcs() {
    form_.SetText(ctl::Edit1, acq_.Control.TransferMcs().Shown.Text());
    acq_.State.Acq.SetupToSend = SetupKind::None;
}

void SetupPart::SendConfirmedSetup() {
    const SetupKind kind = acq_.State.Acq.SetupToSend;
    if (kind == SetupKind::None || acq_.State.Acq.DeviceOpened != 1) return;
    if (kind == SetupKind::Pha) {
        acq_.State.Pha = confirmedPha_;
        SendPha();
        form_.SetText(ctl::Edit1, "PHA SetUp sent: " + form_[ctl::Edit1].Text);
        plot_.RequestRedraw(true);
    } else {
        acq_.State.Mcs = confirmedMcs_;
        SendMcs();
        form_.SetText(ctl::Edit1, "MCS SetUp sent: " + form_[ctl::Edit1].Text);
        form_.SetNumber(ctl::Edit12, acq_.State.Mcs.SweepCount);
        plot_.RequestRedraw(false);
    }
}

void SetupPart::ShowRefusal(const FieldRefusal& refusal) {
    form_.SetText(ctl::Edit1, "Error ! SetUp " + refusal.Caption);
    form_.SayWhy(refusal.Caption + ": " + refusal.Why);
}

}  // namespace ztmca
