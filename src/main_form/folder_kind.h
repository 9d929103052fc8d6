#pragma once
// The kinds of file whose folders the file dialogs remember between runs, told from a dialog's
// options: spectra, dumps, information files, reports, standards tables and exchange files.
#include <string_view>

#include "app/form_host.h"

namespace ztmca {

// The title of the dialog that opens a recovery copy: its folder is never remembered.
inline constexpr std::string_view kRecoverTitle = "Recover";

// The settings key's kind, or empty for a dialog whose folder is not remembered.
std::string_view FolderKindOf(const FileDialogOptions& options);

}  // namespace ztmca
