/*
 * Tests the pure mapping from counts to rows and from channels to plot columns, with no form
 * involved. A count goes through ReducedCount (offset), HeightOf (pixels on a log or linear
 * CountScale) and RowOf (row from the top); MapColumns turns a channel range and a width into
 * channels per column or columns per channel; FillColumns uses both to fill PlotArrays, either
 * with the per-column extremes or with per-channel dot rows.
 */
#include "display/plot_mapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace ztmca {
namespace {

// Six decades fill the height: 300 rows give 50 a decade, 600 give 100.
CountScale LogScale(int height = 300) {
    CountScale s;
    s.Log = true;
    s.Height = height;
    s.Decade = height / 6;
    return s;
}

CountScale LinearScale(std::int32_t fullScale, int height = 300) {
    CountScale s;
    s.Log = false;
    s.Height = height;
    s.FullScale = fullScale;
    return s;
}

int Row(std::int32_t count, const CountScale& s) { return RowOf(HeightOf(ReducedCount(count, s), s), s.Height); }

// 100 is two decades, 100 pixels, so row 200; 1,000,000 is all six and reaches row 0, larger
// counts stay there, and zero or negative counts sit on the bottom row, 299.
TEST(CountHeights, LogScaleRows) {
    const CountScale s = LogScale();
    const std::pair<std::int32_t, int> cases[] = {{0, 299},   {-5, 299},  {1, 292},      {9, 252},
                                                  {10, 249},  {100, 200}, {999999, 1},   {1000000, 0},
                                                  {2000000000, 0}};
    for (const auto& [count, row] : cases) EXPECT_EQ(Row(count, s), row) << count;
}

// 500 of 1000 is 150 pixels, row 150; 2000 is clamped to row 0. With 400 subtracted, 100 of 1000
// is 30 pixels, row 270.
TEST(CountHeights, LinearScaleRows) {
    const CountScale k1 = LinearScale(1000);
    EXPECT_EQ(Row(0, k1), 299);
    EXPECT_EQ(Row(500, k1), 150);
    EXPECT_EQ(Row(2000, k1), 0);
    CountScale offset = k1;
    offset.Reduce = true;
    offset.Subtract = 400;
    EXPECT_EQ(Row(500, offset), 270);
    EXPECT_EQ(Row(300, offset), 299);  // below the offset: 0
    // The product needs 64 bits.
    EXPECT_EQ(Row(200000000, LinearScale(250000000)), 60);
    EXPECT_EQ(Row(2147483647, LinearScale(100)), 0);
}

TEST(CountHeights, LargeLayoutDecadesAre100Pixels) {
    EXPECT_EQ(Row(1000, LogScale(600)), 300);  // three decades of 100 pixels: half way up
    EXPECT_EQ(Row(100, LogScale(600)), 400);
    EXPECT_EQ(Row(1000, LinearScale(1000, 600)), 0);
}

// A positive Step is channels per column (1024 on 512 gives 2, 8192 gives 16) with Ppc 0; a
// negative Step is columns per channel, equal to Ppc (128 channels give 4, one channel 512, 300
// channels 1). 1001 channels give Step 1 and Ppc 0; a reversed range is not valid.
TEST(ColumnMapping, StepsAndColumnsPerChannel) {
    struct Case {
        int start, end, width;
        bool valid;
        int step, ppc;
    };
    const Case cases[] = {
        {0, 1023, 512, true, 2, 0},    {0, 8191, 512, true, 16, 0}, {0, 127, 512, true, -4, 4},
        {100, 100, 512, true, -512, 512}, {0, 299, 512, true, -1, 1},  {0, 1000, 512, true, 1, 0},
        {200, 100, 512, false, 0, 0},  {0, -1, 512, false, 0, 0},
    };
    for (const Case& c : cases) {
        const ColumnMapping m = MapColumns(c.start, c.end, c.width);
        EXPECT_EQ(m.Valid, c.valid) << c.start << ".." << c.end;
        if (!c.valid) continue;
        EXPECT_EQ(m.Step, c.step) << c.start << ".." << c.end;
        EXPECT_EQ(m.Ppc, c.ppc) << c.start << ".." << c.end;
    }
}

struct Columns : ::testing::Test {
    std::vector<std::int32_t> counts = std::vector<std::int32_t>(1024, 0);
    std::unique_ptr<PlotArrays> plot = std::make_unique<PlotArrays>();
};

// Column 0 joins channel 0 (500, row 150) and channel 1 (100, row 270); column 3 joins 500 and
// 900, rows 150 and 30.
TEST_F(Columns, CompressedColumnsCarryTheExtremesOfTheirChannels) {
    for (int ch = 0; ch < 1024; ++ch) counts[ch] = (ch % 2 == 0) ? 500 : 100;
    counts[7] = 900;
    const CountScale s = LinearScale(1000);
    FillColumns(counts, 0, 512, MapColumns(0, 1023, 512), s, false, *plot);
    EXPECT_EQ(plot->ColumnTop[0], 150);
    EXPECT_EQ(plot->ColumnBottom[0], 270);
    EXPECT_EQ(plot->ColumnTop[3], 30);  // channels 6 and 7
    EXPECT_EQ(plot->ColumnBottom[3], 150);
    EXPECT_EQ(plot->ColumnTop[511], 150);
}

// Both counts exceed 16,000,000, so the bottom shows 16 of 50 million x 300 = 96 pixels, row 204,
// while the top shows 30 million, 180 pixels, row 120.
TEST_F(Columns, ColumnMinimumStartsAt16Million) {
    counts[0] = 20000000;
    counts[1] = 30000000;
    const CountScale s = LinearScale(50000000);
    FillColumns(counts, 0, 512, MapColumns(0, 1023, 512), s, false, *plot);
    EXPECT_EQ(plot->ColumnTop[0], 120);
    EXPECT_EQ(plot->ColumnBottom[0], 204);  // from 16 000 000, not from 20 000 000
}

// Channel 1023 fills columns 115..119; column 120 is channel 1024, past the memory, drawn as zero
// on row 299.
TEST_F(Columns, ExpandedColumnsRepeatEachChannelAndPastTheMemoryShowZero) {
    for (int ch = 0; ch < 1024; ++ch) counts[ch] = 1000;
    const CountScale s = LinearScale(1000);
    // 100 channels from 1000 on 512 columns: 5 columns each; channels 1024.. lie past the memory.
    FillColumns(counts, 1000, 512, MapColumns(1000, 1099, 512), s, false, *plot);
    EXPECT_EQ(plot->ColumnTop[0], 0);
    EXPECT_EQ(plot->ColumnTop[119], 0);    // channel 1023
    EXPECT_EQ(plot->ColumnTop[120], 299);  // channel 1024
    EXPECT_EQ(plot->ColumnTop[511], 299);
    // A negative start reads nothing below channel 0 either.
    FillColumns(counts, -10, 512, MapColumns(-10, 117, 512), s, false, *plot);
    EXPECT_EQ(plot->ColumnTop[0], 299);
    EXPECT_EQ(plot->ColumnTop[40], 0);
}

// In dot mode every channel gets its own row: on the log scale 100 is row 200 and 10 row 249; on a
// linear full scale of 100, 100 is row 0 and 10 is 30 pixels, row 270.
TEST_F(Columns, DotRowsCoverAll8192Channels) {
    counts.assign(8192, 0);
    counts[8191] = 100;
    counts[0] = 10;
    FillColumns(counts, 0, 512, MapColumns(0, 8191, 512), LogScale(), true, *plot);
    EXPECT_EQ(plot->ChannelYLog[8191], 200);
    EXPECT_EQ(plot->ChannelYLog[0], 249);
    FillColumns(counts, 0, 512, MapColumns(0, 8191, 512), LinearScale(100), true, *plot);
    EXPECT_EQ(plot->ChannelYLin[8191], 0);
    EXPECT_EQ(plot->ChannelYLin[0], 270);
}

// Each expected row is worked from HeightOf directly, clamped to -1..height-1, for heights 300,
// 600 and 300 in turn. Counts spread up to 19999 by multiplying the channel by 7919 modulo 20000.
TEST_F(Columns, LogRowsFollowThePlotHeightAcrossTheTableOfSmallCounts) {
    // Counts below and above the table's 8192, in both layouts, one after the other: a table
    // kept from the other height would put every small count on the wrong row.
    counts.assign(8192, 0);
    for (int ch = 0; ch < 8192; ++ch) counts[ch] = (ch * 7919) % 20000;
    for (const int height : {300, 600, 300}) {
        const CountScale s = LogScale(height);
        FillColumns(counts, 0, 1024, MapColumns(0, 8191, 1024), s, true, *plot);
        for (int ch = 0; ch < 8192; ch += 37) {
            const std::int64_t expected = std::clamp<std::int64_t>(height - HeightOf(counts[ch], s), -1, height - 1);
            ASSERT_EQ(plot->ChannelYLog[ch], expected) << "height " << height << ", count " << counts[ch];
        }
    }
}

}  // namespace
}  // namespace ztmca
