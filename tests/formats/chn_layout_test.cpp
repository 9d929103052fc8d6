// The CHN file checked against the published layout by a decoder of its own, written from the
// table of offsets rather than from the program's codec.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "formats/exchange_fixture.h"

namespace ztmca::testing {
namespace {

// One field per entry in the layout table. The 16-bit integers are signed, the times are in
// seconds, and the date and time strings are the raw bytes.
struct ChnFile {
    int Type = 0, Mca = 0, Segment = 0;
    std::string Seconds, Date, Time;
    double Real = 0, Live = 0;
    int Offset = 0, Channels = 0;
    std::vector<std::uint32_t> Counts;
    int Tag = 0;
    float C0 = 0, C1 = 0, C2 = 0;
    std::string Detector, Sample;
};

// Builds a little-endian value from the highest byte down, shifting left by 8 each step; for
// example, {0x34, 0x12} gives 0x1234. b.at throws std::out_of_range past the end, so a short file
// fails loudly.
std::uint32_t Le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b.at(at + static_cast<std::size_t>(i));
    return v;
}

ChnFile ReadChn(const std::vector<std::uint8_t>& b) {
    ChnFile f;
    // Going through int16_t makes 0xFFFF read as -1.
    f.Type = static_cast<std::int16_t>(Le(b, 0, 2));
    f.Mca = static_cast<std::int16_t>(Le(b, 2, 2));
    f.Segment = static_cast<std::int16_t>(Le(b, 4, 2));
    // Two characters of seconds at offset 6; the checks join them after the four-character hhmm
    // time read at 24.
    f.Seconds.assign(b.begin() + 6, b.begin() + 8);
    // Real and live times are stored as counts of 20 ms ticks: 6025 ticks give 120.5 s.
    f.Real = Le(b, 8, 4) * 0.02;
    f.Live = Le(b, 12, 4) * 0.02;
    f.Date.assign(b.begin() + 16, b.begin() + 24);
    f.Time.assign(b.begin() + 24, b.begin() + 28);
    f.Offset = static_cast<int>(Le(b, 28, 2));
    f.Channels = static_cast<int>(Le(b, 30, 2));
    for (int i = 0; i < f.Channels; ++i) f.Counts.push_back(Le(b, 32 + 4 * static_cast<std::size_t>(i), 4));
    // The trailer starts right after the counts. For 1024 channels that is 32 + 4096 = 4128.
    const std::size_t t = 32 + 4 * static_cast<std::size_t>(f.Channels);
    f.Tag = static_cast<std::int16_t>(Le(b, t, 2));
    // The calibration floats at t + 4, t + 8 and t + 12 are taken bit for bit.
    f.C0 = std::bit_cast<float>(Le(b, t + 4, 4));
    f.C1 = std::bit_cast<float>(Le(b, t + 8, 4));
    f.C2 = std::bit_cast<float>(Le(b, t + 12, 4));
    // A length byte at t + 256 precedes the detector text; the sample text has its length byte at
    // t + 320.
    f.Detector.assign(b.begin() + static_cast<std::ptrdiff_t>(t + 257), b.begin() + static_cast<std::ptrdiff_t>(t + 257 + b.at(t + 256)));
    f.Sample.assign(b.begin() + static_cast<std::ptrdiff_t>(t + 321), b.begin() + static_cast<std::ptrdiff_t>(t + 321 + b.at(t + 320)));
    // The file must end exactly 512 bytes after the trailer start.
    EXPECT_EQ(b.size(), t + 512);
    return f;
}

TEST(ChnLayout, TheIndependentDecoderReadsTheExampleFile) {
    const ChnFile f = ReadChn(ReadBytes(DataPath("example.chn")));
    EXPECT_EQ(f.Type, -1);
    EXPECT_EQ(f.Date, "05MAR241");
    EXPECT_EQ(f.Time + f.Seconds, "140709");
    EXPECT_DOUBLE_EQ(f.Real, 120.5);
    EXPECT_EQ(f.Counts, (std::vector<std::uint32_t>{0, 0, 12, 57, 230, 61, 0, 0}));
    EXPECT_EQ(f.Tag, -102);
    EXPECT_EQ(f.C1, 0.75f);
    EXPECT_EQ(f.Detector, "Sample detector");
}

TEST(ChnLayout, WrittenFileFollowsThePublishedOffsets) {
    SpectrumSnapshot s = SampleSpectrum(1024);
    // 1182 tenths of a second is 118.2 s.
    s.Header.LiveTime = 1182;  // 118.2 s = 5910 ticks of 20 ms
    const ChnFile f = ReadChn(Encoded(Format("chn"), s));
    EXPECT_EQ(f.Type, -1);
    EXPECT_EQ(f.Mca, 1);
    EXPECT_EQ(f.Segment, 1);
    // The date is day, three-letter month, two-digit year and a century digit, 1 for 2024; the
    // example file writes the month in capitals.
    EXPECT_EQ(f.Date, "05Mar241");
    EXPECT_EQ(f.Time, "1407");
    EXPECT_EQ(f.Seconds, "09");
    EXPECT_DOUBLE_EQ(f.Real, 120.5);
    EXPECT_NEAR(f.Live, 118.2, 1e-9);
    EXPECT_EQ(f.Offset, 0);
    ASSERT_EQ(f.Channels, 1024);
    for (int i = 0; i < 1024; ++i) ASSERT_EQ(f.Counts[static_cast<std::size_t>(i)], static_cast<std::uint32_t>(s.Counts[static_cast<std::size_t>(i)]));
    EXPECT_EQ(f.Tag, -102);
    // C0 is the offset and C1 the gain of the sample spectrum; C2 is 0 because it has no square
    // term.
    EXPECT_EQ(f.C0, -0.0625f);
    EXPECT_EQ(f.C1, 0.0125f);
    EXPECT_EQ(f.C2, 0.0f);
    EXPECT_EQ(f.Detector, "ZT-740 SN1234");
    EXPECT_EQ(f.Sample, "brass sample");
}

// 1999 gives year "99" with the century digit 0, and decoding turns that back into 1999.
TEST(ChnLayout, YearsBefore2000CarryTheCenturyFlagZero) {
    SpectrumSnapshot s = SampleSpectrum(512);
    s.Header.Year = 1999;
    EXPECT_EQ(ReadChn(Encoded(Format("chn"), s)).Date, "05Mar990");
    EXPECT_EQ(Decoded(Format("chn"), Encoded(Format("chn"), s)).Spectrum.Header.Year, 1999);
}

}  // namespace
}  // namespace ztmca::testing
