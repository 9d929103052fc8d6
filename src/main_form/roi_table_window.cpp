/*
 * Measures each ROI that is on against the linked counts and live time, shows the rows in a grid
 * with two added columns for a fitted peak inside the ROI, and writes the same rows as CSV or
 * copies them as tab-separated text. Export and Copy use Rows as the last Refresh left them.
 */
#include "main_form/roi_table_window.h"

#include "app/text_convert.h"
#include "files/atomic_file.h"
#include "files/file_names.h"

namespace ztmca {

RoiTableWindow::RoiTableWindow(FormHost& host, RoiTableLinks links)
    : Form(host, "RoiTableWindow", "TRoiTableWindow", "ROI Table", 720, 260), links_(std::move(links)) {
    using K = ControlKind;
    Add(K::Grid, "RoiTableView", "", "", 8, 8, 704, 208);
    Add(K::Button, "RoiTableExport", "", "Export...", 556, 226, 75, 25);
    Add(K::Button, "RoiTableCopy", "", "Copy", 637, 226, 75, 25);
    On("RoiTableExport", Event::Click, [this] { RoiTableExportClick(); });
    On("RoiTableCopy", Event::Click, [this] { RoiTableCopyClick(); });
    On("RoiTableView", Event::Change, [] {});
    Refresh();
}

void RoiTableWindow::Open() {
    Result = ModalResult::None;
    Shown = true;
}

void RoiTableWindow::Refresh() {
    Rows.clear();
    // Counts and live time are taken once, so every row is measured against the same data.
    const auto counts = links_.Counts();
    const double live = links_.LiveSeconds();
    for (int i = 0; i < kRoiCount; ++i) {
        const RoiEntry& roi = links_.Rois.Entries[static_cast<std::size_t>(i)];
        if (roi.On == 1) Rows.push_back(MeasureRoiRow(counts, i, ElementText(roi), roi.RoiLch, roi.RoiHch, live));
    }
    Control& view = (*this)["RoiTableView"];
    view.Items = RoiTableColumns(links_.Calibration);
    view.Items.insert(view.Items.end(), {"Fit centroid", "Fit area"});
    view.Cells.clear();
    for (const RoiRow& row : Rows) {
        std::vector<std::string> cells = RoiRowCells(row, links_.Calibration);
        // Without a fit in the ROI's channels both added cells are empty, keeping each row as wide
        // as the header.
        const PeakRow* fit = links_.FitIn(row.Low, row.High);
        cells.push_back(fit ? Format("%.2f \u00b1 %.2f ch", fit->Fit.Centroid, fit->Fit.CentroidUncertainty) : "");
        cells.push_back(fit ? Format("%.0f \u00b1 %.0f", fit->Fit.Area, fit->Fit.AreaUncertainty) : "");
        view.Cells.push_back(std::move(cells));
    }
    // A selection past the last row becomes -1, no row selected.
    if (view.ItemIndex >= static_cast<int>(Rows.size())) view.ItemIndex = -1;
}

void RoiTableWindow::RoiTableExportClick() {
    FileDialogOptions options;
    options.Title = "ROI table";
    options.Filter = "ROI table(*.csv)|*.csv|allfiles(*.*)|*.*";
    options.DefaultExt = "csv";
    options.FolderKind = folders::kReports;
    std::string path;
    if (!Host().AskSaveFile(options, path)) return;
    const std::string text = RoiTableText(Rows, links_.Calibration, ',');
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    // Only a failed write is reported, and the file already there is then left as it was; a
    // cancelled dialog returns before anything is written.
    if (SaveFileAtomically(PathFromUtf8(path), bytes) != SaveResult::Saved) links_.Status("File Write Error !");
}

void RoiTableWindow::RoiTableCopyClick() { Host().SetClipboardText(RoiTableText(Rows, links_.Calibration, '\t')); }

}  // namespace ztmca
