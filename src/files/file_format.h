#pragma once
// A file format as one row: its name, each dialog's own texts, and a codec between bytes and a
// spectrum snapshot. A new format is one row and one codec.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/spectrum_snapshot.h"

namespace ztmca {

struct DialogTexts {
    std::string_view Title;       // empty: the toolkit's own
    std::string_view Filter;      // "name(*.ext)|*.ext|..." pairs
    std::string_view DefaultExt;  // without the dot
    std::string_view FolderKind = {};  // whose folder the dialog remembers
};

// The spectrum as the file holds it, for a conversion to another exchange format: every channel
// (up to 65536, never summed), the energy polynomial in keV on the file's 0-based index (empty:
// none, or in a unit that is no energy) and the ROI windows in the file's channels.
struct FileChannels {
    std::vector<std::int32_t> Counts;
    std::vector<double> CoefficientsKeV;
    std::vector<std::pair<int, int>> Rois;
};

// What a reader gives back: the spectrum as a memory of the window holds it, with the facts the
// file carries, and what the operator should be told about how it was taken in (padding, summed
// channels, a dropped calibration term), if anything. ReadNotice is the part of Notice that
// concerns reading the file itself (what a conversion to another exchange format says).
struct DecodedSpectrum {
    SpectrumSnapshot Spectrum;
    std::int32_t ChannelsInFile = 0;
    std::string Notice;
    FileChannels File;
    std::string ReadNotice;
};

// Each returns false with a message in error (naming the line or byte where it applies).
using EncodeFn = bool (*)(const SpectrumSnapshot& spectrum, std::vector<std::uint8_t>& out, std::string& error);
using DecodeFn = bool (*)(std::span<const std::uint8_t> bytes, DecodedSpectrum& out, std::string& error);

struct FileFormat {
    std::string_view Id;         // short name, e.g. "dat", "n42"
    std::string_view Extension;  // without the dot
    DialogTexts Save;
    DialogTexts Open;
    EncodeFn Encode = nullptr;  // null: never written
    DecodeFn Decode = nullptr;  // null: never read
};

}  // namespace ztmca
