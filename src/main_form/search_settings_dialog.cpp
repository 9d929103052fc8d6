/*
 * Edits a copy of the peak search settings: OK parses the three edit boxes into it and lets
 * CheckSearchSettings judge it, then either hands it to take and sets Result to Ok, or shows the
 * outcome's text in the dialog and the status bar and selects the field at fault.
 */
#include "main_form/search_settings_dialog.h"

#include <cmath>

#include "app/text_convert.h"

namespace ztmca {

SearchSettingsDialog::SearchSettingsDialog(FormHost& host, const SearchSettings& current,
                                           std::function<void(const SearchSettings&)> take,
                                           std::function<void(std::string_view)> status)
    : Form(host, "SearchSettingsDialog", "TSearchSettingsDialog", "Peak Search Settings", 300, 150),
      current_(current),
      take_(std::move(take)),
      status_(std::move(status)) {
    using K = ControlKind;
    Add(K::Label, "SearchThresholdLabel", "", "Threshold [sd]", 8, 12, 120, 13);
    Add(K::Edit, "SearchThreshold", "", Format("%g", current_.Threshold), 140, 8, 80, 21);
    Add(K::Label, "SearchMinWidthLabel", "", "Minimum width [ch]", 8, 40, 120, 13);
    Add(K::Edit, "SearchMinWidth", "", Format("%d", current_.MinWidth), 140, 36, 80, 21);
    Add(K::Label, "SearchFwhmLabel", "", "Expected FWHM [ch]", 8, 68, 120, 13);
    Add(K::Edit, "SearchFwhm", "", Format("%g", current_.Fwhm), 140, 64, 80, 21);
    Add(K::Label, "SearchFwhmNote", "", "0: automatic", 226, 68, 70, 13);
    Add(K::Label, "SearchResult", "", "", 8, 94, 284, 13);
    Add(K::Button, "SearchOk", "", "OK", 136, 116, 75, 25).Default = true;
    Add(K::Button, "SearchCancel", "", "Cancel", 217, 116, 75, 25);
    On("SearchOk", Event::Click, [this] { SearchOkClick(); });
    On("SearchCancel", Event::Click, [this] { SearchCancelClick(); });
}

void SearchSettingsDialog::Refuse(std::string_view field, SearchOutcome outcome) {
    SetText("SearchResult", SearchOutcomeText(outcome));
    status_(SearchOutcomeText(outcome));
    SelectField(field);
}

void SearchSettingsDialog::SearchOkClick() {
    SearchSettings next = current_;
    double minWidth = 0.0;
    // Text that does not parse becomes NaN, leaving the verdict to CheckSearchSettings.
    if (!TryStrToFloat((*this)["SearchThreshold"].Text, next.Threshold)) next.Threshold = NAN;
    // A fraction, unparseable text or a value beyond a million becomes 0, so the cast below stays
    // in the int32 range; "2.5" is checked as 0.
    if (!TryStrToFloat((*this)["SearchMinWidth"].Text, minWidth) || minWidth != std::trunc(minWidth) ||
        std::fabs(minWidth) > 1e6)
        minWidth = 0.0;
    next.MinWidth = static_cast<std::int32_t>(minWidth);
    if (!TryStrToFloat((*this)["SearchFwhm"].Text, next.Fwhm)) next.Fwhm = NAN;
    switch (const SearchOutcome outcome = CheckSearchSettings(next)) {
        case SearchOutcome::Done: break;
        case SearchOutcome::BadThreshold: Refuse("SearchThreshold", outcome); return;
        case SearchOutcome::BadMinWidth: Refuse("SearchMinWidth", outcome); return;
        // Every outcome but the two named ones is laid on the FWHM field.
        default: Refuse("SearchFwhm", outcome); return;
    }
    // take is reached only when every field passed; on a refusal Result is left as it was.
    take_(next);
    Result = ModalResult::Ok;
}

// Cancel never calls take, so the settings stay as they were.
void SearchSettingsDialog::SearchCancelClick() { Result = ModalResult::Cancel; }

}  // namespace ztmca
