/*
 * Shows the peak analysis's rows in a grid and copies them as tab-separated text; Refresh rebuilds
 * the grid from the linked peaks, calibration and lines, and the constructor calls it once so the
 * window is filled before it is first opened.
 */
#include "main_form/peak_table_window.h"

#include "analysis/peak_report.h"

namespace ztmca {

PeakTableWindow::PeakTableWindow(FormHost& host, PeakTableLinks links)
    : Form(host, "PeakTableWindow", "TPeakTableWindow", "Peak Table", 820, 300), links_(links) {
    using K = ControlKind;
    Add(K::Grid, "PeakTableView", "", "", 8, 8, 804, 248);
    Add(K::Button, "PeakTableCopy", "", "Copy", 737, 266, 75, 25);
    On("PeakTableCopy", Event::Click, [this] { PeakTableCopyClick(); });
    On("PeakTableView", Event::Change, [] {});
    Refresh();
}

void PeakTableWindow::Open() {
    Result = ModalResult::None;
    Shown = true;
}

void PeakTableWindow::Refresh() {
    Control& view = (*this)["PeakTableView"];
    view.Items = PeakTableColumns(links_.Calibration);
    view.Cells.clear();
    for (const PeakRow& row : links_.Peaks.Rows()) view.Cells.push_back(PeakRowCells(row, links_.Calibration, links_.Lines));
    // A selection left past the last row after the rows shrank becomes -1, no row selected.
    if (view.ItemIndex >= static_cast<int>(view.Cells.size())) view.ItemIndex = -1;
}

void PeakTableWindow::PeakTableCopyClick() {
    Host().SetClipboardText(PeakTableText(links_.Peaks.Rows(), links_.Calibration, links_.Lines, '\t'));
}

}  // namespace ztmca
