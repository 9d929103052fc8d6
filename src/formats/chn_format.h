#pragma once
// The integer CHN file: a 32-byte header, uint32 counts and a 512-byte trailer with the energy
// calibration and two descriptions, little-endian, times in 20 ms ticks.
#include "files/file_format.h"
#include "formats/export_facts.h"

namespace ztmca {

constexpr std::size_t kChnHeaderBytes = 32;
constexpr std::size_t kChnTrailerBytes = 512;

bool EncodeChn(const ExportFacts& f, std::vector<std::uint8_t>& out, std::string& error);
bool DecodeChn(std::span<const std::uint8_t> bytes, DecodedSpectrum& out, std::string& error);

}  // namespace ztmca
