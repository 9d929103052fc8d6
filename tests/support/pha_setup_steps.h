#pragma once
// The PHA set-up as an operator confirms it: "Button10", the dialog's presets, OK.
#include "support/fake_host.h"

namespace ztmca::testing {

// Preset time in seconds; stop at time (item 0) or counts (item 1).
inline void ConfirmPhaSetup(FakeHost& host, Form& form, const char* presetSeconds, int stopItem,
                            const char* presetCounts) {
    host.modalActions.push_back([=](Form& dialog) {
        dialog.EnterText("PresetRT", presetSeconds);
        dialog.EnterText("PresetSC", presetCounts);
        dialog.SelectItem("AcqStop", stopItem);
        dialog.Click("OkButton");
    });
    form.Click("Button10");
}

}  // namespace ztmca::testing
