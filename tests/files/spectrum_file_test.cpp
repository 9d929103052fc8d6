/*
 * Tests the main form's spectrum-file save and load through the FilesTest fixture. Each test
 * prepares the form's memory, ROI table, acquisition state or calibration and calls Save or Load
 * with a path. It then checks either the bytes on disk or the form's memory, text boxes and
 * status. On disk the header is decoded by DecodeHeader and the channels are read as 32-bit values
 * after kHeaderBytes. A refused load must leave the shown spectrum, its name, header and size as
 * they were, and must put the read-error text into Edit1. The looping tests rebuild the form or
 * reset the marker values in every case, so no case sees what the previous one left behind.
 */
#include <cmath>
#include <cstring>
#include <sys/stat.h>

#include "files/spectrum_file.h"
#include "files_fixture.h"

namespace ztmca::testing {
namespace {

// Adds nothing to FilesTest, so gtest builds a fresh fixture, with its own form and temporary
// directory, for every TEST_F below.
class SpectrumFileTest : public FilesTest {};

TEST_F(SpectrumFileTest, SaveWritesTheHeaderUpdatesAndTheChannels) {
    SpectrumMemory& m = Memory();
    m.MemorySize = 1024;
    m.MainCounts[0] = -5;
    // Four distinct bytes, so a byte-order slip in the last channel would show up in the check on
    // the file.
    m.MainCounts[1023] = 0x01020304;
    m.CurrentHeader.Year = 2020;
    m.CurrentHeader.CalibrationOffset = 7.5f;
    // The header field is 16 bits wide, so 0x12345 is written as 0x2345.
    form->Rois().Entries[3].RoiLch = 0x12345;  // only the low 16 bits fit
    form->Rois().Entries[3].RoiHch = 300;
    // Lime, 0x00FF00, is stored in the int16 colour field as 0xFF00, which reads back as -256.
    form->Rois().Entries[3].Color = 0x00FF00;
    // The last five values are all different, so the checks below show which state field lands in
    // which header field: mode 5, real 111, live 222, preset time 333, preset counts 444.
    form->State().Acq = {0, 0, 0, 5, 111, 222, 333, 444, 0};
    form->SetText("Edit14", "sample A");

    Save(PathOf("a.dat"));

    const auto bytes = ReadAll(dir / "a.dat");
    // 5120 bytes is the 1024-byte header plus 1024 channels of 4 bytes each.
    ASSERT_EQ(bytes.size(), 5120u);
    const SpectrumHeader h = DecodeHeader(std::span<const std::uint8_t, kHeaderBytes>(bytes.data(), kHeaderBytes));
    EXPECT_EQ(FieldText(h.Maker), "Velmora Co., Ltd.");
    EXPECT_EQ(h.MemorySize, 1024);
    // With no valid calibration the save writes the marker 1.0 and gain 0, and it leaves the
    // offset as it was.
    EXPECT_EQ(h.CalibrationMarker, 1.0f);
    EXPECT_EQ(h.CalibrationGain, 0.0f);
    EXPECT_EQ(h.CalibrationOffset, 7.5f);  // kept without a calibration
    EXPECT_EQ(h.Year, 2020);                // the date is never touched by a save
    EXPECT_EQ(h.RoiLch[3], 0x2345);
    EXPECT_EQ(h.RoiHch[3], 300);
    EXPECT_EQ(h.RoiColor[3], -256);  // 0xFF00 as int16
    EXPECT_EQ(h.AcquisitionMode, 5);
    EXPECT_EQ(h.RealTime, 111);
    EXPECT_EQ(h.LiveTime, 222);
    EXPECT_EQ(h.PresetTime, 333);
    EXPECT_EQ(h.PresetCounts, 444);
    EXPECT_EQ(HeaderComment(h), "sample A");
    EXPECT_EQ(ReadI32(bytes, kHeaderBytes), -5);
    EXPECT_EQ(ReadI32(bytes, kHeaderBytes + 4 * 1023), 0x01020304);
    // A save also renames the current spectrum to the file's last path part and copies the comment
    // into CurrentHeader.
    EXPECT_EQ(m.CurrentName, "a.dat");
    EXPECT_EQ(HeaderComment(m.CurrentHeader), "sample A");
    // The save must not have reported a write failure.
    EXPECT_NE(Text("Edit1"), "File Write Error !");
}

// The comment field starts at byte 774. It holds 249 characters and a terminating zero at byte
// 1023, which is the last byte before channel 0 at byte 1024.
TEST_F(SpectrumFileTest, CommentLongerThanTheFieldIsCutTo249Characters) {
    form->SetText("Edit14", std::string(300, 'c'));
    Save(PathOf("long.dat"));
    const auto bytes = ReadAll(dir / "long.dat");
    // Reading this as a C string depends on the zero checked on the next line.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[774])), std::string(249, 'c'));
    EXPECT_EQ(bytes[774 + 249], 0);
    EXPECT_EQ(bytes[kHeaderBytes], 0);  // the cut never runs into the channel data (channel 0 holds 0)
}

// MakeSpectrumFile writes a header declaring `declared` channels, then `channels` counts of 1000 +
// i, then `extra` trailing bytes. The cases show three rules. Trailing bytes short of a
// 512-channel block are ignored. A whole extra block is refused. A file of 10000 channels
// declaring 8192 has its 8192 channels read.
TEST_F(SpectrumFileTest, LoadAcceptsOnlyWholeBlocksMatchingTheDeclaredSize) {
    struct Case {
        const char* what;
        int declared, channels, extra;
        bool accepted;
        int channelsRead;
    };
    const Case cases[] = {
        {"exact", 1024, 1024, 0, true, 1024},
        {"100 bytes too many are ignored", 1024, 1024, 100, true, 1024},
        {"only 8192 of 10000 are read", 8192, 10000, 0, true, 8192},
        {"any multiple of 512", 1536, 1536, 0, true, 1536},
        {"a block too many", 1024, 1536, 0, false, 1536},
        {"one channel short", 1024, 1023, 0, false, 512},
        {"header alone", 1024, 0, 0, false, 0},
        {"empty spectrum", 0, 0, 0, false, 0},
        {"negative size", -512, 512, 0, false, 512},
        {"not a multiple of 512", 1000, 1000, 0, false, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.remembered.clear();  // each case a first start, not the session the last one left
        // A new form per case means the memory and read-outs start from scratch, not from the
        // previous case's load.
        form = std::make_unique<MainForm>(host, transport);
        SpectrumMemory& m = Memory();
        // These values differ from the form's start state, so a refused load can be seen to leave
        // them alone.
        m.MemorySize = 2048;
        m.LiveHeader.Year = 1999;
        m.CurrentHeader.Year = 2001;
        // A copy of every channel, so that after a refusal the whole spectrum can be compared.
        const std::vector<std::int32_t> before(m.MainCounts.begin(), m.MainCounts.end());
        SpectrumHeader h;
        h.Year = 2024;
        WriteAll(dir / "in.dat", MakeSpectrumFile(h, c.declared, c.channels, c.extra));

        Load(PathOf("in.dat"));

        if (c.accepted) {
            EXPECT_EQ(Text("Edit9"), std::to_string(c.channelsRead));
            EXPECT_EQ(m.MemorySize, c.channelsRead);
            EXPECT_EQ(m.CurrentHeader.Year, 2024);
            // The channels were written as 1000 + i. For example, channel 1535 of the 1536 case
            // holds 2535.
            EXPECT_EQ(m.MainCounts[0], 1000);
            EXPECT_EQ(m.MainCounts[c.channelsRead - 1], 1000 + c.channelsRead - 1);
                    // Channels past the newly read size are not cleared; they keep what they held
                    // before.
                    if (c.channelsRead < 8192) {
                EXPECT_EQ(m.MainCounts[c.channelsRead], before[c.channelsRead]);
            }
        } else {
            // A rejected file leaves the displayed spectrum whole, with its name, header and size.
            EXPECT_EQ(m.MemorySize, 2048);
            EXPECT_EQ(std::vector<std::int32_t>(m.MainCounts.begin(), m.MainCounts.end()), before);
            EXPECT_EQ(m.CurrentHeader.Year, 2001);
            // Setting MemorySize directly does not refresh Edit9, so the start-up "1024" proves a
            // refused load did not rewrite it either.
            EXPECT_EQ(Text("Edit9"), "1024");
            EXPECT_EQ(Text("Edit1"), "File Read Error !");
        }
        // A refused load leaves CurrentName as it was, which is empty in a freshly built form.
        EXPECT_EQ(m.CurrentName, c.accepted ? "in.dat" : "");
        }
}

// The three inputs are an empty file, a file shorter than the header, and a full-length file whose
// 0xFF bytes make the declared size -1.
TEST_F(SpectrumFileTest, ShortOrForeignFilesAreRejectedWithoutTouchingTheSpectrum) {
    const std::vector<std::vector<std::uint8_t>> files = {
        {},
        std::vector<std::uint8_t>(500, 0x04),
        std::vector<std::uint8_t>(kHeaderBytes + 2048 * 3, 0xFF),  // size field -1
    };
    for (const auto& bytes : files) {
        WriteAll(dir / "odd.dat", bytes);
        SpectrumMemory& m = Memory();
        const std::int32_t ch5 = m.MainCounts[5];
        Load(PathOf("odd.dat"));
        EXPECT_EQ(m.MainCounts[5], ch5);
        // 1024 is the fixture's start-up size.
        EXPECT_EQ(m.MemorySize, 1024);
        // At start-up the current header equals the live one, and a refused load copies nothing
        // into it.
        EXPECT_EQ(HeaderBytes(m.CurrentHeader), HeaderBytes(m.LiveHeader));
        EXPECT_EQ(Text("Edit1"), "File Read Error !");
    }
}

TEST_F(SpectrumFileTest, RejectedFileAfterAGoodOneKeepsTheGoodOnesNameHeaderAndSize) {
    SpectrumHeader good;
    good.Year = 2026;
    WriteAll(dir / "good.dat", MakeSpectrumFile(good, 2048, 2048));
    WriteAll(dir / "notes.dat", std::vector<std::uint8_t>(700, 'x'));
    Load(PathOf("good.dat"));
    for (const char* rejected : {"notes.dat", "missing.dat"}) {
        SCOPED_TRACE(rejected);
        // Clearing Edit1 first means the error text must come from this refused load, not from an
        // earlier one.
        form->SetText("Edit1", "");
        Load(PathOf(rejected));
        EXPECT_EQ(Memory().CurrentName, "good.dat");
        EXPECT_EQ(Memory().CurrentHeader.Year, 2026);
        // The last channel of the 2048-channel good file, written as 1000 + 2047.
        EXPECT_EQ(Memory().MainCounts[2047], 1000 + 2047);
        EXPECT_EQ(Text("Edit9"), "2048");
        EXPECT_EQ(Text("Edit1"), "File Read Error !");
    }
}

// A load copies the header into the acquisition state, the ROI table, the text boxes and the
// display range.
TEST_F(SpectrumFileTest, LoadRestoresTheStateAndTheReadOuts) {
    SpectrumHeader h;
    h.Year = 2026;
    h.Month = 3;
    h.Day = 7;
    h.Hour = 9;
    h.Minute = 5;
    h.Second = 0;
    h.LiveTime = 1234;
    h.RealTime = 1300;
    h.PresetTime = 5000;
    // A negative ROI bound is passed through unchanged.
    h.RoiLch[0] = -2;
    h.RoiHch[15] = 2047;
    h.RoiColor[1] = static_cast<std::int16_t>(0xFF00);
    SetHeaderComment(h, "Fe-55 check");
    h.AcquisitionMode = 0;
    WriteAll(dir / "s.dat", MakeSpectrumFile(h, 2048, 2048));

    Load(PathOf("s.dat"));

    const AcquisitionState& a = form->State().Acq;
    EXPECT_EQ(a.LiveTime, 1234);
    EXPECT_EQ(a.RealTime, 1300);
    EXPECT_EQ(a.PresetTimeShown, 5000);
    EXPECT_EQ(form->Rois().Entries[0].RoiLch, -2);
    EXPECT_EQ(form->Rois().Entries[15].RoiHch, 2047);
    EXPECT_EQ(form->Rois().Entries[1].Color, 0x00FF00);  // the 16-bit image of lime comes back as lime
    EXPECT_EQ(Memory().MemorySize, 2048);
    EXPECT_EQ(Text("Edit9"), "2048");
    EXPECT_EQ(Text("Edit14"), "Fe-55 check");
    // The date is written year first, then month, day, hour, minute and second, each padded with
    // spaces to width 2, and ends with a newline.
    EXPECT_EQ(Text("Edit10"), "2026/ 3/ 7,  9: 5: 0\n");
    // The display spans channels 0 to size - 1, and the cursor lands on size / 2: 2048 / 2 = 1024.
    EXPECT_EQ(form->Display().DispStartCh, 0);
    EXPECT_EQ(form->Display().DispEndCh, 2047);
    EXPECT_EQ(form->Display().CursorCh, 1024);
    EXPECT_EQ(Text("Label1"), "0ch");
    EXPECT_EQ(Text("Label2"), "2047ch");
    EXPECT_EQ(Text("Label3"), "1024");
    // Load goes through the host's open dialog, and the host records the settings it was shown.
    EXPECT_EQ(host.fileDialogs.back().Title, "DataFileOpen");
    EXPECT_EQ(host.fileDialogs.back().Filter, "spectrum(*.dat)|*.dat|allfiles(*.*)|*.*");
    EXPECT_EQ(host.fileDialogs.back().DefaultExt, "dat");
}

// Mode 0 shows PHA with the preset time. Modes 2 and 4 show MCS EXT with the preset counts. Mode 5
// shows ROIMCS 0.1u, and mode 6 shows ROIMCS EXT. Modes 1, 7 and -3 leave the read-outs and the
// acquisition mode untouched.
TEST_F(SpectrumFileTest, ModeReadOutsFollowTheTableAndOtherModesLeaveThem) {
    struct Case {
        int mode;
        const char *edit8, *edit11, *edit12;
        int acquisitionMode;
    };
    const Case cases[] = {
        {0, "PHA", "0.1sec", "700", 0},     {2, "MCS", " EXT", "800", 2},       {4, "MCS", " EXT", "800", 4},
        {5, "ROIMCS", " 0.1u", "800", 5},   {6, "ROIMCS", " EXT", "800", 6},    {1, "keep8", "keep11", "keep12", 9},
        {7, "keep8", "keep11", "keep12", 9}, {-3, "keep8", "keep11", "keep12", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each case resets these markers, so a kept value proves the load did not write that
        // field.
        form->SetText("Edit8", "keep8");
        form->SetText("Edit11", "keep11");
        form->SetText("Edit12", "keep12");
        form->State().Acq.AcquisitionMode = 9;
        SpectrumHeader h;
        h.AcquisitionMode = static_cast<std::int16_t>(c.mode);
        h.PresetTime = 700;
        h.PresetCounts = 800;
        // 512 channels is one whole block, the smallest accepted size.
        WriteAll(dir / "m.dat", MakeSpectrumFile(h, 512, 512));
        Load(PathOf("m.dat"));
        EXPECT_EQ(Text("Edit8"), c.edit8);
        EXPECT_EQ(Text("Edit11"), c.edit11);
        EXPECT_EQ(Text("Edit12"), c.edit12);
        EXPECT_EQ(form->State().Acq.AcquisitionMode, c.acquisitionMode);
    }
}

TEST_F(SpectrumFileTest, CalibrationRoundTripsBitExactAndAbsentCalibrationLeavesTheCurrentOne) {
    form->Calibration().Valid = 1;
    form->Calibration().Gain = std::bit_cast<float>(0x3C23D70Bu);
    form->Calibration().Offset = std::bit_cast<float>(0xBF8CCCCDu);
    Save(PathOf("cal.dat"));
    // The calibration is reset to its default, so the values checked next can only have come from
    // the file.
    form->Calibration() = EnergyCalibration{};
    Load(PathOf("cal.dat"));
    EXPECT_EQ(form->Calibration().Valid, 1);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(form->Calibration().Gain), 0x3C23D70Bu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(form->Calibration().Offset), 0xBF8CCCCDu);

    // A file saved without a calibration must not replace the calibration that is current when it
    // is loaded.
    form->Calibration().Valid = 0;
    Save(PathOf("plain.dat"));
    form->Calibration() = {1, {'k', 'e', 'V'}, 2.0f, 3.0f};
    Load(PathOf("plain.dat"));
    EXPECT_EQ(form->Calibration().Valid, 1);
    EXPECT_EQ(form->Calibration().Gain, 2.0f);
    EXPECT_EQ(form->Calibration().Offset, 3.0f);
}

// With MCA1Spec unchecked and Mem1Spec checked, the load fills the work memory.
TEST_F(SpectrumFileTest, ACalibrationThatWouldOverflowIsNotTakenFromAFileOrAWorkMemory) {
    (*form)["MCA1Spec"].Checked = false;
    (*form)["Mem1Spec"].Checked = true;
    // A huge gain, a NaN and an infinity: each would give unusable energies when multiplied out
    // over the channels.
    const float bad[][2] = {{1e30f, 0.0f}, {NAN, 0.0f}, {0.01f, INFINITY}};
    for (const auto& values : bad) {
        SpectrumHeader h;
        // Marker 0.0 flags a calibration as present; the first test shows that 1.0 is written when
        // there is none.
        h.CalibrationMarker = 0.0f;
        h.CalibrationGain = values[0];
        h.CalibrationOffset = values[1];
        WriteAll(dir / "bad.dat", MakeSpectrumFile(h, 512, 512));
        form->Calibration() = {1, {'k', 'e', 'V'}, 2.0f, 3.0f};

        Load(PathOf("bad.dat"));
        EXPECT_EQ(Text("Edit9"), "512");  // the spectrum itself is taken
        EXPECT_EQ(form->Calibration().Gain, 2.0f);
        EXPECT_EQ(form->Calibration().Offset, 3.0f);

        // Showing the work memory must not adopt the bad calibration from its header either.
        form->Click("Mem1Spec");  // the work memory holds the same header
        EXPECT_EQ(form->Calibration().Gain, 2.0f);
        EXPECT_EQ(form->Calibration().Offset, 3.0f);
        // A click on the plot moves the cursor and fills the Label8 read-out.
        form->MouseDown("PaintBox1", MouseButton::Left, 200, 100);
        // find_first_of matches any single 'a', 'i' or 'n', so the label may contain none of them;
        // neither "nan" nor "inf" can appear.
        EXPECT_EQ(Text("Label8").find_first_of("ain"), std::string::npos) << Text("Label8");
    }
}

TEST_F(SpectrumFileTest, ReservedBytesAndDateSurviveLoadAndSave) {
    std::vector<std::uint8_t> bytes = MakeSpectrumFile(SpectrumHeader{}, 1024, 1024);
    const std::size_t reserved[] = {31, 53, 56, 63, 76, 86, 94 + 2 * 50, 696, 720, 773};
    // 0x40 + at % 100 gives each offset its own value. For example, offset 31 gets 0x5F.
    for (std::size_t at : reserved) bytes[at] = static_cast<std::uint8_t>(0x40 + at % 100);
    // The date fields at 80 and 92 are also expected back unchanged after the load and save.
    WriteI16(bytes, 80, 2019);
    WriteI16(bytes, 92, 59);
    WriteAll(dir / "orig.dat", bytes);

    Load(PathOf("orig.dat"));
    Save(PathOf("copy.dat"));

    const auto copy = ReadAll(dir / "copy.dat");
    ASSERT_EQ(copy.size(), bytes.size());
    for (std::size_t at : reserved) EXPECT_EQ(copy[at], bytes[at]) << at;
    EXPECT_EQ(ReadI16(copy, 80), 2019);
    EXPECT_EQ(ReadI16(copy, 92), 59);
    // The channel data after the header must come back byte for byte.
    EXPECT_TRUE(std::equal(copy.begin() + kHeaderBytes, copy.end(), bytes.begin() + kHeaderBytes));
}

TEST_F(SpectrumFileTest, LoadingFillsOnlyTheCheckedWorkMemory) {
    SpectrumMemory& m = Memory();
    // Index 2 checks WK2, which is WorkCounts[1] and WorkHeaders[1].
    form->Session().SelectShownMemory(2);  // WK2 checked, without showing it
    const auto wk1 = m.WorkCounts[0];
    const auto wk3 = m.WorkCounts[2];
    SpectrumHeader h;
    SetHeaderComment(h, "into WK2");
    WriteAll(dir / "w.dat", MakeSpectrumFile(h, 512, 512));

    Load(PathOf("w.dat"));

    EXPECT_EQ(m.WorkCounts[1][0], 1000);
    EXPECT_EQ(m.WorkCounts[1][511], 1511);
    // Channel 512 lies beyond the 512 loaded channels and keeps its start-up value 512.
    EXPECT_EQ(m.WorkCounts[1][512], 512);  // beyond the spectrum: the start-up ramp
    EXPECT_EQ(HeaderComment(m.WorkHeaders[1]), "into WK2");
    EXPECT_EQ(m.WorkNames[1], "w.dat");
    // The unchecked work memories keep their counts and stay unnamed.
    EXPECT_EQ(m.WorkCounts[0], wk1);
    EXPECT_EQ(m.WorkCounts[2], wk3);
    EXPECT_TRUE(m.WorkNames[0].empty());
    EXPECT_TRUE(m.WorkNames[2].empty());
}

TEST_F(SpectrumFileTest, CancelledOrUnreadableChoicesChangeNothing) {
    SpectrumMemory& m = Memory();
    // An empty path from the host stands for a cancelled dialog, for both Read1 and Write1.
    host.paths.push_back("");
    form->Click("Read1");
    host.paths.push_back("");
    form->Click("Write1");
    EXPECT_TRUE(m.CurrentName.empty());
    EXPECT_TRUE(Entries().empty());

    form->SetText("Edit9", "unchanged");
    Load(PathOf("missing.dat"));
    // Passing a directory must be refused like the missing file, leaving Edit9 as it was.
    Load(dir.string());  // a directory cannot be read as a file
    EXPECT_EQ(Text("Edit9"), "unchanged");
    EXPECT_TRUE(m.CurrentName.empty());
}

// A pipe would hold the window in open() until something wrote into it; a device or a folder is
// no spectrum either. Each is refused at once, the reason in the status bar.
TEST_F(SpectrumFileTest, OnlyRegularFilesAreReadAndNothingWaitsForAWriter) {
    // mkfifo returns 0 on success.
    ASSERT_EQ(::mkfifo((dir / "pipe.dat").c_str(), 0600), 0);
    // Each expected reason starts with the last part of the path.
    const struct {
        std::string path;
        std::string why;
    } cases[] = {
        {PathOf("pipe.dat"), "pipe.dat: is a pipe (FIFO), not a file"},
        {"/dev/null", "null: is a device, not a file"},
        {dir.string(), dir.filename().string() + ": is a directory"},
        {PathOf("missing.dat"), "missing.dat: cannot be opened (No such file or directory)"},
    };
    for (const auto& c : cases) {
        Load(c.path);
        EXPECT_EQ(Text("Edit1"), "File Read Error !") << c.path;
        EXPECT_EQ(form->Why(), c.why);
        EXPECT_EQ(Memory().MemorySize, 1024);
    }
    // The recovery copies are read by the same reader.
    host.paths.push_back(PathOf("pipe.dat"));
    // Recover1 takes its path from the host as the open dialog does, and is refused for the same
    // reason.
    form->Click("Recover1");
    EXPECT_EQ(form->Why(), "pipe.dat: is a pipe (FIFO), not a file");
}

TEST_F(SpectrumFileTest, NamesTakeThePartAfterEitherSeparatorAndUtf8PathsWork) {
    const std::string utf8 = PathOf("Spektrum \xC3\xA4\xC3\xB6 \xE6\xB8\xAC\xE5\xAE\x9A.dat");
    Save(utf8);
    // Building the path from a u8string makes std::filesystem treat the bytes as UTF-8 whatever
    // the locale.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(std::u8string(utf8.begin(), utf8.end()))));
    EXPECT_EQ(Memory().CurrentName, "Spektrum \xC3\xA4\xC3\xB6 \xE6\xB8\xAC\xE5\xAE\x9A.dat");
    Memory().CurrentName.clear();
    Load(utf8);
    EXPECT_EQ(Text("Edit9"), "1024");

    // On this platform the backslashes are part of one file name inside dir, yet CurrentName still
    // takes only the part after the last backslash.
    Save(PathOf("C:\\data\\run7.dat"));  // a name written the Windows way: only its last part
    EXPECT_EQ(Memory().CurrentName, "run7.dat");
}

}  // namespace
}  // namespace ztmca::testing
