#pragma once
// "&Analysis -> &Subtract background..." and "Add spectra...": the dialogs and what their "Apply"
// does to the work memories.
#include <string>

#include "app/form.h"
#include "app/view_requests.h"
#include "main_form/add_spectra_dialog.h"
#include "main_form/subtract_bg_dialog.h"
#include "session/session.h"

namespace ztmca {

class WorkMemoryArithmetic {
public:
    WorkMemoryArithmetic(Form& form, Session& session, ViewRequests plot);

    SubtractBgDialog BgDialog;
    AddSpectraDialog AddDialog;

    void SubtractBg1Click();
    void AddSpectra1Click();
    // Each returns why nothing changed, or empty when the result is in its work memory.
    std::string SubtractBackground(const SubtractRequest& request);
    std::string AddSpectra(const AddRequest& request);

private:
    // A result into work memory k (1..3), shown at once when that memory is on display.
    void TakeResult(int k, const SpectrumHeader& header, const std::string& name);
    std::string Refuse(const char* status, const std::string& why);

    Form& form_;
    Session& session_;
    ViewRequests plot_;
    ChannelArray result_{};
};

}  // namespace ztmca
