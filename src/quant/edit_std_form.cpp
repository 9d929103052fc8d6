/*
 * Edits the table of standards held by the data module through a form of kStdSlots rows, each with
 * a checkbox and K-ratio, wt%, CF and file-name boxes. FormCreate copies the table into the boxes,
 * and it runs again whenever the wt% display checkbox is toggled. Typing a number in a row's wt%
 * box writes that wt% and a new conversion factor into the table at once. When the K-ratio is
 * zero, the error is held until the box is left or the form closes, so it appears once and not on
 * every keystroke. Saving goes through the data module, and exporting writes a CSV of the table.
 */
#include "quant/edit_std_form.h"

#include <cmath>
#include <cstdio>
#include <span>

#include "app/spectrum_header.h"
#include "app/text_convert.h"
#include "files/atomic_file.h"
#include "files/file_names.h"
#include "quant/results_csv.h"

namespace ztmca {
namespace {

// Rows start 34 pixels down and sit 24 apart: row 5's top is 34 + 4 x 24 = 130.
constexpr int kRowTop = 34;
constexpr int kRowStep = 24;

// RowName(3, "Wtper") gives "Std3Wtper". The design, the handlers and FormCreate all find a row's
// boxes by these names.
std::string RowName(int row, const char* what) { return "Std" + std::to_string(row) + what; }

}  // namespace

EditStdForm::EditStdForm(FormHost& host, StdDataModule& dm, MeasuredSpectrumFacts spectrum)
    : Form(host, "EditStd", "TEditStd", "Zovo Standard Element Editer", 740, 428), dm_(dm), spectrum_(spectrum) {
    BuildDesign();
    On("WtperON", Event::Click, [this] { WtperONClick(); });
    On("SaveRef", Event::Click, [this] { SaveRefClick(); });
    On("ExportRes", Event::Click, [this] { ExportResClick(); });
    On("EditOk", Event::Click, [this] { EditOkClick(); });
    On("EditCancel", Event::Click, [this] { EditCancelClick(); });
    // "Initialize" and "Up Date" do nothing.
    On("InitRef", Event::Click, [] {});
    On("UpDateRef", Event::Click, [] {});
    for (int row = 1; row <= kStdSlots; ++row) {
        On(RowName(row, "Wtper"), Event::Change, [this, row] { StdWtperChange(row); });
        On(RowName(row, "Wtper"), Event::Exit, [this, row] { StdWtperExit(row); });
    }
    // Closing by any way still reports what typing left unreported.
    On(Name(), Event::Close, [this] {
        for (int row = 1; row <= kStdSlots; ++row) StdWtperExit(row);
    });
    FormCreate();
}

void EditStdForm::BuildDesign() {
    using K = ControlKind;
    Add(K::Label, "StdElemName", "", "Std Element", 8, 8, 90, 13);
    Add(K::Label, "Kratio", "", "K-Ratio", 104, 8, 150, 13);
    Add(K::Label, "ChemiVal", "", "Chemi. wt%", 258, 8, 70, 13);
    Add(K::Label, "CfValue", "", "CF", 332, 8, 60, 13);
    Add(K::Label, "StdSpecFile", "", "Std Spec. Filename", 396, 8, 150, 13);
    Add(K::Label, "StdTableFile", "", "StdTable Filename", 556, 8, 176, 13);
    Add(K::Panel, "Bevel1", "", "", 8, 26, 540, 2);
    for (int row = 1; row <= kStdSlots; ++row) {
        const int top = kRowTop + (row - 1) * kRowStep;
        char caption[16];
        // From row 10 on, the space before the number is dropped: "Std No. 9" but "Std No.10".
        std::snprintf(caption, sizeof caption, row < 10 ? "Std No. %d" : "Std No.%d", row);
        Add(K::CheckBox, "StdNo" + std::to_string(row), "", caption, 8, top + 2, 92, 17);
        for (auto [what, left, width] : {std::tuple{"Kratio", 104, 150}, std::tuple{"Wtper", 258, 70},
                                         std::tuple{"Cf", 332, 60}, std::tuple{"FileName", 396, 150}}) {
            const std::string name = RowName(row, what);
            Add(K::Edit, name, "", name, left, top, width, 21);
        }
    }
    Add(K::Panel, "Panel1", "", "", 556, 30, 176, 390);
    Add(K::Button, "InitRef", "Panel1", "Initialize", 8, 8, 160, 25);
    Add(K::Button, "UpDateRef", "Panel1", "Up Date", 8, 38, 160, 25);
    Add(K::Button, "SaveRef", "Panel1", "Save Table", 8, 68, 160, 25);
    Add(K::Button, "ExportRes", "Panel1", "Export Results...", 8, 98, 160, 25);
    Add(K::CheckBox, "WtperON", "Panel1", "wt% Disp.", 8, 134, 160, 17);
    Add(K::Label, "XrayHV", "Panel1", "XrayHV", 8, 166, 70, 13);
    Add(K::Edit, "HVinKV", "Panel1", "HVinKV", 84, 162, 84, 21);
    Add(K::Label, "XrayCurrent", "Panel1", "XrayCurrent", 8, 196, 70, 13);
    Add(K::Edit, "TubeuA", "Panel1", "TubeuA", 84, 192, 84, 21);
    Add(K::Button, "EditOk", "Panel1", "Ok", 8, 320, 160, 25);
    Add(K::Button, "EditCancel", "Panel1", "Cancel", 8, 352, 160, 25);
}

void EditStdForm::FormCreate() {
    (*this)["StdTableFile"].Text = dm_.StdTableTitle;
    // With the checkbox set, the K-ratio column shows K-ratio times CF: a K-ratio of 12.5 with a
    // CF of 2.0 shows 25.00.
    const bool wtPercent = (*this)["WtperON"].Checked;
    for (int row = 1; row <= kStdSlots; ++row) {
        const StdEntry& e = dm_.Table[static_cast<std::size_t>(row - 1)];
        (*this)["StdNo" + std::to_string(row)].Checked = e.Active == 1;
        // A row whose element name starts with a blank gets only its checkbox state; its other
        // boxes keep whatever text they already held.
        if (e.ElementName[0] == ' ') continue;
        (*this)["StdNo" + std::to_string(row)].Text = FieldText(e.ElementName);
        // Filled without the change event: only typing in the wt% boxes writes into the table.
        (*this)[RowName(row, "FileName")].Text = FieldText(e.SpecFileName);
        (*this)[RowName(row, "Cf")].Text = Format("%8.3f", e.ConvFactor);
        const float k = wtPercent ? e.KRatioPct * e.ConvFactor : e.KRatioPct;
        const float err = wtPercent ? e.KRatioErrPct * e.ConvFactor : e.KRatioErrPct;
        (*this)[RowName(row, "Kratio")].Text = Format("%9.2f  +/-%9.3f", k, err);
    }
}

void EditStdForm::WtperONClick() {
    (*this)["Kratio"].Text = (*this)["WtperON"].Checked ? "Wt %" : "K-Ratio";
    // The boxes are refilled so the K-ratio column follows the checkbox just changed.
    FormCreate();
}

void EditStdForm::StdWtperChange(int row) {
    double value = 0.0;
    // Text that does not parse as a number leaves the table untouched, so half-typed input such as
    // "-" changes nothing.
    if (!TryStrToFloat((*this)[RowName(row, "Wtper")].Text, value)) return;
    const float wt = static_cast<float>(value);
    if (!std::isfinite(wt)) return;  // beyond single precision: not a number the table can hold
    StdEntry& e = dm_.Table[static_cast<std::size_t>(row - 1)];
    e.ChemWtPct = wt;
    // A wt% of 30 over a K-ratio of 12 gives a CF of 2.5. A zero K-ratio gives infinity, which
    // marks the row as pending and leaves the old CF in place, while the wt% is still stored.
    const float cf = e.KRatioPct == 0.0f ? INFINITY : wt / e.KRatioPct;
    // Each change rewrites the flag, so a later value that divides cleanly withdraws a report not
    // yet shown.
    divisionPending_[static_cast<std::size_t>(row - 1)] = !std::isfinite(cf);
    if (std::isfinite(cf)) e.ConvFactor = cf;
}

void EditStdForm::StdWtperExit(int row) {
    bool& pending = divisionPending_[static_cast<std::size_t>(row - 1)];
    if (!pending) return;
    // The flag is cleared before the message is shown, so a close after the exit does not show it
    // a second time.
    pending = false;
    ReportDivision(row);
}

void EditStdForm::ReportDivision(int row) {
    const StdEntry& e = dm_.Table[static_cast<std::size_t>(row - 1)];
    Host().ShowError(Format("Floating point division by zero: Std No.%2d (%s) has the K-ratio %g %%. "
                            "Its wt%% %g is stored; its CF stays %.3f. Fit the standard's own spectrum first.",
                            row, FieldText(e.ElementName).c_str(), e.KRatioPct, e.ChemWtPct, e.ConvFactor));
}

void EditStdForm::SaveRefClick() { dm_.SaveStdTable(Host()); }

void EditStdForm::ExportResClick() {
    // The save dialog opens in the table's directory.
    const FileDialogOptions dialog{"Export Results", "CSV(*.csv)|*.csv|allfiles(*.*)|*.*", "csv", dm_.TableDirectory,
                                   nullptr, folders::kReports};
    std::string path;
    if (!Host().AskSaveFile(dialog, path)) return;
    const std::string text = FormatResultsCsv(dm_.Table, spectrum_.Name, spectrum_.LiveTime);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    // Anything other than Saved, including a failed write, shows an error that names the chosen
    // path.
    if (SaveFileAtomically(PathFromUtf8(path), bytes) != SaveResult::Saved) Host().ShowError("File Write Error ! " + path);
}

void EditStdForm::EditOkClick() { Result = ModalResult::Ok; }

void EditStdForm::EditCancelClick() { Result = ModalResult::Cancel; }

}  // namespace ztmca
