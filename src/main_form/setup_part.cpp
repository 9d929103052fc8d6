// The set-up buttons of the main window: run a dialog, then send its record to the instrument.
#include "main_form/setup_part.h"

#include "app/about_form.h"
#include "app/main_controls.h"
#include "link/acquisition_figures.h"
#include "link/mca_driver.h"
#include "link/status_read.h"
#include "setup/mcs_setup_form.h"
#include "setup/pha_setup_form.h"

namespace ztmca {

// The state reference is taken from the session once, and the view requests are moved in and kept
// by value.
SetupPart::SetupPart(Form& form, Session& session, AcquisitionControl& control, ViewRequests plot)
    : form_(form), state_(session.State()), control_(control), plot_(std::move(plot)) {}

// Each form lives in its own block, so it is destroyed before the next one is created.
void SetupPart::CreateStartupForms() {
    // The hidden forms of the start-up, in their order, created once and discarded: the set-up
    // dialogs' creation normalises the records; the others hold nothing the run needs.
    { PhaSetupForm pha(form_.Host(), state_.Pha); }
    { SystemUtilityForm utility(form_.Host()); }
    { AboutForm about(form_.Host()); }
    { McsSetupForm mcs(form_.Host(), state_.Mcs); }
}

void SetupPart::Button10Click() {
    PhaSetup& p = state_.Pha;
    SpectrumMemory& m = state_.Memory;
    AcquisitionState& acq = state_.Acq;
    // The current header's comment goes into the record before the dialog opens, so the dialog
    // shows it.
    const std::string headerComment = HeaderComment(m.CurrentHeader);
    SetCommentText(p, headerComment);
    {
        PhaSetupForm dialog(form_.Host(), p);
        dialog.Refused = [this](const FieldRefusal& refusal) { ShowRefusal(refusal); };
        const bool ok = form_.Host().RunModal(dialog);
        // The record keeps 4096 for "8192 ch" whichever button closed the dialog.
        if (dialog["McaMemory"].ItemIndex == 4) form_.SayWhy("PHA memory is at most 4096 channels");
        // Leaving the block destroys the dialog before the record is used or sent.
        if (!ok) return;
    }
    // Only an OK reaches here: the record becomes the confirmed one, and PHA the kind the next
    // open sends.
    confirmedPha_ = p;
    lastConfirmed_ = SetupKind::Pha;
    // DeviceOpened 1 means an instrument is open; otherwise the record is taken locally and marked
    // to be sent at the next open.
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
    McsSetup& s = state_.Mcs;
    {
        McsSetupForm dialog(form_.Host(), s);
        dialog.Refused = [this](const FieldRefusal& refusal) { ShowRefusal(refusal); };
        if (!form_.Host().RunModal(dialog)) return;
    }
    // As for PHA, but without an instrument only the pending mark is set; the memory size and
    // read-outs come from the state as it is.
    confirmedMcs_ = s;
    lastConfirmed_ = SetupKind::Mcs;
    if (state_.Acq.DeviceOpened == 1)
        SendMcs();
    else
        state_.Acq.SetupToSend = SetupKind::Mcs;
    form_.SetText(ctl::Edit8, "MCS");
    form_.SetNumber(ctl::Edit9, state_.Memory.MemorySize);
    form_.SetNumber(ctl::Edit12, s.SweepCount);
    plot_.RequestRedraw(false);
}

void SetupPart::TakePhaOffline() {
    const PhaSetup& p = state_.Pha;
    SpectrumMemory& m = state_.Memory;
    AcquisitionState& acq = state_.Acq;
    m.MemorySize = p.MemorySize;
    // The header keeps the size in a 16-bit field.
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
    AppState& state = state_;
    // Both records are taken whatever the kind, so the one not last confirmed also matches what
    // was remembered.
    state.Pha = confirmedPha_ = pha;
    state.Mcs = confirmedMcs_ = mcs;
    lastConfirmed_ = kind;
    // With kind None nothing is marked to send and neither branch runs, so the read-outs stay as
    // they are.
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
    const PhaSetup& p = state_.Pha;
    SpectrumMemory& m = state_.Memory;
    AcquisitionState& acq = state_.Acq;
    const SetupTransfer sent = control_.TransferPha();
    // The pending mark is cleared here, so a later SendConfirmedSetup does not send the same
    // record again.
    acq.SetupToSend = SetupKind::None;
    form_.SetText(ctl::Edit1, sent.Shown.Text());
    // A stop condition of 1 shows the preset counts; any other value shows the preset time.
    form_.SetNumber(ctl::Edit12, p.StopCondition == 1 ? acq.PresetCountsShown : acq.PresetTimeShown);
    SetHeaderComment(m.CurrentHeader, CommentText(p));
    form_.SetNumber(ctl::Edit9, m.MemorySize);
    form_.SetText(ctl::Edit11, "0.1sec");
    form_.SetText(ctl::Edit14, HeaderComment(m.CurrentHeader));
    // When the instrument's status can be read, its memory size replaces the record's value in the
    // memory and in the read-out.
    if (ReadStatusShown(control_, form_)) {
        plot_.TakeStatusView(state_.Status);
        m.MemorySize = StatusMemorySize(state_.Status);
        form_.SetNumber(ctl::Edit9, m.MemorySize);
    }
}

void SetupPart::SendMcs() {
    form_.SetText(ctl::Edit1, control_.TransferMcs().Shown.Text());
    state_.Acq.SetupToSend = SetupKind::None;
}

void SetupPart::SendConfirmedSetup() {
    const SetupKind kind = state_.Acq.SetupToSend;
    // Returns when nothing is pending or no instrument is open, so the mark waits for an open.
    if (kind == SetupKind::None || state_.Acq.DeviceOpened != 1) return;
    if (kind == SetupKind::Pha) {
        // What is sent is the record last confirmed with OK, not whatever the working record holds
        // now.
        state_.Pha = confirmedPha_;
        SendPha();
        // SendPha has already put the transfer's text into Edit1; the prefix goes in front of it.
        form_.SetText(ctl::Edit1, "PHA SetUp sent: " + form_[ctl::Edit1].Text);
        plot_.RequestRedraw(true);
    } else {
        state_.Mcs = confirmedMcs_;
        SendMcs();
        form_.SetText(ctl::Edit1, "MCS SetUp sent: " + form_[ctl::Edit1].Text);
        form_.SetNumber(ctl::Edit12, state_.Mcs.SweepCount);
        plot_.RequestRedraw(false);
    }
}

void SetupPart::ShowRefusal(const FieldRefusal& refusal) {
    form_.SetText(ctl::Edit1, "Error ! SetUp " + refusal.Caption);
    form_.SayWhy(refusal.Caption + ": " + refusal.Why);
}

}  // namespace ztmca
