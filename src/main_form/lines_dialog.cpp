/*
 * Runs the window for choosing marker lines by element or nuclide name. The two lists add their
 * selected name to the comma-joined "Chosen" edit, skipping duplicates. Each change of that edit
 * splits the text with SplitLineNames and rebuilds the table through MarkerLinesOf. OK hands the
 * parsed names to the Choose link and closes only when the link accepts them.
 */
#include "main_form/lines_dialog.h"

#include "analysis/marker_lines.h"
#include "app/text_convert.h"

namespace ztmca {
namespace {

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    // For example, {"Fe", "Co-60"} joins to "Fe, Co-60"; an empty list gives "".
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

std::string UnknownText(std::string_view name) {
    return "Error ! Lines: unknown element or nuclide \"" + std::string(name) + "\"";
}

}  // namespace

LinesDialog::LinesDialog(FormHost& host, LinesDialogLinks links)
    : Form(host, "LinesDialog", "TLinesDialog", "Lines", 420, 360), links_(std::move(links)) {
    using K = ControlKind;
    Add(K::Label, "LinesElementLabel", "", "Element", 8, 12, 60, 13);
    Control& elements = Add(K::ComboBox, "LinesElement", "", "", 72, 8, 100, 21);
    elements.Items = MarkerElements();
    elements.ItemIndex = 0;
    Add(K::Button, "LinesAddElement", "", "Add", 178, 6, 60, 25);
    Add(K::Label, "LinesNuclideLabel", "", "Nuclide", 8, 42, 60, 13);
    Control& nuclides = Add(K::ComboBox, "LinesNuclide", "", "", 72, 38, 100, 21);
    nuclides.Items = MarkerNuclides();
    nuclides.ItemIndex = 0;
    Add(K::Button, "LinesAddNuclide", "", "Add", 178, 36, 60, 25);
    Add(K::Label, "LinesChosenLabel", "", "Chosen", 8, 72, 60, 13);
    // The initial text comes from the links' Chosen names and is read once, at construction.
    Add(K::Edit, "LinesChosen", "", Joined(links_.Chosen), 72, 68, 340, 21);
    Control& table = Add(K::Grid, "LinesTable", "", "", 8, 96, 404, 196);
    table.Items = {"Line", "Energy [keV]", "Intensity"};
    Add(K::Label, "LinesResult", "", "", 8, 298, 404, 13);
    Add(K::Button, "LinesClear", "", "Clear", 8, 326, 75, 25);
    Add(K::Button, "LinesOk", "", "OK", 256, 326, 75, 25).Default = true;
    Add(K::Button, "LinesCancel", "", "Cancel", 337, 326, 75, 25);
    On("LinesAddElement", Event::Click, [this] { LinesAddElementClick(); });
    On("LinesAddNuclide", Event::Click, [this] { LinesAddNuclideClick(); });
    On("LinesChosen", Event::Change, [this] { LinesChosenChange(); });
    On("LinesElement", Event::Change, [] {});
    On("LinesNuclide", Event::Change, [] {});
    On("LinesTable", Event::Change, [] {});
    On("LinesClear", Event::Click, [this] { LinesClearClick(); });
    On("LinesOk", Event::Click, [this] { LinesOkClick(); });
    On("LinesCancel", Event::Click, [this] { LinesCancelClick(); });
    // Called directly so the table and the line count match the initial names as soon as the
    // window is built.
    LinesChosenChange();
}

void LinesDialog::AddName(std::string_view list) {
    const Control& box = (*this)[list];
    // With nothing selected (-1), or with an index past the list, nothing is added.
    if (box.ItemIndex < 0 || box.ItemIndex >= static_cast<int>(box.Items.size())) return;
    std::vector<std::string> names = SplitLineNames((*this)["LinesChosen"].Text);
    const std::string& name = box.Items[static_cast<std::size_t>(box.ItemIndex)];
    // The duplicate check is an exact string comparison against the names already parsed from the
    // edit.
    for (const std::string& n : names)
        if (n == name) return;
    names.push_back(name);
    SetText("LinesChosen", Joined(names));
}

void LinesDialog::LinesAddElementClick() { AddName("LinesElement"); }
void LinesDialog::LinesAddNuclideClick() { AddName("LinesNuclide"); }

void LinesDialog::LinesChosenChange() {
    std::vector<MarkerLine> lines;
    std::string unknown;
    Control& table = (*this)["LinesTable"];
    table.Cells.clear();
    // The rows are rebuilt, so any old selection is dropped.
    table.ItemIndex = -1;
    // When a name is unknown the table stays empty and the result line names the name
    // MarkerLinesOf reported.
    if (!MarkerLinesOf(SplitLineNames((*this)["LinesChosen"].Text), lines, unknown)) {
        SetText("LinesResult", UnknownText(unknown));
        return;
    }
    for (const MarkerLine& line : lines)
        table.Cells.push_back({line.Name, Format("%.3f", line.EnergyKeV),
                               Format(line.Source.find('-') != std::string::npos ? "%.3g %%" : "%.3f", line.Intensity)});
    SetText("LinesResult", Format("%zu lines", lines.size()));
}

void LinesDialog::LinesClearClick() { SetText("LinesChosen", ""); }

void LinesDialog::LinesOkClick() {
    std::string unknown;
    // When the link rejects a name, the message goes to both the result line and the status link
    // and focus returns to the edit; Result stays unset.
    if (!links_.Choose(SplitLineNames((*this)["LinesChosen"].Text), unknown)) {
        SetText("LinesResult", UnknownText(unknown));
        links_.Status(UnknownText(unknown));
        SelectField("LinesChosen");
        return;
    }
    Result = ModalResult::Ok;
}

void LinesDialog::LinesCancelClick() { Result = ModalResult::Cancel; }

}  // namespace ztmca
