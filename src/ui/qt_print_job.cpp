/*
 * Makes one print job, either on a QPrinter or into a PDF rendered to an in-memory buffer. Both
 * paths open the painter in Start and wrap it in a QtPageCanvas that the pages draw on. End
 * flushes any pending polyline and ends the painter; for a PDF it then hands the buffered bytes to
 * SaveFileAtomically and turns each failure into a message. A job destroyed while its painter is
 * still active is dropped unfinished.
 */
#include "ui/qt_print_job.h"

#include <QApplication>
#include <filesystem>

#include "files/atomic_file.h"
#include "files/file_names.h"

namespace ztmca {
namespace {

std::string WhyNotCreated(const std::filesystem::path& target) {
    // A bare file name has no parent, so the current folder is checked instead. The checks run in
    // order: a missing folder, then a target that is itself a folder, then a general refusal.
    std::filesystem::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return "the folder " + dir.string() + " does not exist";
    if (std::filesystem::is_directory(target, ec)) return target.string() + " is a folder";
    return "no file can be created in the folder " + dir.string();
}

}  // namespace

std::unique_ptr<QtPrintJob> QtPrintJob::OnPrinter(QPrinter& printer, const QString& title, std::string& error) {
    // The constructor is private, so std::make_unique cannot call it and new is used here.
    std::unique_ptr<QtPrintJob> job(new QtPrintJob);
    job->printer_ = &printer;
    job->resolution_ = printer.resolution();
    printer.setDocName(title);
    printer.setCreator(QApplication::applicationName());
    if (!job->Start(printer, error)) return nullptr;
    return job;
}

std::unique_ptr<QtPrintJob> QtPrintJob::IntoPdf(const std::string& path, const QPrinter& printer, const QString& title,
                                                std::string& error) {
    std::unique_ptr<QtPrintJob> job(new QtPrintJob);
    job->path_ = path;
    job->buffer_.open(QIODevice::WriteOnly);
    // The PDF is written into the buffer, not into the target file; the file gets the bytes only
    // in a successful End.
    job->pdf_ = std::make_unique<QPdfWriter>(&job->buffer_);
    job->pdf_->setResolution(printer.resolution());
    job->pdf_->setPageLayout(printer.pageLayout());
    job->pdf_->setTitle(title);
    job->pdf_->setCreator(QApplication::applicationName());
    job->resolution_ = job->pdf_->resolution();
    if (!job->Start(*job->pdf_, error)) return nullptr;
    return job;
}

bool QtPrintJob::Start(QPagedPaintDevice& device, std::string& error) {
    // begin can succeed while the printer already reports an error, so both conditions are
    // checked.
    if (!painter_.begin(&device) || (printer_ && printer_->printerState() == QPrinter::Error)) {
        error = printer_ ? "the printer " + printer_->printerName().toStdString() + " cannot start a document"
                         : "the PDF cannot be started";
        return false;
    }
    canvas_ = std::make_unique<QtPageCanvas>(painter_, device.width(), device.height());
    device_ = &device;
    return true;
}

bool QtPrintJob::NewPage() {
    // The polyline still pending belongs to the current page, so it is drawn before the page
    // changes.
    canvas_->Flush();
    return device_ != nullptr && device_->newPage();
}

QtPrintJob::~QtPrintJob() {
    if (!painter_.isActive()) return;
    // An unfinished document is dropped: the printer gets nothing, the PDF bytes are let go.
    if (printer_) printer_->abort();
    painter_.end();
}

bool QtPrintJob::End(std::string& error) {
    canvas_->Flush();
    if (!painter_.end() || (printer_ && printer_->printerState() == QPrinter::Error)) {
        error = printer_ ? "the printer " + printer_->printerName().toStdString() + " reported an error"
                         : "the PDF could not be completed";
        return false;
    }
    if (!pdf_) return true;
    const std::filesystem::path target = PathFromUtf8(path_);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(bytes_.constData()),
                                              static_cast<std::size_t>(bytes_.size()));
    switch (SaveFileAtomically(target, bytes)) {
        case SaveResult::Saved:
            return true;
        case SaveResult::NotOpened:
            error = WhyNotCreated(target);
            return false;
        case SaveResult::WriteFailed:
            error = "the PDF could not be written to " + path_;
            return false;
    }
    // Any other SaveResult counts as a failure and leaves error as it was.
    return false;
}

}  // namespace ztmca
