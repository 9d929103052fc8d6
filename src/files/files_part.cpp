// The File menu's spectrum file, ASCII dump and the acquisition information file.
#include "files/files_part.h"

#include <cstdio>
#include <span>
#include <string_view>

#include "app/main_controls.h"
#include "files/atomic_file.h"
#include "files/file_names.h"
#include "files/own_formats.h"
#include "files/snapshot_builder.h"
#include "files/spectrum_file.h"

namespace ztmca {
namespace {

constexpr char kWriteError[] = "File Write Error !";
constexpr char kInfoError[] = "SaveMcaInf Error !";
constexpr char kReadError[] = "File Read Error !";

// The load's scratch space is large, so it lives once for the process rather than on the stack.
SpectrumLoadBuffer& Scratch() {
    static SpectrumLoadBuffer scratch;
    return scratch;
}

}  // namespace

SaveResult FilesPart::Save(const FileFormat& format, SaveKind kind, const SpectrumSnapshot& snapshot,
                           const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!format.Encode(snapshot, bytes, error)) return SaveResult::WriteFailed;
    const SaveResult result = SaveFileAtomically(PathFromUtf8(path), bytes);
    if (result == SaveResult::Saved) session_.MarkSaved(path, kind);
    return result;
}

FilesPart::FilesPart(Form& form, Session& session, ViewRequests plot, const std::string& instrument)
    : form_(form), session_(session), state_(session.State()), plot_(std::move(plot)), instrument_(instrument) {}

const SpectrumSnapshot& FilesPart::Snapshot() {
    // The comment box's text is what the spectrum file stores as its comment.
    FillSnapshot(snapshot_, state_, session_.Calibration(), session_.Rois(), form_[ctl::Edit14].Text, instrument_);
    return snapshot_;
}

// The save-as action of the information file: the dialog starts in the directory of the current
// name, and a confirmed choice becomes the name. False when cancelled.
bool FilesPart::RunFileSaveAs1() {
    FileDialogOptions dialog = DialogOptions(InfoFileFormat().Save);
    FileSaveAs1BeforeExecute(dialog);
    std::string path;
    if (!form_.Host().AskSaveFile(dialog, path)) return false;
    FileSaveAs1Accept(path);
    return true;
}

void FilesPart::Write1Click() {
    const FileFormat& format = SpectrumFileFormat();
    std::string path;
    if (!form_.Host().AskSaveFile(DialogOptions(format.Save), path)) return;
    SpectrumMemory& m = state_.Memory;
    SetName(m.CurrentName, FileNamePart(path));
    const SpectrumSnapshot& snapshot = Snapshot();
    const SaveResult result = Save(format, SaveKind::SpectrumFile, snapshot, path);
    // The header takes the saved values once a file was there to write them into.
    if (result != SaveResult::NotOpened) m.CurrentHeader = SpectrumFileHeader(snapshot);
    if (result != SaveResult::Saved) form_.SetText(ctl::Edit1, kWriteError);
}

void FilesPart::Read1Click(std::string_view title, const std::string& initialDir) {
    const FileFormat& format = SpectrumFileFormat();
    std::string path;
    FileDialogOptions dialog = DialogOptions(format.Open);
    // A dialog of its own title (the recovery copies) keeps its folder out of the spectra's.
    if (!title.empty()) {
        dialog.Title = title;
        dialog.FolderKind = {};
    }
    dialog.InitialDir = initialDir;
    if (!form_.Host().AskOpenFile(dialog, path)) return;
    // A file that cannot be read or is not a spectrum leaves the displayed spectrum whole: its
    // counts, name, header and size.
    SpectrumLoadBuffer& scratch = Scratch();
    std::string error;
    const SpectrumBlocks file = LoadSpectrumFile(PathFromUtf8(path), scratch, error);
    if (!file.Accepted()) {
        form_.SetText(ctl::Edit1, kReadError);
        form_.SayWhy(FileNamePart(path) + ": " + error);
        return;
    }
    SetName(state_.Memory.CurrentName, FileNamePart(path));
    TakeSpectrumIn(file.Header, std::span<const std::int32_t>(scratch.Counts).first(static_cast<std::size_t>(file.Channels)));
    plot_.DrawLogAxis(true);
    plot_.RequestRedraw(true);
}

void FilesPart::TakeSpectrumIn(const SpectrumHeader& h, std::span<const std::int32_t> counts) {
    session_.TakeSpectrum(h, counts);
    session_.TakeHeaderFacts(h);
    const int n = state_.Memory.MemorySize;
    state_.Memory.OwnChannels = 0;
    form_.SetNumber(ctl::Edit9, n);
    form_.SetText(ctl::Edit14, HeaderComment(h));

    const std::int32_t mode = h.AcquisitionMode;
    if (mode == 0 || (mode >= 2 && mode <= 6)) {
        form_.SetText(ctl::Edit8, mode == 0 ? "PHA" : mode <= 4 ? "MCS" : "ROIMCS");
        form_.SetText(ctl::Edit11, mode == 0 ? "0.1sec" : mode == 5 ? " 0.1u" : " EXT");
        form_.SetNumber(ctl::Edit12, mode == 0 ? h.PresetTime : h.PresetCounts);
        state_.Acq.AcquisitionMode = mode;
    }
    plot_.ResetViewTo(n);

    char date[96];
    std::snprintf(date, sizeof date, "%4d/%2d/%2d, %2d:%2d:%2d\n", h.Year, h.Month, h.Day, h.Hour, h.Minute,
                  h.Second);
    form_.SetText(ctl::Edit10, date);
}

void FilesPart::Write2Click() {
    const FileFormat& format = AsciiDumpFormat();
    std::string path;
    if (!form_.Host().AskSaveFile(DialogOptions(format.Save), path)) return;
    SpectrumMemory& m = state_.Memory;
    SetName(m.CurrentName, FileNamePart(path));
    const SaveResult result = Save(format, SaveKind::AsciiDump, Snapshot(), path);
    if (result != SaveResult::NotOpened) {
        m.CurrentHeader.LiveTime = state_.Acq.LiveTime;
        m.CurrentHeader.RealTime = state_.Acq.RealTime;
        m.CurrentHeader.PresetTime = state_.Acq.PresetTimeShown;
    }
    if (result != SaveResult::Saved) form_.SetText(ctl::Edit1, kWriteError);
}

// The button "SaveMcainf" runs the save-as action; a confirmed dialog writes the file under the
// chosen name, the first time too, and a cancelled one writes nothing.
void FilesPart::SaveAcqInfClick() {
    if (!RunFileSaveAs1()) return;

    form_.SetText(ctl::Edit1, AcqInfoFileName);
    const SpectrumSnapshot& snapshot = Snapshot();
    const SaveResult result = Save(InfoFileFormat(), SaveKind::InfoFile, snapshot, AcqInfoFileName);
    if (result == SaveResult::NotOpened) {
        form_.SetText(ctl::Edit1, kInfoError);
        return;
    }
    state_.Memory.CurrentHeader = snapshot.Header;
    if (result == SaveResult::WriteFailed) form_.SetText(ctl::Edit1, kWriteError);
}

void FilesPart::FileSaveAs1BeforeExecute(FileDialogOptions& dialog) { dialog.InitialDir = DirectoryPart(AcqInfoFileName); }

void FilesPart::FileSaveAs1Accept(const std::string& path) { AcqInfoFileName = path; }

}  // namespace ztmca
