/*
 * Shared helpers for the exchange-format tests: raw byte reading and writing, example data files
 * loaded as text and edited, the converter run into captured streams, a spectrum with every field
 * filled, format lookup, and encode and decode calls that check success. Encoded and Decoded
 * report a failing codec with EXPECT_TRUE, so the test is marked failed but still receives
 * whatever bytes or spectrum were produced. TempDir creates a fresh directory when it is
 * constructed and removes it with all its contents when it is destroyed.
 */
#pragma once
// A spectrum with every fact the exchange formats carry, a temporary directory and the example
// files of each format.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/spectrum_snapshot.h"
#include "files/file_format.h"
#include "formats/convert_command.h"
#include "formats/exchange_formats.h"

namespace ztmca::testing {

// Paths are taken relative to ZTMCA_TEST_DATA, a macro that the build has to define for this
// header to compile.
inline std::filesystem::path DataPath(const std::string& name) { return std::filesystem::path(ZTMCA_TEST_DATA) / name; }

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    // Binary mode keeps line endings such as \r\n exactly as they are stored, which the SPE and
    // MSA expectations rely on.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // trunc overwrites any earlier content, so writing a shorter file leaves no tail from a longer
    // one.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> TextBytes(std::string_view text) { return {text.begin(), text.end()}; }

// A test data file as text, and that text with the first "from" replaced.
inline std::string Example(const char* name) {
    const std::vector<std::uint8_t> b = ReadBytes(DataPath(name));
    return {b.begin(), b.end()};
}

inline std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    // Throws when the text is absent, so a test whose example file no longer contains the expected
    // text fails instead of quietly testing the unedited file.
    if (at == std::string::npos) throw std::runtime_error("no " + std::string(from));
    // Only the first occurrence is replaced.
    return text.replace(at, from.size(), to);
}

// The converter run on its arguments: exit status, standard output and error.
struct Outcome {
    int Status;
    std::string Out, Err;
};

inline Outcome Convert(std::vector<std::string> args) {
    std::ostringstream out, err;
    // RunConvert writes into string streams rather than the console, so a test can inspect both
    // streams and the returned status.
    const int status = RunConvert(args, out, err);
    return {status, out.str(), err.str()};
}

// channels counts shaped like a peak on a background, live 118.2 s, real 120.5 s, started
// 2024-03-05 14:07:09, calibrated with gain 0.0125 and offset -0.0625 in unit.
inline SpectrumSnapshot SampleSpectrum(int channels = 1024, const char* unit = "keV") {
    SpectrumSnapshot s;
    s.MemorySize = channels;
    // Each count is 50 plus (i*7919) mod 1000, which gives values from 50 to 1049; the middle
    // channel also gets 123456 as a peak. For example, channel 1 is 50 + 919 = 969, and with 1024
    // channels the peak sits at channel 512.
    for (int i = 0; i < channels; ++i) s.Counts[static_cast<std::size_t>(i)] = 50 + (i * 7919) % 1000 + (i == channels / 2 ? 123456 : 0);
    SpectrumHeader& h = s.Header;
    SetMakerLine(h);
    // The header's size is set to match the snapshot's MemorySize, so either one can be read.
    h.MemorySize = static_cast<std::int16_t>(channels);
    // Times are stored in tenths of a second: 1182 is 118.2 s and 1205 is 120.5 s.
    h.LiveTime = 1182;
    h.RealTime = 1205;
    h.Year = 2024, h.Month = 3, h.Day = 5, h.Hour = 14, h.Minute = 7, h.Second = 9;
    // A marker of 0 goes with a calibrated spectrum; the import rules write 1 when there is no
    // calibration.
    h.CalibrationMarker = 0.0f;
    h.CalibrationGain = 0.0125f;
    h.CalibrationOffset = -0.0625f;
    // The calibration appears both in the header and in these snapshot fields, and the two are
    // kept equal.
    s.Calibrated = true;
    s.Gain = 0.0125f;
    s.Offset = -0.0625f;
    s.Unit = unit;
    s.Rois[0] = {true, 100, 140, 0xFF, "Cu-Ka", 0, 0};
    s.Rois[1] = {true, 300, 330, 0xFF00, "Zn-Ka", 0, 0};
    s.FileName = "brass.dat";
    s.CommentBox = "brass sample";
    // The header comment is copied from CommentBox so that both places carry the same text.
    SetHeaderComment(h, s.CommentBox);
    s.Instrument = "ZT-740 SN1234";
    return s;
}

inline const FileFormat& Format(std::string_view id) {
    // Formats are looked up by their extension, such as "n42"; an unknown extension throws instead
    // of returning null.
    const FileFormat* format = ExchangeFormatByExtension(id);
    if (!format) throw std::runtime_error("no format " + std::string(id));
    return *format;
}

inline std::vector<std::uint8_t> Encoded(const FileFormat& format, const SpectrumSnapshot& s) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(format.Encode(s, bytes, error)) << format.Id << ": " << error;
    return bytes;
}

inline DecodedSpectrum Decoded(const FileFormat& format, const std::vector<std::uint8_t>& bytes) {
    DecodedSpectrum d;
    std::string error;
    EXPECT_TRUE(format.Decode(bytes, d, error)) << format.Id << ": " << error;
    return d;
}

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ztmca-formats-XXXXXX").string();
        // mkdtemp fills in the XXXXXX inside the buffer itself, so path is assigned from the
        // modified pattern afterwards.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::filesystem::remove_all(path, ec);
    }
    // Lets a test write dir / "name" to get a path inside the directory.
    std::filesystem::path operator/(const std::string& name) const { return path / name; }
    std::filesystem::path path;
};

}  // namespace ztmca::testing
