/*
 * Runs the export and import commands, connecting FormHost's file dialogs, the exchange format
 * table and the session. Export encodes the displayed snapshot, writes it atomically and marks the
 * session saved as an export. Import reads the file, picks a format from its content, its
 * extension or the chosen filter, decodes it and hands the result to the sink. Refusals and
 * notices go through Messages.
 */
#include "formats/exchange_part.h"

#include <utility>
#include <vector>

#include "files/atomic_file.h"
#include "files/file_names.h"
#include "formats/exchange_formats.h"

namespace ztmca {

ExchangePart::ExchangePart(FormHost& host, Session& session, SnapshotSource displayed, SpectrumSink takeIn,
                           Messages messages)
    : host_(host),
      session_(session),
      displayed_(std::move(displayed)),
      takeIn_(std::move(takeIn)),
      messages_(std::move(messages)) {}

void ExchangePart::ExportClick() {
    int chosen = -1;
    // No default suffix: the dialog would add it whatever the filter, and the filter decides.
    FileDialogOptions dialog{"Export", ExchangeSaveFilter(), "", "", nullptr, folders::kExchange};
    dialog.ChosenFilter = &chosen;
    std::string path;
    if (!host_.AskSaveFile(dialog, path)) return;
    // A typed extension of any table format wins over the filter; otherwise the filter's row, else
    // the first row, decides and its extension is appended, so "spec" saved with the CSV filter
    // becomes "spec.csv".
    const FileFormat* format = ExchangeFormatByExtension(ExtensionOf(path));
    if (!format) {
        format = ExchangeFormatByFilterIndex(chosen);
        if (!format) format = &ExchangeFormats().front();
        path += "." + std::string(format->Extension);
    }
    const std::string name = FileNamePart(path);
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!format->Encode(displayed_(), bytes, error)) {
        messages_.Refused("Export", "Export " + name + ": " + error);
        return;
    }
    // The session is marked saved only when the file was written in full; any other SaveResult is
    // refused and leaves it unmarked.
    if (SaveFileAtomically(PathFromUtf8(path), bytes) != SaveResult::Saved) {
        messages_.Refused("Export", "Export " + name + ": the file could not be written");
        return;
    }
    session_.MarkSaved(path, SaveKind::Export);
}

void ExchangePart::ImportClick() {
    int chosen = -1;
    FileDialogOptions dialog{"Import", ExchangeOpenFilter(), "", "", nullptr, folders::kExchange};
    dialog.ChosenFilter = &chosen;
    std::string path;
    if (!host_.AskOpenFile(dialog, path)) return;
    const std::string name = FileNamePart(path);
    // The content decides; the extension, then the chosen filter (0 lists every format, the others
    // are the table's rows in order), only where the content names no format.
    const FileFormat* named = ExchangeFormatByExtension(ExtensionOf(path));
    // Open filter 0 is the all-formats entry, so chosen - 1 is -1 there and gives null, while
    // filter 1 selects row 0.
    if (!named) named = ExchangeFormatByFilterIndex(chosen - 1);
    std::vector<std::uint8_t> bytes;
    DecodedSpectrum decoded;
    std::string error;
    const bool read = ReadExchangeFile(PathFromUtf8(path), bytes, error);
    // When reading fails, the name-based format is kept, so a known format gets the read error
    // reported below instead of "unknown format".
    const FileFormat* format = read ? ExchangeFormatOf(bytes, ExtensionOf(path)) : named;
    if (!format) format = named;
    if (!format) {
        messages_.Refused("Import", "Import " + name + ": unknown format (use a format's extension or filter)");
        return;
    }
    if (!read || !format->Decode(bytes, decoded, error)) {
        messages_.Refused("Import", "Import " + name + ": " + error);
        return;
    }
    // Only a fully decoded spectrum reaches the sink, and its notice is reported after it has been
    // taken in.
    takeIn_(decoded, name);
    if (!decoded.Notice.empty()) messages_.Noted("Import " + name + ": " + decoded.Notice);
}

}  // namespace ztmca
