#pragma once
// A desktop for form tests: fixed-width text, scripted dialogs and file choices, a fixed clock.
#include <deque>
#include <map>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/form.h"
#include "app/form_host.h"
#include "support/recording_canvas.h"

namespace ztmca::testing {

struct DrawnText {
    int X, Y;
    std::string Text;
    ztmca::Colour Colour;  // qualified: the member shares the type's name
};

class FakeHost : public FormHost {
public:
    static constexpr int kGlyphWidth = 6;

    // Text: every glyph is kGlyphWidth wide; each call is recorded and marks its cell's top-left pixel.
    void DrawText(Bitmap& target, int x, int y, std::string_view text, Colour colour) override {
        texts.push_back({x, y, std::string(text), colour});
        target.SetPixel(x, y, colour);
    }
    int TextWidth(std::string_view text) override { return static_cast<int>(text.size()) * kGlyphWidth; }

    // Dialogs, as the window runs them: the next scripted action plays the operator (clicking
    // OkButton or CancelButton, typing); without a result the dialog counts as cancelled. Then the
    // dialog's close handler runs, and OK is reported when the form's result says so.
    bool RunModal(Form& dialog) override {
        modalForms.push_back(dialog.ClassName());
        if (!modalActions.empty()) {
            auto action = std::move(modalActions.front());
            modalActions.pop_front();
            action(dialog);
        }
        if (dialog.Result == ModalResult::None) dialog.Result = ModalResult::Cancel;
        dialog.Close();
        return dialog.Result == ModalResult::Ok;
    }
    bool AskOpenFile(const FileDialogOptions& options, std::string& path) override { return NextPath(options, path); }
    bool AskSaveFile(const FileDialogOptions& options, std::string& path) override { return NextPath(options, path); }
    void ShowError(std::string_view message) override { errors.emplace_back(message); }
    LocalDateTime Now() override { return now; }
    std::string FormatDateTime(const LocalDateTime& t) override {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d %02d:%02d:%02d", t.Year, t.Month, t.Day, t.Hour,
                      t.Minute, t.Second);
        return buffer;
    }
    void CloseMainWindow() override { closed = true; }

    // Printing: every job draws onto the one recording page; errors are scripted.
    std::string ShortDate(const LocalDateTime& t) override { return Formatted(" %d/%02d/%02d ", t.Year, t.Month, t.Day); }
    std::string LongTime(const LocalDateTime& t) override {
        return Formatted("%d:%02d:%02d ", t.Hour, t.Minute, t.Second);
    }
    bool HasPrinter() override { return hasPrinter; }
    bool RunPrinterSetup(bool& toFile, std::string& fileName) override {
        ++printerSetups;
        if (!setupAnswer) return false;
        toFile = *setupAnswer;
        fileName = *setupAnswer ? setupFile : std::string();
        return true;
    }
    int Ask(std::string_view question, const std::vector<std::string>& buttons) override {
        questions.emplace_back(question);
        questionButtons.push_back(buttons);
        if (answers.empty()) return -1;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::string Remembered(std::string_view key) override {
        const auto it = remembered.find(std::string(key));
        return it == remembered.end() ? std::string() : it->second;
    }
    void Remember(std::string_view key, std::string_view value) override { remembered[std::string(key)] = value; }
    std::unique_ptr<PrintJob> BeginPrint(const PrintTarget& target, std::string& error) override {
        printTargets.push_back(target);
        if (!beginError.empty()) {
            error = beginError;
            return nullptr;
        }
        page.Clear();
        return std::make_unique<RecordingJob>(page, endError);
    }
    bool PrintWindowImage(const PrintTarget& target, std::string& error) override {
        printTargets.push_back(target);
        if (onWindowPrinted) onWindowPrinted();
        error = windowError;
        return windowError.empty();
    }

    std::vector<DrawnText> texts;
    std::deque<std::function<void(Form&)>> modalActions;
    std::vector<std::string> modalForms;
    std::deque<std::string> paths;  // answers of the file dialogs; empty string: cancelled
    std::deque<int> chosenFilters;  // filter each file dialog reports as chosen; none left: -1
    std::vector<FileDialogOptions> fileDialogs;
    std::vector<std::string> errors;
    LocalDateTime now{2026, 12, 11, 9, 30, 15};
    bool closed = false;

    RecordingCanvas page{4800, 6600};
    bool hasPrinter = false;
    std::optional<bool> setupAnswer;  // empty: the set-up dialog is cancelled; else print to file
    std::string setupFile;            // the output file the set-up names when printing to file
    std::map<std::string, std::string> remembered;
    std::deque<int> answers;          // the buttons pressed in the questions; none left: closed
    std::vector<std::string> questions;
    std::vector<std::vector<std::string>> questionButtons;
    int printerSetups = 0;
    std::string beginError, endError, windowError;
    std::function<void()> onWindowPrinted;
    std::vector<PrintTarget> printTargets;

private:
    template <class... A>
    static std::string Formatted(const char* format, A... values) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, format, values...);
        return buffer;
    }
    bool NextPath(const FileDialogOptions& options, std::string& path) {
        fileDialogs.push_back(options);
        if (options.ChosenFilter) {
            *options.ChosenFilter = chosenFilters.empty() ? -1 : chosenFilters.front();
            if (!chosenFilters.empty()) chosenFilters.pop_front();
        }
        if (paths.empty()) return false;
        path = paths.front();
        paths.pop_front();
        return !path.empty();
    }
};

}  // namespace ztmca::testing
