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
    const std::string& LastPdfName() const { return lastPdf_; }

private:
    // Prepares the report input and the target; false when the operator cancelled the PDF name.
    bool Prepare(PrintTarget& target, const char* what);
    void Report(bool ok, const std::string& error, const PrintTarget& target);

    FormHost& host_;
    PrintedWindow window_;
    bool toFile_ = false;
    std::string lastPdf_;
    ReportInput input_;
};

}  // namespace ztmca
