#pragma once
// IAEA SPE: text blocks headed by "$NAME:" lines, CR LF, counts one per line.
#include "files/file_format.h"
#include "formats/export_facts.h"

namespace ztmca {

bool EncodeSpe(const ExportFacts& f, std::vector<std::uint8_t>& out, std::string& error);
bool DecodeSpe(std::span<const std::uint8_t> bytes, DecodedSpectrum& out, std::string& error);

}  // namespace ztmca
