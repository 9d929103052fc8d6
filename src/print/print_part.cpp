#include "print/print_part.h"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

namespace ztmca {
namespace {

// Puts the window back into the dark scheme however the hard copy ends.
class DarkAgain {
public:
    explicit DarkAgain(const PrintedWindow& window) : window_(window) {}
    ~DarkAgain() { window_.ShowScheme(PaperScheme::Dark); }
    DarkAgain(const DarkAgain&) = delete;
    DarkAgain& operator=(const DarkAgain&) = delete;

private:
    const PrintedWindow& window_;
};

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

}  // namespace

PrintPart::PrintPart(FormHost& host, PrintedWindow window) : host_(host), window_(std::move(window)) {}

bool PrintPart::Prepare(PrintTarget& target, const char* what, const std::string& offered) {
    window_.FillReport(input_);
    const std::string& name = input_.Spectrum.FileName;
    target.Title = name.empty() ? std::string(what) : std::string(what) + " of " + name;
    target.PdfPath.clear();
    if (!toFile_ && host_.HasPrinter()) return true;
    if (toFile_ && !setupPdf_.empty()) {
        // The file the printer set-up named; an existing one is replaced only when the operator says so.
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::path(setupPdf_), ec) &&
            host_.Ask(setupPdf_ + " exists. Overwrite it?", {"Overwrite", "Cancel"}) != 0)
            return false;
        target.PdfPath = setupPdf_;
        return true;
    }
    // No queue to print on, or a file was asked for: the page goes into a PDF of the operator's
    // naming (the save dialog asks before it replaces a file).
    const FileDialogOptions dialog{"", "PDF (*.pdf)|*.pdf", "pdf", offered, nullptr, folders::kReports};
    return host_.AskSaveFile(dialog, target.PdfPath);
}

void PrintPart::Report(bool ok, const std::string& error, const PrintTarget& target, std::string& lastOfKind) {
    if (!ok) {
        host_.ShowError("Printing failed: " + error);
        return;
    }
    if (target.PdfPath.empty()) return;
    lastPdf_ = target.PdfPath;
    lastOfKind = target.PdfPath;
}

void PrintPart::PlotLptClick() {
    PrintTarget target;
    if (!Prepare(target, "Report plot", lastReport_)) return;
    const LocalDateTime now = host_.Now();
    input_.ReportDate = Trimmed(host_.ShortDate(now));
    input_.ReportTime = Trimmed(host_.LongTime(now));

    std::string error;
    std::unique_ptr<PrintJob> job = host_.BeginPrint(target, error);
    if (!job) return Report(false, error, target, lastReport_);
    DrawReportPlot(job->Canvas(), input_);
    const bool second = !input_.SecondPageLines.empty() || !input_.SecondPageTable.empty();
    if (second && !job->NewPage()) return Report(false, "the printer cannot start a second page", target, lastReport_);
    if (second) DrawReportSecondPage(job->Canvas(), input_);
    const bool ok = job->End(error);
    Report(ok, error, target, lastReport_);
}

void PrintPart::PrintSpecClick() {
    PrintTarget target;
    if (!Prepare(target, "Hard copy", lastCopy_)) return;
    std::string error;
    bool ok = false;
    {
        // The window always ends in the dark start-up scheme, also when printing fails.
        const DarkAgain dark(window_);
        window_.ShowScheme(PaperScheme::Light);
        ok = host_.PrintWindowImage(target, error);
    }
    Report(ok, error, target, lastCopy_);
}

void PrintPart::SetupPrintClick() {
    bool toFile = false;
    std::string fileName;
    if (!host_.RunPrinterSetup(toFile, fileName)) return;
    toFile_ = toFile;
    setupPdf_ = fileName;
}

}  // namespace ztmca
