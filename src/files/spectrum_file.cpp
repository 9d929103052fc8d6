/*
 * Reads and writes this program's spectrum file, and reads the start of any file into a fixed
 * buffer. LoadSpectrumFile reads at most the buffer's bytes through ReadFilePrefix, then
 * ReadSpectrumBlocks decodes the header and copies whole 512-channel blocks into the load buffer's
 * counts, which a caller should use only once Accepted() holds. Writing goes the other way:
 * SpectrumFileHeader folds a snapshot's comment box, mode and displayed preset into its header,
 * and EncodeSpectrumFile or EncodeSpectrumFileInto lays that header before the counts as int32
 * values.
 */
#include "files/spectrum_file.h"

#include <algorithm>

#include "app/regular_file.h"
#include "graphics/byte_order.h"

namespace ztmca {

SpectrumBlocks ReadSpectrumBlocks(std::span<const std::uint8_t> file, std::span<std::int32_t> counts) {
    SpectrumBlocks result;
    result.HeaderBytes = std::min(file.size(), kHeaderBytes);
    // A file shorter than the header returns with HeaderBytes set to its size and Channels 0, so
    // Accepted() is false and counts is left untouched.
    if (result.HeaderBytes < kHeaderBytes) return result;
    result.Header = DecodeHeader(file.first<kHeaderBytes>());
    const std::span<const std::uint8_t> data = file.subspan(kHeaderBytes);
    // The least of three limits: whole blocks in the data, kFileBlocks, and the blocks counts has
    // room for. Example: 5000 data bytes give 2 whole blocks (5000 / 2048), and the last 904 bytes
    // are ignored.
    const std::size_t blocks = std::min(
        {data.size() / kFileBlockBytes, static_cast<std::size_t>(kFileBlocks),
                                   counts.size() / static_cast<std::size_t>(kFileBlockChannels)});
    for (std::size_t b = 0; b < blocks; ++b) {
        const std::span<const std::uint8_t> block = data.subspan(b * kFileBlockBytes, kFileBlockBytes);
        for (int i = 0; i < kFileBlockChannels; ++i)
            counts[b * kFileBlockChannels + static_cast<std::size_t>(i)] = ReadI32(block, 4 * static_cast<std::size_t>(i));
    }
    // Only whole blocks are counted, so Accepted() compares the header's memory size with a
    // multiple of 512.
    result.Channels = static_cast<int>(blocks) * kFileBlockChannels;
    return result;
}

SpectrumHeader SpectrumFileHeader(const SpectrumSnapshot& s) {
    SpectrumHeader header = s.Header;
    SetHeaderComment(header, s.CommentBox);
    header.AcquisitionMode = static_cast<std::int16_t>(s.AcquisitionMode);
    header.PresetCounts = s.PresetCountsShown;
    return header;
}

std::vector<std::uint8_t> EncodeSpectrumFile(const SpectrumHeader& header, std::span<const std::int32_t> counts) {
    std::vector<std::uint8_t> bytes(kHeaderBytes + 4 * counts.size());
    EncodeSpectrumFileInto(header, counts, bytes);
    return bytes;
}

std::size_t EncodeSpectrumFileInto(const SpectrumHeader& header, std::span<const std::int32_t> counts,
                                   std::span<std::uint8_t> out) {
    const std::size_t size = kHeaderBytes + 4 * counts.size();
    // Nothing is written into a short buffer, so a result of 0 leaves out as it was.
    if (out.size() < size) return 0;
    EncodeHeader(header, out.first<kHeaderBytes>());
    for (std::size_t i = 0; i < counts.size(); ++i) WriteI32(out, kHeaderBytes + 4 * i, counts[i]);
    return size;
}

SpectrumBlocks LoadSpectrumFile(const std::filesystem::path& path, SpectrumLoadBuffer& buffer, std::string& why) {
    std::size_t received = 0;
    if (!ReadFilePrefix(path, buffer.Bytes, received, why)) return {};
    const SpectrumBlocks file =
        ReadSpectrumBlocks(std::span<const std::uint8_t>(buffer.Bytes.data(), received), buffer.Counts);
    // A failed read has already set why in ReadFilePrefix; this message covers only a file that
    // was read but rejected.
    if (!file.Accepted()) why = "not a spectrum file of this program, or its size does not match its header";
    return file;
}

bool ReadFilePrefix(const std::filesystem::path& path, std::span<std::uint8_t> buffer, std::size_t& received) {
    // For callers that want no reason, the reason is written to a local string and dropped.
    std::string why;
    return ReadFilePrefix(path, buffer, received, why);
}

bool ReadFilePrefix(const std::filesystem::path& path, std::span<std::uint8_t> buffer, std::size_t& received,
                    std::string& why, std::uintmax_t* size) {
    // Reset first, so any failure below leaves received at 0.
    received = 0;
    RegularFile file;
    if (!file.Open(path, why)) return false;
    if (size) *size = file.Size();
    return file.ReadStart(buffer, received, why);
}

}  // namespace ztmca
