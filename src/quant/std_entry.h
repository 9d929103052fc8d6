#pragma once
// One standard of the reference table and the table file's byte image: sixteen 128-byte records,
// little-endian, with the reserved areas carried through unchanged.
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace ztmca {

constexpr int kStdSlots = 16;
constexpr std::size_t kStdEntryBytes = 128;
constexpr std::size_t kStdTableBytes = kStdSlots * kStdEntryBytes;
constexpr std::size_t kSpecFileNameBytes = 32;
constexpr std::size_t kStdElementNameBytes = 8;

struct StdEntry {
    std::array<char, kSpecFileNameBytes> SpecFileName{};   // offset 0
    std::array<char, kStdElementNameBytes> ElementName{};  // offset 32; a blank first: empty for the editor
    std::int32_t Active = 0;                               // offset 40; only 1 takes part
    std::int32_t WindowStart = 0;                          // offset 44
    std::int32_t WindowEnd = 0;                            // offset 48; the window ends before it
    std::array<std::uint8_t, 24> Reserved52{};
    float ConvFactor = 0.0f;  // offset 76: chemical wt% per percent of K-ratio
    float KRatioPct = 0.0f;   // offset 80
    float ChemWtPct = 0.0f;   // offset 84
    std::array<std::uint8_t, 24> Reserved88{};
    float KRatioErrPct = 0.0f;  // offset 112: three standard deviations
    std::array<std::uint8_t, 12> Reserved116{};
};

using StdReferenceTable = std::array<StdEntry, kStdSlots>;

void EncodeStdEntry(const StdEntry& entry, std::span<std::uint8_t, kStdEntryBytes> out);
StdEntry DecodeStdEntry(std::span<const std::uint8_t, kStdEntryBytes> bytes);

void EncodeStdTable(const StdReferenceTable& table, std::span<std::uint8_t, kStdTableBytes> out);
// Why a file of `fileSize` bytes, starting with `bytes`, cannot be a table: not exactly sixteen
// records, a window outside 0..8191 or ending before it starts, or a name field without its NUL.
// Empty when it can; any Active value is allowed.
std::string StdTableProblem(std::span<const std::uint8_t> bytes, std::uintmax_t fileSize);

// Fills the slots from as many bytes as there are: a short file leaves the rest of the slot it
// ends in, and every later slot, as they were.
void DecodeStdTable(std::span<const std::uint8_t> bytes, StdReferenceTable& table);

}  // namespace ztmca
