#pragma once
// The command-line converter between this program's spectrum file and the exchange formats.
#include <filesystem>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "app/spectrum_snapshot.h"
#include "files/file_format.h"

namespace ztmca {

constexpr int kConvertOk = 0;
constexpr int kConvertFileFailed = 1;
constexpr int kConvertUsage = 2;

// A file of any format the program reads, as a snapshot.
struct LoadedSpectrum {
    SpectrumSnapshot Spectrum;  // as a memory holds it: what a .dat file is written from
    DecodedSpectrum Decoded;    // an exchange file as it holds it; empty for a .dat file
    std::string FormatId;
    std::int32_t ChannelsInFile = 0;
    std::string Notice;  // what the decoder had to adjust, else empty
};

// unit: the energy unit of a .dat file's calibration. false with the reason in error.
bool LoadSpectrum(const std::filesystem::path& path, std::string_view unit, LoadedSpectrum& loaded,
                  std::string& error);

// A spectrum file's header and channels as a snapshot; its calibration, which the file stores
// without a unit, is taken in unit.
SpectrumSnapshot SnapshotOfSpectrumFile(const SpectrumHeader& header, std::span<const std::int32_t> counts,
                                        std::string_view unit);

// Runs the converter on its arguments (without the program name): 0 when every file was
// converted or described, 1 when a file failed (the others are still done), 2 on wrong usage.
int RunConvert(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace ztmca
