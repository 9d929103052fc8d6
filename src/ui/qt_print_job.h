#pragma once
// One printed document: onto the chosen printer, or into a PDF that is written beside its target
// and put in place only when complete.
#include <QByteArray>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <memory>
#include <string>

#include "graphics/page_canvas.h"
#include "ui/qt_page_canvas.h"

namespace ztmca {

class QtPrintJob final : public PrintJob {
public:
    static std::unique_ptr<QtPrintJob> OnPrinter(QPrinter& printer, const QString& title, std::string& error);
    // The page size, margins and resolution are the printer's.
    static std::unique_ptr<QtPrintJob> IntoPdf(const std::string& path, const QPrinter& printer, const QString& title,
                                               std::string& error);
    ~QtPrintJob() override;

    PageCanvas& Canvas() override { return *canvas_; }
    QPainter& Painter() { return painter_; }
    int Resolution() const { return resolution_; }
    bool End(std::string& error) override;
    bool NewPage() override;

private:
    QtPrintJob() = default;
    bool Start(QPagedPaintDevice& device, std::string& error);

    QPrinter* printer_ = nullptr;
    QPagedPaintDevice* device_ = nullptr;
    QByteArray bytes_;
    QBuffer buffer_{&bytes_};
    std::unique_ptr<QPdfWriter> pdf_;
    std::string path_;
    int resolution_ = 0;
    QPainter painter_;
    std::unique_ptr<QtPageCanvas> canvas_;
};

}  // namespace ztmca
