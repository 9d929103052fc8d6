#pragma once
// The program's own files as rows of the format table: the spectrum file, the ASCII dump and the
// acquisition information file.
#include <span>

#include "app/form_host.h"
#include "files/file_format.h"

namespace ztmca {

const FileFormat& SpectrumFileFormat();
const FileFormat& AsciiDumpFormat();
const FileFormat& InfoFileFormat();
std::span<const FileFormat> OwnFormats();

// A dialog's options from a row's texts.
FileDialogOptions DialogOptions(const DialogTexts& texts);

}  // namespace ztmca
