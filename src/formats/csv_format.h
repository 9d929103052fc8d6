#pragma once
// Plain CSV: one header row "Channel,Energy (keV),Counts" (no energy column without a
// calibration), then one row per channel.
#include "files/file_format.h"
#include "formats/export_facts.h"

namespace ztmca {

bool EncodeCsv(const ExportFacts& f, std::vector<std::uint8_t>& out, std::string& error);
bool DecodeCsv(std::span<const std::uint8_t> bytes, DecodedSpectrum& out, std::string& error);

}  // namespace ztmca
