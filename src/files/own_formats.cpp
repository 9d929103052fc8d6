/*
 * Binds the spectrum file, the ASCII dump and the information file to rows of the format table.
 * Each row carries a name, an extension, save dialog texts and an encoder. Only the spectrum file
 * also has open dialog texts and a decoder. The accessors return references into one static array,
 * so a row reached by name is the same object as the one found through OwnFormats.
 */
#include "files/own_formats.h"

#include <array>

#include "files/ascii_dump.h"
#include "files/spectrum_file.h"

namespace ztmca {
namespace {

// The spectrum file stores the comment box's text, the mode and the preset count on display.
bool EncodeDat(const SpectrumSnapshot& s, std::vector<std::uint8_t>& out, std::string&) {
    out = EncodeSpectrumFile(SpectrumFileHeader(s), s.Channels());
    return true;
}

// Reads the header and counts straight into the snapshot's count buffer. On rejection
// ChannelsInFile still reports the file's channel count, and the header, memory size and comment
// box are left unchanged.
bool DecodeDat(std::span<const std::uint8_t> bytes, DecodedSpectrum& out, std::string& error) {
    SpectrumSnapshot& s = out.Spectrum;
    const SpectrumBlocks file = ReadSpectrumBlocks(bytes, s.Counts);
    out.ChannelsInFile = file.Channels;
    if (!file.Accepted()) {
        error = "not a spectrum file of this program, or its size does not match its header";
        return false;
    }
    s.Header = file.Header;
    s.MemorySize = file.Channels;
    s.CommentBox = HeaderComment(file.Header);
    return true;
}

// The dump shows the header's own comment and the times of the acquisition state.
bool EncodeTxt(const SpectrumSnapshot& s, std::vector<std::uint8_t>& out, std::string&) {
    const std::string text = FormatAsciiDump(s.FileName, s.Header, s.Header.LiveTime, s.Header.RealTime, s.Channels());
    out.assign(text.begin(), text.end());
    return true;
}

// The information file is the encoded header alone, in a zero-filled buffer of kHeaderBytes.
bool EncodeIni(const SpectrumSnapshot& s, std::vector<std::uint8_t>& out, std::string&) {
    out.assign(kHeaderBytes, 0);
    EncodeHeader(s.Header, std::span<std::uint8_t, kHeaderBytes>(out.data(), kHeaderBytes));
    return true;
}

// The accessors below depend on this order: index 0 is the spectrum file, 1 the dump and 2 the
// information file.
const std::array<FileFormat, 3> kOwnFormats = {{
    {"dat", "dat", {"", "spectrum(*.dat)|*.dat|alllfile(*.*)|*.*", "dat", folders::kSpectra},
     {"DataFileOpen", "spectrum(*.dat)|*.dat|allfiles(*.*)|*.*", "dat", folders::kSpectra}, EncodeDat, DecodeDat},
    {"txt", "txt", {"", "spectrum(*.txt)|*.txt|alllfile(*.*)|*.*", "txt", folders::kDumps}, {}, EncodeTxt, nullptr},
    {"ini", "ini", {"", "Mcainf(*.ini)|*.ini|allfile(*.*)|*.*", "ini", folders::kInformation}, {}, EncodeIni,
     nullptr},
}};

}  // namespace

const FileFormat& SpectrumFileFormat() { return kOwnFormats[0]; }
const FileFormat& AsciiDumpFormat() { return kOwnFormats[1]; }
const FileFormat& InfoFileFormat() { return kOwnFormats[2]; }
std::span<const FileFormat> OwnFormats() { return kOwnFormats; }

FileDialogOptions DialogOptions(const DialogTexts& texts) {
    return {std::string(texts.Title), std::string(texts.Filter), std::string(texts.DefaultExt), "", nullptr,
            texts.FolderKind};
}

}  // namespace ztmca
