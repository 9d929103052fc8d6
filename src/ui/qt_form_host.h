#pragma once
// The desktop services that forms ask for, implemented with Qt.
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

#include "app/form_host.h"

class QPrinter;

namespace ztmca {

class QtPrintJob;

class QtFormHost : public FormHost {
public:
    QtFormHost();
    ~QtFormHost() override;
    void SetMainWindow(QWidget* window) { mainWindow_ = window; }
    // Shows the main window's state again while a dialog of its event is open.
    void SetMainRefresh(std::function<void()> refresh) { mainRefresh_ = std::move(refresh); }

    void DrawText(Bitmap& target, int x, int y, std::string_view text, Colour colour) override;
    int TextWidth(std::string_view text) override;
    bool RunModal(Form& dialog) override;
    bool AskOpenFile(const FileDialogOptions& options, std::string& path) override;
    bool AskSaveFile(const FileDialogOptions& options, std::string& path) override;
    void ShowError(std::string_view message) override;
    LocalDateTime Now() override;
    std::string FormatDateTime(const LocalDateTime& when) override;
    void CloseMainWindow() override;
    int Ask(std::string_view question, const std::vector<std::string>& buttons) override;
    std::string Remembered(std::string_view key) override;
    void Remember(std::string_view key, std::string_view value) override;
    std::string ShortDate(const LocalDateTime& when) override;
    std::string LongTime(const LocalDateTime& when) override;
    bool HasPrinter() override;
    bool RunPrinterSetup(bool& toFile, std::string& fileName) override;
    std::unique_ptr<PrintJob> BeginPrint(const PrintTarget& target, std::string& error) override;
    bool PrintWindowImage(const PrintTarget& target, std::string& error) override;
    void ShowModeless(Form& form) override;
    void SyncModeless() override;
    void SetClipboardText(std::string_view text) override;
    bool EncodePng(const Bitmap& picture, std::vector<std::uint8_t>& png) override;
    // What shows the main window's state again after an event in a window beside it.
    void SetMainSync(std::function<void()> sync) { mainSync_ = std::move(sync); }
    // The window a form is shown in without blocking, or null before its first showing.
    QWidget* ModelessWindow(const Form& form) const;

    // The printer of the run, with what the printer set-up chose.
    QPrinter& Printer();

    // The font of all texts drawn into the plot bitmaps.
    static QFont PlotFont();

private:
    QImage& Wrap(Bitmap& target);
    std::unique_ptr<QtPrintJob> StartJob(const PrintTarget& target, std::string& error);

    QPointer<QWidget> mainWindow_;
    std::function<void()> mainRefresh_;
    QFont font_;
    QFontMetrics metrics_;
    QImage wrapped_;
    const Colour* wrappedData_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    std::map<const Form*, QPointer<QWidget>> modeless_;
    std::function<void()> mainSync_;
    bool syncingModeless_ = false;
};

// "name(*.dat)|*.dat|other(*.*)|*.*" as a Qt name filter list.
QString QtNameFilters(const std::string& filter);

}  // namespace ztmca
