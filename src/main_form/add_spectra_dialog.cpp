/*
 * Builds a small dialog that picks two spectra and a working memory for their sum, then hands that
 * choice to a callback supplied by the owner. Apply reads the three lists, calls the callback and
 * shows its returned text; an empty text sets the result to Ok, any other text stays up as the
 * message. Open must run before each showing to clear the result and message.
 */
#include "main_form/add_spectra_dialog.h"

#include <algorithm>

namespace ztmca {

AddSpectraDialog::AddSpectraDialog(FormHost& host, std::function<std::string(const AddRequest&)> apply)
    : Form(host, "AddSpectraDialog", "TAddSpectraDialog", "Add Spectra", 300, 170), apply_(std::move(apply)) {
    using K = ControlKind;
    const std::vector<std::string> memories = {"On display", "WK1", "WK2", "WK3"};
    Add(K::Label, "AddSourceALabel", "", "Spectrum", 8, 12, 80, 13);
    Add(K::ComboBox, "AddSourceA", "", "", 96, 8, 196, 21).Items = memories;
    (*this)["AddSourceA"].ItemIndex = 0;
    Add(K::Label, "AddSourceBLabel", "", "plus", 8, 40, 80, 13);
    Add(K::ComboBox, "AddSourceB", "", "", 96, 36, 196, 21).Items = memories;
    (*this)["AddSourceB"].ItemIndex = 1;
    Add(K::Label, "AddTargetLabel", "", "Result into", 8, 68, 80, 13);
    Control& target = Add(K::ComboBox, "AddTarget", "", "", 96, 64, 196, 21);
    target.Items = {"WK1", "WK2", "WK3"};
    // The default result memory is WK2, the second entry.
    target.ItemIndex = 1;
    Add(K::Label, "AddMessage", "", "", 8, 94, 284, 34);
    Add(K::Button, "AddApply", "", "Apply", 132, 136, 75, 25).Default = true;
    Add(K::Button, "AddCancel", "", "Cancel", 217, 136, 75, 25);
    for (const char* list : {"AddSourceA", "AddSourceB", "AddTarget"}) On(list, Event::Change, [] {});  // read on "Apply"
    On("AddApply", Event::Click, [this] { AddApplyClick(); });
    On("AddCancel", Event::Click, [this] { AddCancelClick(); });
}

void AddSpectraDialog::Open() {
    Result = ModalResult::None;
    SetText("AddMessage", "");
}

void AddSpectraDialog::AddApplyClick() {
    AddRequest request;
    // Clamping maps no selection (-1) to 0, "On display"; 1 to 3 are WK1 to WK3.
    request.SourceA = std::clamp((*this)["AddSourceA"].ItemIndex, 0, 3);
    request.SourceB = std::clamp((*this)["AddSourceB"].ItemIndex, 0, 3);
    // The +1 puts the target on the same numbering as the sources: choosing WK2 (index 1) gives
    // Target 2.
    request.Target = std::clamp((*this)["AddTarget"].ItemIndex, 0, 2) + 1;
    const std::string why = apply_(request);
    SetText("AddMessage", why);
    if (why.empty()) Result = ModalResult::Ok;
}

void AddSpectraDialog::AddCancelClick() { Result = ModalResult::Cancel; }

}  // namespace ztmca
