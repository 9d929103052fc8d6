#include "quant/std_data_module.h"

#include <algorithm>

#include "app/spectrum_header.h"
#include "app/text_convert.h"
#include "files/atomic_file.h"
#include "files/file_names.h"
#include "files/spectrum_file.h"

namespace ztmca {
std::string TableTitle(std::string_view fileName) {
    return std::string(CutAtCharacter("  [  " + std::string(fileName) + "  ]", kMaxTitleLength));
}

StdDataModule::StdDataModule() : store_(std::make_unique<ReferenceStore>()) {}

int StdDataModule::LoadStdTable(FormHost& host) {
    OpenDialog1.InitialDir = TableDirectory;
    problem_.clear();
    tableRefused_ = false;
    std::string path;
    if (host.AskOpenFile(OpenDialog1, path)) {
        // The whole file is checked before anything of it is taken: a file that is no table
        // leaves the table in memory, its title and its directory as they were.
        std::array<std::uint8_t, kStdTableBytes> bytes{};
        std::size_t received = 0;
        std::uintmax_t size = 0;
        std::string why;
        if (!ReadFilePrefix(PathFromUtf8(path), bytes, received, why, &size)) {
            host.ShowError("Cannot open the standards table " + path + ": " + why);
            return RefuseTable(path, why);
        }
        why = StdTableProblem(std::span<const std::uint8_t>(bytes).first(received), size);
        if (!why.empty()) return RefuseTable(path, why);
        // Both separators count, so tables written on either system find their spectra.
        const std::size_t sep = path.find_last_of("/\\");
        TableDirectory = sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
        StdTableTitle = TableTitle(FileNamePart(path));
        DecodeStdTable(bytes, Table);
    }
    Compact();
    referencesComplete_ = false;
    for (int k = 0; k < StdCount; ++k)
        if (!LoadReference(k, host)) return 0;
    referencesComplete_ = true;
    return StdCount;
}

int StdDataModule::RefuseTable(const std::string& path, const std::string& why) {
    problem_ = FileNamePart(path) + ": " + why;
    tableRefused_ = true;
    return 0;
}

void StdDataModule::Compact() {
    StdCount = 0;
    for (int s = 0; s < kStdSlots; ++s) {
        if (Table[s].Active != 1) continue;
        ActiveStds[static_cast<std::size_t>(StdCount)] = Table[s];
        ActiveSlots[static_cast<std::size_t>(StdCount)] = s;
        ++StdCount;
    }
}

bool StdDataModule::LoadReference(int k, FormHost& host) {
    const StdEntry& entry = ActiveStds[static_cast<std::size_t>(k)];
    const std::string path = TableDirectory + FieldText(entry.SpecFileName);
    ReferenceStore& s = *store_;
    std::size_t received = 0;
    std::string why;
    const std::string standard = Format("Std No.%2d (%s)", ActiveSlots[k] + 1, FieldText(entry.ElementName).c_str());
    if (!ReadFilePrefix(PathFromUtf8(path), s.FileBytes, received, why)) {
        problem_ = "the spectrum of " + standard + " cannot be read: " + why;
        host.ShowError("Cannot open the spectrum of " + standard + ": " + path);
        return false;
    }
    // Only whole blocks of 512 channels count, as many as the fit's channels hold; the header's
    // fields are not needed.
    RefChCount = ReadSpectrumBlocks(std::span<const std::uint8_t>(s.FileBytes.data(), received), s.RawCounts).Channels;
    if (RefChCount == 0) {
        problem_ = "the spectrum of " + standard + " has fewer than 512 channels";
        host.ShowError("Refused the spectrum of " + standard + ": " + path + " has fewer than 512 channels");
        return false;
    }
    // Past the spectrum the kernel reads zeros, and a row holds nothing of an earlier standard.
    std::fill(s.RawCounts.begin() + RefChCount, s.RawCounts.end(), 0);
    FitRow& row = s.Rows[static_cast<std::size_t>(k)];
    const int produced = TopHatFilter(s.RawCounts, RefChCount, row, Widths());
    std::fill(row.begin() + produced, row.end(), 0.0);
    return true;
}

bool StdDataModule::SaveStdTable(FormHost& host) {
    SaveDialog1.InitialDir = TableDirectory;
    std::string path;
    if (!host.AskSaveFile(SaveDialog1, path)) return false;
    std::array<std::uint8_t, kStdTableBytes> bytes{};
    EncodeStdTable(Table, bytes);
    if (SaveFileAtomically(PathFromUtf8(path), bytes) == SaveResult::Saved) return true;
    host.ShowError("File Write Error ! " + path);
    return false;
}

}  // namespace ztmca
