#pragma once
// The File menu's spectrum file, ASCII dump and the acquisition information file.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/form.h"
#include "app/spectrum_snapshot.h"
#include "app/view_requests.h"
#include "files/atomic_file.h"
#include "files/file_format.h"
#include "session/session.h"

namespace ztmca {

class FilesPart {
public:
    FilesPart(Form& form, Session& session, ViewRequests plot, const std::string& instrument);
    FilesPart(const FilesPart&) = delete;
    FilesPart& operator=(const FilesPart&) = delete;

    std::string AcqInfoFileName = "untitled.ini";

    void Write1Click();
    // A dialog of its own title and folder reads the same way ("Recover...").
    void Read1Click(std::string_view title = {}, const std::string& initialDir = {});
    void Write2Click();
    void SaveAcqInfClick();
    void FileSaveAs1BeforeExecute(FileDialogOptions& dialog);
    void FileSaveAs1Accept(const std::string& path);

    // The displayed spectrum as every writer takes it.
    const SpectrumSnapshot& Snapshot();
    // Puts an accepted spectrum on display (and into the checked work memory) as a read does.
    void TakeSpectrumIn(const SpectrumHeader& header, std::span<const std::int32_t> counts);

private:
    bool RunFileSaveAs1();
    SaveResult Save(const FileFormat& format, SaveKind kind, const SpectrumSnapshot& snapshot, const std::string& path);

    Form& form_;
    Session& session_;
    AppState& state_;
    ViewRequests plot_;
    const std::string& instrument_;
    SpectrumSnapshot snapshot_;
};

}  // namespace ztmca
