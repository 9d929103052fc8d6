#pragma once
// What a form's handlers need from the desktop. The window layer implements it; tests fake it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/page_canvas.h"
#include "graphics/text_renderer.h"

namespace ztmca {

class Form;

// The kinds of file whose folders the file dialogs remember between runs.
namespace folders {
constexpr std::string_view kSpectra = "spectra";
constexpr std::string_view kDumps = "dumps";
constexpr std::string_view kInformation = "information";
constexpr std::string_view kReports = "reports";
constexpr std::string_view kStandards = "standards";
constexpr std::string_view kExchange = "exchange";
constexpr std::string_view kRois = "rois";
constexpr std::string_view kPictures = "pictures";
}  // namespace folders

struct FileDialogOptions {
    std::string Title;
    std::string Filter;      // "name(*.ext)|*.ext|name(*.*)|*.*"
    std::string DefaultExt;  // without the dot
    std::string InitialDir;
    // When set, receives the 0-based index of the filter the operator chose (-1: not known).
    int* ChosenFilter = nullptr;
    // The kind whose folder the dialog starts in and remembers (one of folders::); empty: none.
    std::string_view FolderKind = {};
};

// Where a print job goes: the printer chosen in the printer set-up (or the system's default), or
// a PDF file.
struct PrintTarget {
    std::string PdfPath;  // empty: the printer
    std::string Title;    // what the document is; the host puts the program's name before it
};

struct LocalDateTime {
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};

class FormHost : public TextRenderer {
public:
    // Shows a dialog form modally until a handler sets its Result (Esc or the window's close box
    // give Cancel), then runs its close handler; true when the result is OK.
    virtual bool RunModal(Form& dialog) = 0;
    // File dialogs; false when cancelled. path is the chosen full path.
    virtual bool AskOpenFile(const FileDialogOptions& options, std::string& path) = 0;
    virtual bool AskSaveFile(const FileDialogOptions& options, std::string& path) = 0;
    // The general error report for failures that escape a handler.
    virtual void ShowError(std::string_view message) = 0;
    virtual LocalDateTime Now() = 0;
    // Date and time as the system's locale writes them.
    virtual std::string FormatDateTime(const LocalDateTime& when) = 0;
    virtual void CloseMainWindow() = 0;
    // A question in a message box with the buttons named; the index of the one pressed, or -1
    // when the box was closed without an answer.
    virtual int Ask(std::string_view question, const std::vector<std::string>& buttons) = 0;

    // ---- printing ----
    // The system's short date and long time formats, for printed pages.
    virtual std::string ShortDate(const LocalDateTime& when) = 0;
    virtual std::string LongTime(const LocalDateTime& when) = 0;
    // True when there is a print queue to print on without asking.
    virtual bool HasPrinter() = 0;
    // The printer set-up dialog; the host keeps the choice for the run. False when cancelled, and
    // then nothing changes. toFile: printing to a file (PDF) was chosen, into fileName if named.
    virtual bool RunPrinterSetup(bool& toFile, std::string& fileName) = 0;
    // A one-page document; null with the reason in error when it cannot start.
    virtual std::unique_ptr<PrintJob> BeginPrint(const PrintTarget& target, std::string& error) = 0;
    // An image of the main window as shown, as one document; false with the reason.
    virtual bool PrintWindowImage(const PrintTarget& target, std::string& error) = 0;

    // ---- windows beside the main window ----
    // Shows a form without blocking (again, if it was shown before) until a handler sets its
    // Result or the operator closes it. A host without windows shows nothing.
    virtual void ShowModeless(Form& /*form*/) {}
    // The form's state changed outside its own events: show it again.
    virtual void SyncModeless() {}
    virtual void SetClipboardText(std::string_view /*text*/) {}

    // ---- values kept between runs, beside the remembered folders ----
    virtual std::string Remembered(std::string_view /*key*/) { return {}; }
    virtual void Remember(std::string_view /*key*/, std::string_view /*value*/) {}
    // The picture as PNG bytes; false where the host has no image encoder.
    virtual bool EncodePng(const Bitmap& /*picture*/, std::vector<std::uint8_t>& /*png*/) { return false; }
};

}  // namespace ztmca
