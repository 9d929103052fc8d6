#pragma once
// EMSA/MAS spectral data file: "#KEYWORD : value" header lines, then the counts, printable
// ASCII and CR LF only.
#include "files/file_format.h"
#include "formats/export_facts.h"

namespace ztmca {

bool EncodeMsa(const ExportFacts& f, std::vector<std::uint8_t>& out, std::string& error);
bool DecodeMsa(std::span<const std::uint8_t> bytes, DecodedSpectrum& out, std::string& error);

}  // namespace ztmca
