#pragma once
// ANSI N42.42 XML (2011 schema namespace): one instrument, one detector, one energy calibration
// and one measurement holding the spectrum, in the schema's element order.
#include "files/file_format.h"
#include "formats/export_facts.h"

namespace ztmca {

bool EncodeN42(const ExportFacts& f, std::vector<std::uint8_t>& out, std::string& error);
bool DecodeN42(std::span<const std::uint8_t> bytes, DecodedSpectrum& out, std::string& error);

// xs:duration without years or months ("PT2M0.5S", "P1DT3H") in seconds; false for anything else.
bool ParseDuration(std::string_view text, double& seconds);

}  // namespace ztmca
