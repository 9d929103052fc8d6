#pragma once
// TDmSMTX: the standards table with its file dialogs, the filter widths, and what the last load
// made of the table: the active standards in slot order and their filtered reference spectra.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/form_host.h"
#include "quant/std_entry.h"
#include "quant/top_hat.h"

namespace ztmca {

// The header and at most eight blocks of 512 channels: all a standard's spectrum file gives.
constexpr std::size_t kStdSpectrumFileBytes = 1024 + 8 * 512 * 4;
constexpr std::size_t kMaxTitleLength = 255;

struct ReferenceStore {
    std::array<FitRow, kStdSlots> Rows{};  // row k: the filtered spectrum of ActiveStds[k]
    FitCounts RawCounts{};                 // the standard spectrum being loaded
    std::array<std::uint8_t, kStdSpectrumFileBytes> FileBytes{};
};

class StdDataModule {
public:
    StdDataModule();

    StdReferenceTable Table{};
    std::array<StdEntry, kStdSlots> ActiveStds{};
    std::array<std::int32_t, kStdSlots> ActiveSlots{};
    std::int32_t StdCount = 0;
    std::int32_t RefChCount = 0;
    std::int32_t SideWidth = 8;
    std::int32_t CenterWidth = 16;
    std::string StdTableTitle;
    // Where the standards' spectra are looked for: the last chosen table file's directory with its
    // separator, or empty (the working directory) before any table was chosen.
    std::string TableDirectory;
    FileDialogOptions OpenDialog1{"", "Std Reference(*.ref)|*.ref|MCA Data(*.dat)|*.dat", "dat", "", nullptr,
                                  folders::kStandards};
    FileDialogOptions SaveDialog1{"", "Std Reference(*.ref)|*.ref|allfiles(*.*)|*.*", "ref", "", nullptr,
                                  folders::kStandards};

    FilterWidths Widths() const { return {SideWidth, CenterWidth}; }
    const FitRow& Reference(int k) const { return store_->Rows[static_cast<std::size_t>(k)]; }
    // False after a load that stopped at a standard's spectrum: the rows do not match ActiveStds.
    bool ReferencesComplete() const { return referencesComplete_; }
    // What the last load refused or could not read (the file and its first bad field, or the
    // standard), empty after a good one; TableRefused: the table file itself, and nothing changed.
    const std::string& Problem() const { return problem_; }
    bool TableRefused() const { return tableRefused_; }

    // Asks for a table file, checks and reads it, compacts the active standards and reads and
    // filters their spectra. Returns StdCount, or 0 when the table is refused or a spectrum cannot be
    // opened (that file is named in the general error report) or holds fewer than 512 channels.
    int LoadStdTable(FormHost& host);
    // Asks for a name and writes the sixteen slots atomically; a failure is reported.
    bool SaveStdTable(FormHost& host);

private:
    void Compact();
    bool LoadReference(int k, FormHost& host);
    int RefuseTable(const std::string& path, const std::string& why);

    std::unique_ptr<ReferenceStore> store_;
    bool referencesComplete_ = true;
    std::string problem_;
    bool tableRefused_ = false;
};

// "  [  name  ]", cut to 255 characters without splitting one.
std::string TableTitle(std::string_view fileName);

}  // namespace ztmca
