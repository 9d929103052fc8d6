/*
 * Builds the background-subtraction dialog's controls and, on Apply, turns the three list choices
 * into a SubtractRequest for the callback. The dialog closes with OK only when the callback
 * returns an empty reason; otherwise the reason is shown and the dialog stays open.
 */
#include "main_form/subtract_bg_dialog.h"

#include <algorithm>

namespace ztmca {

SubtractBgDialog::SubtractBgDialog(FormHost& host, std::function<std::string(const SubtractRequest&)> apply)
    : Form(host, "SubtractBgDialog", "TSubtractBgDialog", "Subtract Background", 300, 170), apply_(std::move(apply)) {
    using K = ControlKind;
    Add(K::Label, "BgSourceLabel", "", "Background", 8, 12, 80, 13);
    Control& source = Add(K::ComboBox, "BgSource", "", "", 96, 8, 196, 21);
    source.Items = {"WK1", "WK2", "WK3", "File..."};
    source.ItemIndex = 0;
    Add(K::Label, "BgScaleLabel", "", "Scaled by", 8, 40, 80, 13);
    Control& scale = Add(K::ComboBox, "BgScale", "", "", 96, 36, 196, 21);
    scale.Items = {"Live time", "Real time"};
    scale.ItemIndex = 0;
    Add(K::Label, "BgTargetLabel", "", "Result into", 8, 68, 80, 13);
    Control& target = Add(K::ComboBox, "BgTarget", "", "", 96, 64, 196, 21);
    target.Items = {"WK1", "WK2", "WK3"};
    // The result goes to WK2 unless the user picks another memory.
    target.ItemIndex = 1;
    Add(K::Label, "BgMessage", "", "", 8, 94, 284, 34);
    Add(K::Button, "BgApply", "", "Apply", 132, 136, 75, 25).Default = true;
    Add(K::Button, "BgCancel", "", "Cancel", 217, 136, 75, 25);
    // The lists need handlers, but those handlers do nothing: the choices are read only when Apply
    // is clicked.
    for (const char* list : {"BgSource", "BgScale", "BgTarget"}) On(list, Event::Change, [] {});  // read on "Apply"
    On("BgApply", Event::Click, [this] { BgApplyClick(); });
    On("BgCancel", Event::Click, [this] { BgCancelClick(); });
}

void SubtractBgDialog::Open() {
    Result = ModalResult::None;
    SetText("BgMessage", "");
}

void SubtractBgDialog::BgApplyClick() {
    SubtractRequest request;
    // Clamping keeps any index, even -1 for no selection, inside the four choices: -1 gives Wk1.
    request.Source = static_cast<BgSourceChoice>(std::clamp((*this)["BgSource"].ItemIndex, 0, 3));
    // Index 1 picks real time; any other index, including no selection, picks live time.
    request.Scale = (*this)["BgScale"].ItemIndex == 1 ? TimeBasis::Real : TimeBasis::Live;
    // List index 0..2 becomes work memory 1..3: index 2 gives WK3.
    request.Target = std::clamp((*this)["BgTarget"].ItemIndex, 0, 2) + 1;
    const std::string why = apply_(request);
    SetText("BgMessage", why);
    // A refusal leaves Result unchanged, so the dialog stays open showing why.
    if (why.empty()) Result = ModalResult::Ok;
}

void SubtractBgDialog::BgCancelClick() { Result = ModalResult::Cancel; }

}  // namespace ztmca
