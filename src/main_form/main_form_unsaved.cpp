// Questions before the MCA spectrum could be lost: closing the window, and reading, recovering or
// importing over a spectrum that is in no file yet.
#include "app/main_controls.h"
#include "main_form/main_form.h"

namespace ztmca {

namespace {

constexpr char kUnsavedQuestion[] = "The MCA spectrum has not been saved. Save it first?";
constexpr char kRunningQuestion[] =
    "An acquisition is running. Stop it and save the MCA spectrum, or leave the instrument running?";

}  // namespace

bool MainForm::McaSpectrumUnsaved() {
    // Without an instrument a work memory on display has replaced the MCA counts already.
    return !session_.McaSaved() && (session_.ShownMemory() == 0 || Acquisition.InstrumentOpen());
}

bool MainForm::SaveMcaSpectrum() {
    if (session_.ShownMemory() != 0) Click(ctl::MCA1Spec);
    Files.Write1Click();
    return session_.McaSaved();
}

bool MainForm::SettleUnsavedSpectrum() {
    if (!McaSpectrumUnsaved()) return true;
    switch (Host().Ask(kUnsavedQuestion, {"Save", "Discard", "Cancel"})) {
        case 0: return SaveMcaSpectrum();
        case 1: return true;
        default: return false;
    }
}

bool MainForm::MayClose() {
    if (State().Acq.Acquiring != 1) return SettleUnsavedSpectrum();
    switch (Host().Ask(kRunningQuestion, {"Stop and save", "Leave running", "Cancel"})) {
        case 0:
            Click(State().Acq.AcquisitionMode > 1 ? ctl::SxfmStop : ctl::McaStop);
            return SaveMcaSpectrum();
        case 1: return true;
        default: return false;
    }
}

bool MainForm::MayReplaceMcaSpectrum() { return session_.ShownMemory() != 0 || SettleUnsavedSpectrum(); }

}  // namespace ztmca
