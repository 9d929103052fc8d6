#pragma once
// The print commands of the main window: the report plot, the window hard copy and the printer
// set-up. Owns what printing keeps for the run: whether printing goes to a file, and the last PDF
// name.
#include <functional>
#include <string>

#include "app/form_host.h"
#include "print/report_plot.h"

namespace ztmca {

enum class PaperScheme { Light, Dark };

// What printing needs of the main window.
struct PrintedWindow {
    // The displayed spectrum and its view.
    std::function<void(ReportInput&)> FillReport;
    // Puts the spectrum window into a scheme, with a full axis redraw and a repaint.
    std::function<void(PaperScheme)> ShowScheme;
};

class PrintPart {
public:
    PrintPart(FormHost& host, PrintedWindow window);

    void PlotLptClick();
    void PrintSpecClick();
    void SetupPrintClick();

    bool PrintToFile() const { return toFile_; }
    // The PDF written last by either command.
    const std::string& LastPdfName() const { return lastPdf_; }

private:
    // Prepares the report input and the target: the set-up's file, else the printer, else a PDF
    // named in the save dialog, which offers `offered`. False when the operator cancelled.
    bool Prepare(PrintTarget& target, const char* what, const std::string& offered);
    void Report(bool ok, const std::string& error, const PrintTarget& target, std::string& lastOfKind);

    FormHost& host_;
    PrintedWindow window_;
    bool toFile_ = false;
    std::string setupPdf_;  // the output file the printer set-up named
    std::string lastPdf_;
    // Each command offers its own last PDF, so one Enter never writes the report over the hard copy.
    std::string lastReport_ = "report.pdf";
    std::string lastCopy_ = "hardcopy.pdf";
    ReportInput input_;
};

}  // namespace ztmca
