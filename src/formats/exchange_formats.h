#pragma once
// The table of exchange formats: spectrum files of other programs, written and read by the
// codecs of this folder. Dialog filters list them in table order.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_format.h"
#include "formats/export_facts.h"

namespace ztmca {

std::span<const FileFormat> ExchangeFormats();

// By extension (with or without the dot, any letter case) or by id; null when none matches.
const FileFormat* ExchangeFormatByExtension(std::string_view extension);
// The format of a file by its content, whatever its extension: N42 XML, an SPE "$" block, an
// EMSA/MAS "#FORMAT" line, the CHN file type, and any other text as CSV. The extension decides
// only for content that is none of these (so its reader can say what is wrong); null when it
// names no format either.
const FileFormat* ExchangeFormatOf(std::span<const std::uint8_t> bytes, std::string_view extension);

// Writes facts that need not fit a memory (up to 65536 channels, a quadratic calibration) in a
// format of the table.
bool EncodeExchange(const FileFormat& format, const ExportFacts& facts, std::vector<std::uint8_t>& out,
                    std::string& error);

// By the 0-based index of a filter in ExchangeSaveFilter(); null outside the table.
const FileFormat* ExchangeFormatByFilterIndex(int index);

// A whole file of at most 64 MiB (no spectrum file is larger); false with the reason in error.
bool ReadExchangeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, std::string& error);

// The extension of a path's file name (after its last dot), or empty.
std::string_view ExtensionOf(std::string_view path);

// One filter per format, for the save dialog; the open dialog has one for all of them first and
// one for any file last.
std::string ExchangeSaveFilter();
std::string ExchangeOpenFilter();

}  // namespace ztmca
