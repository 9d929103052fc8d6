/*
 * Converts standards-table slots to and from their fixed byte layout and checks a table file
 * before it is taken. Each field sits at a fixed offset: the file name at 0, the element at 32,
 * the three integers at 40, 44 and 48, and the floats at 76, 80, 84 and 112. Reserved bytes are
 * carried through, so a decode followed by an encode keeps them. DecodeStdTable lays file bytes
 * over the current slots, and StdTableProblem gives the first reason to refuse a file.
 */
#include "quant/std_entry.h"

#include <algorithm>
#include <cstdio>

#include "graphics/byte_order.h"

namespace ztmca {
namespace {

// Text and byte fields both copy N bytes as they are, with no terminator added or checked.
template <std::size_t N>
void PutBytes(std::span<std::uint8_t> out, std::size_t at, const std::array<char, N>& field) {
    for (std::size_t i = 0; i < N; ++i) out[at + i] = static_cast<std::uint8_t>(field[i]);
}
template <std::size_t N>
void PutBytes(std::span<std::uint8_t> out, std::size_t at, const std::array<std::uint8_t, N>& field) {
    std::copy(field.begin(), field.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
}
template <std::size_t N>
void GetBytes(std::span<const std::uint8_t> in, std::size_t at, std::array<char, N>& field) {
    for (std::size_t i = 0; i < N; ++i) field[i] = static_cast<char>(in[at + i]);
}
template <std::size_t N>
void GetBytes(std::span<const std::uint8_t> in, std::size_t at, std::array<std::uint8_t, N>& field) {
    std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(at), N, field.begin());
}

}  // namespace

void EncodeStdEntry(const StdEntry& e, std::span<std::uint8_t, kStdEntryBytes> out) {
    PutBytes(out, 0, e.SpecFileName);
    PutBytes(out, 32, e.ElementName);
    WriteI32(out, 40, e.Active);
    WriteI32(out, 44, e.WindowStart);
    WriteI32(out, 48, e.WindowEnd);
    PutBytes(out, 52, e.Reserved52);
    WriteF32(out, 76, e.ConvFactor);
    WriteF32(out, 80, e.KRatioPct);
    WriteF32(out, 84, e.ChemWtPct);
    PutBytes(out, 88, e.Reserved88);
    WriteF32(out, 112, e.KRatioErrPct);
    PutBytes(out, 116, e.Reserved116);
}

StdEntry DecodeStdEntry(std::span<const std::uint8_t, kStdEntryBytes> in) {
    StdEntry e;
    GetBytes(in, 0, e.SpecFileName);
    GetBytes(in, 32, e.ElementName);
    e.Active = ReadI32(in, 40);
    e.WindowStart = ReadI32(in, 44);
    e.WindowEnd = ReadI32(in, 48);
    GetBytes(in, 52, e.Reserved52);
    e.ConvFactor = ReadF32(in, 76);
    e.KRatioPct = ReadF32(in, 80);
    e.ChemWtPct = ReadF32(in, 84);
    GetBytes(in, 88, e.Reserved88);
    e.KRatioErrPct = ReadF32(in, 112);
    GetBytes(in, 116, e.Reserved116);
    return e;
}

void EncodeStdTable(const StdReferenceTable& table, std::span<std::uint8_t, kStdTableBytes> out) {
    for (int s = 0; s < kStdSlots; ++s)
        EncodeStdEntry(table[s], out.subspan(s * kStdEntryBytes).first<kStdEntryBytes>());
}

// Slots the bytes do not reach keep their contents. A slot the bytes reach only partly takes its
// first bytes from the file and the rest from its own encoding: with 10 bytes left, that slot's
// first 10 bytes are new.
void DecodeStdTable(std::span<const std::uint8_t> bytes, StdReferenceTable& table) {
    for (int s = 0; s < kStdSlots; ++s) {
        const std::size_t at = s * kStdEntryBytes;
        if (at >= bytes.size()) return;
        // The slot's own image, overlaid with as much of the file as reaches into it.
        std::array<std::uint8_t, kStdEntryBytes> image;
        // Encoding the current slot first is what keeps the bytes the file does not cover.
        EncodeStdEntry(table[s], image);
        const std::size_t n = std::min(kStdEntryBytes, bytes.size() - at);
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), n, image.begin());
        table[s] = DecodeStdEntry(image);
    }
}

std::string StdTableProblem(std::span<const std::uint8_t> bytes, std::uintmax_t fileSize) {
    // Both the file's size and the number of bytes read must equal the table size exactly.
    if (fileSize != kStdTableBytes || bytes.size() != kStdTableBytes)
        return std::to_string(fileSize) + " bytes, a standards table has " + std::to_string(kStdTableBytes);
    constexpr std::int32_t kLastChannel = 8191;
    // Slots are checked in order and the first failing field is returned, so one message names one
    // slot.
    for (int s = 0; s < kStdSlots; ++s) {
        const StdEntry e = DecodeStdEntry(bytes.subspan(static_cast<std::size_t>(s) * kStdEntryBytes).first<kStdEntryBytes>());
        char slot[16];
        // The labels "Std No. 1 " through "Std No.16 " fit the 16-byte buffer.
        std::snprintf(slot, sizeof slot, "Std No.%2d ", s + 1);
        const auto outside = [](std::int32_t ch) { return ch < 0 || ch > kLastChannel; };
        if (outside(e.WindowStart))
            return slot + ("WindowStart " + std::to_string(e.WindowStart)) + " is outside 0..8191";
        if (outside(e.WindowEnd)) return slot + ("WindowEnd " + std::to_string(e.WindowEnd)) + " is outside 0..8191";
        if (e.WindowStart > e.WindowEnd)
            return slot + ("WindowStart " + std::to_string(e.WindowStart)) + " is above WindowEnd " +
                   std::to_string(e.WindowEnd);
        // A text field with no NUL anywhere in it is refused.
        const auto unended = [](std::span<const char> field) {
            for (const char c : field)
                if (c == '\0') return false;
            return true;
        };
        if (unended(e.SpecFileName)) return std::string(slot) + "SpecFileName has no end (NUL)";
        if (unended(e.ElementName)) return std::string(slot) + "ElementName has no end (NUL)";
    }
    // An empty string means the file passes.
    return {};
}

}  // namespace ztmca
