// The table's byte image, the top-hat filter, and loading and saving tables with their spectra.
#include <gtest/gtest.h>

#include <numeric>
#include <sys/stat.h>

#include "quant/top_hat.h"
#include "quant_fixture.h"

namespace ztmca {
namespace {

using testing::QuantTest;
using testing::ReadBytes;
using testing::WriteSpectrum;

// Byte i is i × 37 + 11, wrapped to a byte. Since 37 is odd, neighbouring bytes always differ and
// the pattern repeats only every 256 bytes, so any byte lost or moved changes the result.
std::array<std::uint8_t, kStdTableBytes> PatternBytes() {
    std::array<std::uint8_t, kStdTableBytes> bytes;
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return bytes;
}

// Decoding and then re-encoding must return every byte, unused ones included, so the codec keeps
// the reserved bytes of each 128-byte entry. The second half fixes the offsets: the file name at
// 0, the element at 32, Active 40, the window at 44 and 48, CF 76, K-ratio 80, wt% 84, and error
// 112.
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
    // The integers are little-endian, so the low byte 0x04 comes first.
    EXPECT_EQ(out[44], 0x04);
    EXPECT_EQ(ReadI32(out, 48), -2);
    EXPECT_EQ(ReadF32(out, 76), 0.5f);
    EXPECT_EQ(ReadF32(out, 80), 100.0f);
    EXPECT_EQ(ReadF32(out, 84), 50.0f);
    EXPECT_EQ(ReadF32(out, 112), 2.5f);
}

// Decoding a short input fills fields only as far as the bytes reach. 128 + 46 bytes cover slot 0
// and slot 1 up to two bytes into WindowStart (44..47), so only its low 16 bits can be checked,
// and slot 1's WindowEnd at 48 keeps 777.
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

// A single count at channel 100 gives +1 over 94..109 (16 channels) and -1 over 86..93 and
// 110..117 (8 on each side). The kernel therefore sums to 0, and the variance is 1 over the 32
// channels 85..116.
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

// For N of 4096 or more, the filter fills 4082 channels and the variance 4081, while shorter N
// fills exactly N. The next channel must keep the -7 sentinel, which is only checked when that
// index is inside the row.
TEST(TopHat, FilteringStopsAtTheFirstChannelPastTheArrays) {
    FitCounts counts;
    counts.fill(5);
    struct Case {
        int N;
        int Filtered, Variance;
    };
    // With 5 in every channel, the flat part filters to 16 × 5 − 16 × 5 = 0, and the variance is
    // 32 × 5 = 160.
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

// LoadStdTable compacts the slots whose Active is exactly 1 into ActiveSlots and ActiveStds, in
// slot order. Slot 7 (Active 2) is skipped, so its missing file is never opened and no error is
// raised. b.dat's single count at 300 filters to +1 there and -1 at 290, ten channels below.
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
    // This is the filter the table's open dialog offers.
    EXPECT_EQ(host.fileDialogs.at(0).Filter, "Std Reference(*.ref)|*.ref|MCA Data(*.dat)|*.dat");
}

// RefChCount is the channel count rounded down to whole 512-channel blocks and capped at 4096:
// 8192 gives 4096, 1000 gives 512, and 2048 gives 2048.
TEST_F(QuantTest, RefChCountCountsWholeBlocksUpTo4096) {
    struct Case {
        int Channels;
        int RefChCount;
    };
    for (const Case c : {Case{8192, 4096}, Case{1000, 512}, Case{2048, 2048}}) {
        // s.dat is rewritten for each case, so the same standard reads a different length each
        // time.
        WriteSpectrum(dir / "s.dat", std::vector<std::int32_t>(static_cast<std::size_t>(c.Channels), 1));
        MakeStandard(0, "Cu", "s.dat", 0, 10);
        host.paths = {""};
        EXPECT_EQ(quant.Dm().LoadStdTable(host), 1);
        EXPECT_EQ(quant.Dm().RefChCount, c.RefChCount) << c.Channels;
    }
    // Fewer than one whole block is no reference spectrum: refused, naming the standard.
    WriteSpectrum(dir / "s.dat", std::vector<std::int32_t>(511, 1));
    host.paths = {""};
    EXPECT_EQ(quant.Dm().LoadStdTable(host), 0);
    EXPECT_FALSE(quant.Dm().ReferencesComplete());
    ASSERT_FALSE(host.errors.empty());
    EXPECT_NE(host.errors.back().find("Std No. 1 (Cu)"), std::string::npos) << host.errors.back();
    EXPECT_EQ(quant.Dm().Problem(), "the spectrum of Std No. 1 (Cu) has fewer than 512 channels");
}

// Names end at bytes 31 and 39, and the windows are slot and slot × 100, so every field passes the
// load's checks while every other byte keeps the pattern. Loading and then saving must reproduce
// the file exactly.
TEST_F(QuantTest, ASavedTableReadsBackByteIdenticalAndItsTitleAndDirectoryFollow) {
    // Every reserved byte a pattern; windows and names as a table file must hold them.
    auto pattern = PatternBytes();
    for (std::size_t slot = 0; slot < kStdSlots; ++slot) {
        const std::span<std::uint8_t> record = std::span(pattern).subspan(slot * kStdEntryBytes, kStdEntryBytes);
        record[31] = 0;
        record[39] = 0;
        WriteI32(record, 44, static_cast<std::int32_t>(slot));
        WriteI32(record, 48, static_cast<std::int32_t>(slot * 100));
    }
    // The directory name has spaces and a non-ASCII dash, so paths must pass through unchanged.
    std::filesystem::create_directory(dir / "Kupfer – Zink");
    const std::string table = Path("Kupfer – Zink/CuZn.ref");
    {
        std::ofstream out(table, std::ios::binary);
        out.write(reinterpret_cast<const char*>(pattern.data()), pattern.size());
    }
    for (StdEntry& e : quant.Dm().Table) e.Active = 0;
    host.paths = {table};
    quant.Dm().LoadStdTable(host);
    // The title wraps the bare file name as "  [  name  ]", and TableDirectory keeps its trailing
    // '/'.
    EXPECT_EQ(quant.Dm().StdTableTitle, "  [  CuZn.ref  ]");
    EXPECT_EQ(quant.Dm().TableDirectory, (dir / "Kupfer – Zink").string() + "/");
    host.paths = {Path("again.ref")};
    EXPECT_TRUE(quant.Dm().SaveStdTable(host));
    const auto saved = ReadBytes(dir / "again.ref");
    EXPECT_EQ(std::vector<std::uint8_t>(pattern.begin(), pattern.end()), saved);
    EXPECT_EQ(host.fileDialogs.back().DefaultExt, "ref");
    // The save dialog starts in the directory of the table just loaded.
    EXPECT_EQ(host.fileDialogs.back().InitialDir, (dir / "Kupfer – Zink").string() + "/");
}

// In "sub/x\t.ref" the last '\' splits off the name, so the title becomes "t.ref" and the
// directory "sub/x\". cu.dat is not there, so the load yields 0. Loading dir/t.ref then yields 1,
// and a cancelled dialog reuses that directory and title.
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
    // Six 50-character directories push the full path past 255 characters.
    for (int i = 0; i < 6; ++i) deep /= std::string(50, static_cast<char>('a' + i));
    std::filesystem::create_directories(deep);
    WriteSpectrum(deep / "cu.dat", std::vector<std::int32_t>(1024, 1));
    MakeStandard(0, "Cu", "cu.dat", 0, 10);
    host.paths = {(deep / "t.ref").string()};
    // The save and the load that follows both have to work with the whole long path.
    ASSERT_TRUE(quant.Dm().SaveStdTable(host));
    const std::string longName = std::string(300, 'n') + "ö.ref";
    host.paths = {(deep / "t.ref").string()};
    ASSERT_GT(host.paths.front().size(), 255u);
    EXPECT_EQ(quant.Dm().LoadStdTable(host), 1);
    // TableTitle cuts the title to at most 255 bytes. When the cut would fall inside the two-byte
    // 'ö', it stops one byte earlier, at 254.
    EXPECT_EQ(TableTitle(longName).size(), 255u);
    EXPECT_EQ(TableTitle(std::string(249, 'n') + "ö").size(), 254u);  // the 'ö' is not split
}

// A missing zn.dat makes the load return 0, even though both slots were compacted (StdCount 2).
// The single error names "Std No. 4" (slot 3) and the full spectrum path.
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

    // A table file that does not exist gives 0 and a second error naming that path.
    host.paths = {Path("none.ref")};
    EXPECT_EQ(quant.Dm().LoadStdTable(host), 0);
    EXPECT_NE(host.errors.at(1).find(Path("none.ref")), std::string::npos);
}

// A table whose slot 0 holds an unsaved standard, and a file of `bytes` to load over it.
class TableFileCheck : public QuantTest {
protected:
    // GoodTable holds one valid, inactive Zn entry with window 200..260 in slot 1, and zeros
    // everywhere else.
    static std::array<std::uint8_t, kStdTableBytes> GoodTable() {
        StdReferenceTable table{};
        SetFieldText(table[1].SpecFileName, "zn.dat");
        SetFieldText(table[1].ElementName, "Zn");
        table[1].WindowStart = 200;
        table[1].WindowEnd = 260;
        std::array<std::uint8_t, kStdTableBytes> bytes{};
        EncodeStdTable(table, bytes);
        return bytes;
    }
    void WriteFile(const char* name, std::span<const std::uint8_t> bytes) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(TableFileCheck, AFileThatIsNoWholeTableIsRefusedNamingTheFirstBadFieldAndNothingChanges) {
    struct Case {
        const char* what;
        std::size_t offset;  // where the damage goes; kStdTableBytes: the size is wrong
        std::int32_t value;  // written there, or 0: the name field there is filled with 'A'
        std::size_t size;
        const char* why;
    };
    const Case cases[] = {
        {"a spectrum file", kStdTableBytes, 0, 1024 + 4 * 1024, "t.ref: 5120 bytes, a standards table has 2048"},
        {"a short table", kStdTableBytes, 0, 2000, "t.ref: 2000 bytes, a standards table has 2048"},
        {"a long table", kStdTableBytes, 0, 2049, "t.ref: 2049 bytes, a standards table has 2048"},
        {"a window before 0", 2 * 128 + 44, -100000, kStdTableBytes, "t.ref: Std No. 3 WindowStart -100000 is outside 0..8191"},
        {"a window past 8191", 128 + 48, 2000000000, kStdTableBytes, "t.ref: Std No. 2 WindowEnd 2000000000 is outside 0..8191"},
        {"a reversed window", 128 + 44, 300, kStdTableBytes, "t.ref: Std No. 2 WindowStart 300 is above WindowEnd 260"},
        {"a file name without its end", 5 * 128, 0, kStdTableBytes, "t.ref: Std No. 6 SpecFileName has no end (NUL)"},
        {"an element name without its end", 7 * 128 + 32, 0, kStdTableBytes, "t.ref: Std No. 8 ElementName has no end (NUL)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (std::size_t slot = 0; slot < kStdSlots; ++slot) Slot(static_cast<int>(slot)) = {};
        MakeStandard(0, "Cu", "cu.dat", 100, 140);  // not saved yet
        StdEntry& slot7 = Slot(7);
        // Slot 7's name fills its field with the NUL only in the last byte, the longest name that
        // is still valid, and it must survive a refused load.
        std::fill(slot7.SpecFileName.begin(), slot7.SpecFileName.end(), 'B');  // its NUL at the end only
        slot7.SpecFileName.back() = '\0';
        quant.Dm().StdTableTitle = "  [  before.ref  ]";
        std::array<std::uint8_t, kStdTableBytes> before{};
        EncodeStdTable(quant.Dm().Table, before);

        auto good = GoodTable();
        std::vector<std::uint8_t> bytes(good.begin(), good.end());
        // Files longer than a table are padded with 0x5A bytes, and shorter ones are truncated.
        bytes.resize(c.size, 0x5A);
        // Offsets on an entry boundary damage the 32-byte file name, and others damage the element
        // name.
        const std::size_t field = c.offset % kStdEntryBytes == 0 ? kSpecFileNameBytes : kStdElementNameBytes;
        if (c.offset < kStdTableBytes && c.value != 0) WriteI32(bytes, c.offset, c.value);
        if (c.offset < kStdTableBytes && c.value == 0) std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(c.offset), field, 'A');
        WriteFile("t.ref", bytes);
        host.paths = {Path("t.ref")};
        status.clear();
        EXPECT_EQ(quant.LoadStdClick(), 0);
        EXPECT_EQ(status, "File Read Error !");
        EXPECT_EQ(why, c.why);
        std::array<std::uint8_t, kStdTableBytes> after{};
        EncodeStdTable(quant.Dm().Table, after);
        // Comparing whole byte images catches a change to any field, reserved bytes included.
        EXPECT_EQ(after, before);
        EXPECT_EQ(quant.Dm().StdTableTitle, "  [  before.ref  ]");
        EXPECT_FALSE(quant.StdLoaded());
    }
}

// An Active of 22282740 does not make the file refused, and it is stored as it is. Only an Active
// of exactly 1 takes part, so the count and the return value are 0.
TEST_F(TableFileCheck, AnyActiveValueIsAllowedAndOnlyOneTakesPart) {
    auto bytes = GoodTable();
    WriteI32(bytes, 40, 22282740);
    WriteFile("t.ref", bytes);
    host.paths = {Path("t.ref")};
    EXPECT_EQ(quant.Dm().LoadStdTable(host), 0);
    EXPECT_FALSE(quant.Dm().TableRefused());
    EXPECT_EQ(Slot(0).Active, 22282740);
    EXPECT_EQ(quant.Dm().StdCount, 0);
}

// t.dat is 1024 + 2048 = 3072 bytes, so the table is refused, and the fit reports its status plus
// the same reason, prefixed with "No fit: ".
TEST_F(TableFileCheck, AfterARefusedLoadTheFitSaysWhyItDoesNotFit) {
    WriteFile("t.dat", std::vector<std::uint8_t>(1024 + 4 * 512, 0));
    host.paths = {Path("t.dat")};
    quant.MLSQfitClick();
    EXPECT_EQ(status, "Error ! MLSQ Fit");
    EXPECT_EQ(why, "No fit: t.dat: 3072 bytes, a standards table has 2048");
    EXPECT_TRUE(host.modalForms.empty());
}

// Opening a FIFO for reading blocks until a writer appears, so it must be refused by its file type
// before any open.
TEST_F(TableFileCheck, APipeOfferedAsATableIsRefusedWithoutWaitingForAWriter) {
    const std::filesystem::path fifo = dir / "t.ref";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    host.paths = {fifo.string()};
    EXPECT_EQ(quant.LoadStdClick(), 0);
    EXPECT_EQ(status, "File Read Error !");
    EXPECT_EQ(why, "t.ref: is a pipe (FIFO), not a file");
}

// Saving onto a directory, or into a directory that does not exist, fails with the target path in
// the message, and the existing directory is left in place. A cancelled dialog returns false
// without adding an error.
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
