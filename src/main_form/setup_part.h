#pragma once
// The set-up buttons of the main window: run a set-up dialog, then send its record through the
// instrument link. It joins two subsystems, so it lives with the main form that composes them.
#include "app/form.h"
#include "app/view_requests.h"
#include "link/acquisition_control.h"
#include "session/session.h"
#include "setup/field_check.h"

namespace ztmca {

class SetupPart {
public:
    SetupPart(Form& form, Session& session, AcquisitionControl& control, ViewRequests plot);
    SetupPart(const SetupPart&) = delete;
    SetupPart& operator=(const SetupPart&) = delete;

    // Creates the hidden forms of the start-up once, in their order.
    void CreateStartupForms();
    void Button10Click();
    void Button7Click();
    // After an open: the set-up confirmed while no instrument was open goes to the instrument.
    void SendConfirmedSetup();
    // The set-up last confirmed with OK, sent or not: what the next run's open sends.
    SetupKind LastConfirmed() const { return lastConfirmed_; }
    const PhaSetup& ConfirmedPha() const { return confirmedPha_; }
    const McsSetup& ConfirmedMcs() const { return confirmedMcs_; }
    // Takes set-up records as if confirmed with OK while no instrument was open (kind None:
    // nothing to send), with their read-outs.
    void TakeConfirmed(SetupKind kind, const PhaSetup& pha, const McsSetup& mcs);

private:
    // A PHA set-up confirmed without an instrument: the memory and read-outs follow it.
    void TakePhaOffline();
    void SendPha();
    void SendMcs();
    // A field OK refused: the status line names it, the status bar says why.
    void ShowRefusal(const FieldRefusal& refusal);

    Form& form_;
    AppState& state_;
    AcquisitionControl& control_;
    ViewRequests plot_;
    // The records as last confirmed with OK, apart from what a later Cancel stored.
    PhaSetup confirmedPha_;
    McsSetup confirmedMcs_;
    SetupKind lastConfirmed_ = SetupKind::None;
};

}  // namespace ztmca
