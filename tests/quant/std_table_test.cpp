// The table's byte image, the top-hat filter, and loading and saving tables with their spectra.
#include <gtest/gtest.h>

#include <numeric>

#include "quant/top_hat.h"
#include "quant_fixture.h"

namespace ztmca {
namespace {

using testing::QuantTest;
using testing::ReadBytes;
using testing::WriteSpectrum;

std::array<std::uint8_t, kStdTableBytes> PatternBytes() {
    std::array<std::uint8_t, kStdTableBytes> bytes;
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return bytes;
}

TEST(StdEntryCodec, FieldsSitAtTheirOffsetsAndEveryByteComesBack) {
    const auto bytes = PatternBytes();
    StdReferenceTable table{};
    DecodeStdTable(bytes, table);
    std::array<std::uint8_t, kStdTableBytes> again{};
    EncodeStdTable(table, again);
    EXPECT_EQ(again, bytes);

    StdEntry e;
    e.Active = 1;
    e.WindowStart = 0x01020304;
    e.WindowEnd = -2;
    e.ConvFactor = 0.5f;
    e.KRatioPct = 100.0f;
    e.ChemWtPct = 50.0f;
    e.KRatioErrPct = 2.5f;
    SetFieldText(e.ElementName, "Cu");
    SetFieldText(e.SpecFileName, "cu.dat");
    std::array<std::uint8_t, kStdEntryBytes> out{};
    EncodeStdEntry(e, out);
    EXPECT_EQ(out[0], 'c');
    EXPECT_EQ(out[32], 'C');
    EXPECT_EQ(ReadI32(out, 40), 1);
    EXPECT_EQ(ReadI32(out, 44), 0x01020304);
    EXPECT_EQ(out[44], 0x04);
    EXPECT_EQ(ReadI32(out, 48), -2);
    EXPECT_EQ(ReadF32(out, 76), 0.5f);
    EXPECT_EQ(ReadF32(out, 80), 100.0f);
    EXPECT_EQ(ReadF32(out, 84), 50.0f);
    EXPECT_EQ(ReadF32(out, 112), 2.5f);
}

TEST(StdEntryCodec, AShortFileFillsAsFarAsItReaches) {
    StdReferenceTable table{};
    for (StdEntry& e : table) e.WindowEnd = 777;
    const auto bytes = PatternBytes();
    // One whole slot and the first 46 bytes of the second: its WindowStart is only half read.
    DecodeStdTable(std::span<const std::uint8_t>(bytes).first(128 + 46), table);
    EXPECT_EQ(table[0].WindowEnd, ReadI32(bytes, 48));
    EXPECT_EQ(table[1].Active, ReadI32(bytes, 128 + 40));
    EXPECT_EQ(table[1].WindowStart & 0xFFFF, ReadI32(bytes, 128 + 44) & 0xFFFF);
    EXPECT_EQ(table[1].WindowEnd, 777);
    EXPECT_EQ(table[2].WindowEnd, 777);
}

TEST(TopHat, ASingleCountGivesTheKernelAndItsVariance) {
    FitCounts counts{};
    counts[100] = 1;
    FitRow y{}, v{};
    TopHatFilter(counts, 4096, y);
    TopHatVariance(counts, 4096, v);
    for (int ch = 0; ch < 200; ++ch) {
        const double expectY = (ch >= 94 && ch <= 109) ? 1.0 : ((ch >= 86 && ch <= 117) ? -1.0 : 0.0);
        const double expectV = (ch >= 85 && ch <= 116) ? 1.0 : 0.0;
        EXPECT_EQ(y[ch], expectY) << ch;
        EXPECT_EQ(v[ch], expectV) << ch;
    }
}

TEST(TopHat, FilteringStopsAtTheFirstChannelPastTheArrays) {
    FitCounts counts;
    counts.fill(5);
    struct Case {
        int N;
        int Filtered, Variance;
    };
    for (const Case c : {Case{4096, 4082, 4081}, Case{8192, 4082, 4081}, Case{1000, 1000, 1000}, Case{0, 0, 0}}) {
        FitRow y, v;
        y.fill(-7.0);
        v.fill(-7.0);
        EXPECT_EQ(TopHatFilter(counts, c.N, y), c.Filtered) << c.N;
        EXPECT_EQ(TopHatVariance(counts, c.N, v), c.Variance) << c.N;
        if (c.Filtered < kFitChannels) {
            EXPECT_EQ(y[static_cast<std::size_t>(c.Filtered)], -7.0);
        }
        if (c.N == 4096) {
            EXPECT_EQ(y[2000], 0.0);    // a flat spectrum filters to nothing
            EXPECT_EQ(v[2000], 160.0);  // 32 channels of 5
            EXPECT_EQ(y[4081], 0.0);
        }
    }
}

TEST_F(QuantTest, ActiveSlotsTwoAndFiveAreCompactedAndTheirSpectraFiltered) {
    WriteSpectrum(dir / "a.dat", std::vector<std::int32_t>(8192, 3));
    std::vector<std::int32_t> b(1000, 0);
    b[300] = 1;
    WriteSpectrum(dir / "b.dat", b);
    MakeStandard(2, "Cu", "a.dat", 0, 10);
    MakeStandard(5, "Zn", "b.dat", 0, 10);
    MakeStandard(7, "Fe", "missing.dat", 0, 10);
    Slot(7).Active = 2;  // only 1 takes part
    host.paths = {""};  // cancelled: the table in memory is used
    EXPECT_EQ(quant.Dm().LoadStdTable(host), 2);
    const StdDataModule& dm = quant.Dm();
    EXPECT_EQ(dm.StdCount, 2);
    EXPECT_EQ(dm.ActiveSlots[0], 2);
    EXPECT_EQ(dm.ActiveSlots[1], 5);
    EXPECT_EQ(FieldText(dm.ActiveStds[1].ElementName), "Zn");
    EXPECT_EQ(dm.RefChCount, 512);  // 1000 channels: one whole block
    EXPECT_EQ(dm.Reference(0)[100], 0.0);
    EXPECT_EQ(dm.Reference(0)[4081], 0.0);
    EXPECT_EQ(dm.Reference(1)[300], 1.0);
    EXPECT_EQ(dm.Reference(1)[290], -1.0);
    EXPECT_TRUE(host.errors.empty());
    EXPECT_EQ(host.fileDialogs.at(0).Filter, "Std Reference(*.ref)|*.ref|MCA Data(*.dat)|*.dat");
}

TEST_F(QuantTest, RefChCountCountsWholeBlocksUpTo4096) {
    struct Case {
        int Channels;
        int RefChCount;
    };
    for (const Case c : {Case{8192, 4096}, Case{1000, 512}, Case{511, 0}, Case{2048, 2048}}) {
        WriteSpectrum(dir / "s.dat", std::vector<std::int32_t>(static_cast<std::size_t>(c.Channels), 1));
        MakeStandard(0, "Cu", "s.dat", 0, 10);
        host.paths = {""};
        EXPECT_EQ(quant.Dm().LoadStdTable(host), 1);
        EXPECT_EQ(quant.Dm().RefChCount, c.RefChCount) << c.Channels;
    }
}

TEST_F(QuantTest, ASavedTableReadsBackByteIdenticalAndItsTitleAndDirectoryFollow) {
    const auto pattern = PatternBytes();
    std::filesystem::create_directory(dir / "Kupfer – Zink");
    const std::string table = Path("Kupfer – Zink/CuZn.ref");
    {
        std::ofstream out(table, std::ios::binary);
        out.write(reinterpret_cast<const char*>(pattern.data()), pattern.size());
    }
    for (StdEntry& e : quant.Dm().Table) e.Active = 0;
    host.paths = {table};
    quant.Dm().LoadStdTable(host);
    EXPECT_EQ(quant.Dm().StdTableTitle, "  [  CuZn.ref  ]");
    EXPECT_EQ(quant.Dm().TableDirectory, (dir / "Kupfer – Zink").string() + "/");
    host.paths = {Path("again.ref")};
    EXPECT_TRUE(quant.Dm().SaveStdTable(host));
    const auto saved = ReadBytes(dir / "again.ref");
    EXPECT_EQ(std::vector<std::uint8_t>(pattern.begin(), pattern.end()), saved);
    EXPECT_EQ(host.fileDialogs.back().DefaultExt, "ref");
    EXPECT_EQ(host.fileDialogs.back().InitialDir, (dir / "Kupfer – Zink").string() + "/");
}

TEST_F(QuantTest, StandardsResolveAgainstTheTableDirectoryWhicheverSeparatorItEndsWith) {
    WriteSpectrum(dir / "cu.dat", std::vector<std::int32_t>(1024, 1));
    MakeStandard(0, "Cu", "cu.dat", 0, 10);
    std::array<std::uint8_t, kStdTableBytes> bytes{};
    EncodeStdTable(quant.Dm().Table, bytes);
    std::ofstream(dir / "t.ref", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // A name typed the Windows way: the last '\' ends the directory as '/' does.
    std::filesystem::create_directory(dir / "sub");
    std::ofstream(dir / "sub" / "x\\t.ref", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    host.paths = {Path("sub/x\\t.ref")};
    EXPECT_EQ(quant.Dm().LoadStdTable(host), 0);  // cu.dat is not in sub/x
    EXPECT_EQ(quant.Dm().StdTableTitle, "  [  t.ref  ]");
    EXPECT_EQ(quant.Dm().TableDirectory, Path("sub/x\\"));

    host.paths = {Path("t.ref")};
    EXPECT_EQ(quant.Dm().LoadStdTable(host), 1);
    // A cancelled dialog keeps the directory of the last table chosen.
    host.paths = {""};
    EXPECT_EQ(quant.Dm().LoadStdTable(host), 1);
    EXPECT_EQ(quant.Dm().StdTableTitle, "  [  t.ref  ]");
}

TEST_F(QuantTest, PathsLongerThan255CharactersWorkWholeAndTheTitleIsCut) {
    std::filesystem::path deep = dir;
    for (int i = 0; i < 6; ++i) deep /= std::string(50, static_cast<char>('a' + i));
    std::filesystem::create_directories(deep);
    WriteSpectrum(deep / "cu.dat", std::vector<std::int32_t>(1024, 1));
    MakeStandard(0, "Cu", "cu.dat", 0, 10);
    host.paths = {(deep / "t.ref").string()};
    ASSERT_TRUE(quant.Dm().SaveStdTable(host));
    const std::string longName = std::string(300, 'n') + "ö.ref";
    host.paths = {(deep / "t.ref").string()};
    ASSERT_GT(host.paths.front().size(), 255u);
    EXPECT_EQ(quant.Dm().LoadStdTable(host), 1);
    EXPECT_EQ(TableTitle(longName).size(), 255u);
    EXPECT_EQ(TableTitle(std::string(249, 'n') + "ö").size(), 254u);  // the 'ö' is not split
}

TEST_F(QuantTest, AMissingFileReturnsZeroAndIsNamed) {
    MakeStandard(0, "Cu", "cu.dat", 0, 10);
    MakeStandard(3, "Zn", "zn.dat", 0, 10);
    WriteSpectrum(dir / "cu.dat", std::vector<std::int32_t>(1024, 1));
    std::array<std::uint8_t, kStdTableBytes> bytes{};
    EncodeStdTable(quant.Dm().Table, bytes);
    std::ofstream(dir / "t.ref", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

    host.paths = {Path("t.ref")};
    EXPECT_EQ(quant.Dm().LoadStdTable(host), 0);
    EXPECT_EQ(quant.Dm().StdCount, 2);
    EXPECT_FALSE(quant.Dm().ReferencesComplete());
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_NE(host.errors[0].find("Std No. 4 (Zn)"), std::string::npos) << host.errors[0];
    EXPECT_NE(host.errors[0].find(Path("zn.dat")), std::string::npos) << host.errors[0];

    host.paths = {Path("none.ref")};
    EXPECT_EQ(quant.Dm().LoadStdTable(host), 0);
    EXPECT_NE(host.errors.at(1).find(Path("none.ref")), std::string::npos);
}

TEST_F(QuantTest, AFailedSaveIsReportedWithItsPath) {
    std::filesystem::create_directory(dir / "taken.ref");
    for (const std::string& target : {Path("taken.ref"), Path("no/such/dir/t.ref")}) {
        host.paths = {target};
        EXPECT_FALSE(quant.Dm().SaveStdTable(host));
        EXPECT_EQ(host.errors.back(), "File Write Error ! " + target);
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.ref"));
    host.paths = {""};
    EXPECT_FALSE(quant.Dm().SaveStdTable(host));
    EXPECT_EQ(host.errors.size(), 2u);
}

}  // namespace
}  // namespace ztmca
