// Every command the instrument API encodes is one the instrument's parser takes, with the same
// values; the literal bytes on the wire are asserted by the handler tests.
#include <gtest/gtest.h>

#include <span>

#include "link/mca_command.h"
#include "link/simulated/command_parser.h"

namespace ztmca {
namespace {

// Hands the simulated instrument's parser exactly the first Length bytes of Data(), the same bytes
// the link would send, so anything beyond them cannot affect the parse.
Command Parsed(const McaCommand& c) { return ParseCommand(std::span<const unsigned char>(c.Data(), c.Length)); }

TEST(McaCommand, EveryEncodedCommandParsesBackToItsKindAndValues) {
    // Pairs one encoded command with the kind and the two values the parser must give back;
    // commands without a value expect 0 in both fields, and only RoiWindow fills Value2.
    struct Case {
        McaCommand Encoded;
        CommandKind Kind;
        std::int64_t Value;
        std::int64_t Value2;
    };
    // Includes edge values: Read(0) next to Read(64), a preset time of 16777218 (2^24 + 2), a load
    // number of 100000000, and Cursor(9999), the largest channel a four-digit field holds.
    const Case cases[] = {
        {encode::Identify(), CommandKind::Identify, 0, 0},
        {encode::Mode(1), CommandKind::Mode, 1, 0},
        {encode::Start(), CommandKind::Start, 0, 0},
        {encode::Stop(), CommandKind::Stop, 0, 0},
        {encode::Clear(), CommandKind::Clear, 0, 0},
        {encode::Read(0), CommandKind::Read, 0, 0},
        {encode::Read(64), CommandKind::Read, 64, 0},
        {encode::MemoryBlocks(32), CommandKind::MemorySize, 32, 0},
        {encode::PresetTime(16777218), CommandKind::PresetTime, 16777218, 0},
        {encode::PresetCount(10000), CommandKind::PresetCount, 10000, 0},
        {encode::LoadNumber(100000000), CommandKind::LoadNumber, 100000000, 0},
        {encode::StoreNumber(2), CommandKind::StoreNumber, 2, 0},
        {encode::LogScale(), CommandKind::LogScale, 0, 0},
        {encode::FullScale(11), CommandKind::FullScaleSet, 11, 0},
        {encode::FullScaleDown(), CommandKind::FullScaleDown, 0, 0},
        {encode::FullScaleUp(), CommandKind::FullScaleUp, 0, 0},
        {encode::Expand(), CommandKind::Expand, 0, 0},
        {encode::Compress(), CommandKind::Compress, 0, 0},
        {encode::Cursor(7), CommandKind::Cursor, 7, 0},
        {encode::Cursor(9999), CommandKind::Cursor, 9999, 0},
        {encode::RoiWindow(100, 200), CommandKind::Roi, 100, 200},
    };
    for (const Case& c : cases) {
        // Labels any failing expectation with the command's encoded text, so a failure names its
        // case.
        SCOPED_TRACE(std::string(c.Encoded.Text()));
        const Command parsed = Parsed(c.Encoded);
        // All three fields are checked in every case, so a wrong kind, a lost value and a stray
        // second value each fail.
        EXPECT_EQ(parsed.Kind, c.Kind);
        EXPECT_EQ(parsed.Value, c.Value);
        EXPECT_EQ(parsed.Value2, c.Value2);
    }
}

TEST(McaCommand, ChannelsTheFourDigitFieldCannotHoldAreNotEncoded) {
    // Shows both ends of the 0 to 9999 range, and shows that the second channel of a ROI window is
    // held to the same bound even when the first is in range.
    for (const McaCommand& c : {encode::Cursor(-1), encode::Cursor(10000), encode::RoiWindow(0, 10000)})
        EXPECT_FALSE(c.Valid());
}

}  // namespace
}  // namespace ztmca
