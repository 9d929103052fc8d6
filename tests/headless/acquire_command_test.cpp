// ztmca-acquire's runs, series, output and endings on the simulated instrument and the fake clock.
#include <gtest/gtest.h>

#include <numeric>
#include <fstream>
#include <regex>

#include "formats/exchange_formats.h"
#include "support/acquire_fixture.h"
#include "support/recording_transport.h"

namespace ztmca {
namespace {

using namespace std::chrono_literals;
using testing::AcquireTest;

// Reads the file's bytes, picks the codec from the file's extension and decodes them. A failed
// read or decode is recorded as a test failure with its error text, but the struct is still
// returned, so later checks in the test still run.
DecodedSpectrum Decode(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    DecodedSpectrum decoded;
    EXPECT_TRUE(ReadExchangeFile(path, bytes, error)) << error;
    EXPECT_TRUE(ExchangeFormatByExtension(ExtensionOf(path))->Decode(bytes, decoded, error)) << error;
    return decoded;
}

// Adds up every channel in a 64-bit accumulator. The result is compared with the simulator's
// RecordedEvents(), so every recorded event must land in exactly one channel.
std::int64_t Sum(const SpectrumSnapshot& s) {
    const auto c = s.Channels();
    return std::accumulate(c.begin(), c.end(), std::int64_t{0});
}

// Splits on newlines; getline drops the final '\n', so output ending in a newline yields no empty
// last line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// No --channels is given, so 1024 is the memory size a plain PHA run saves. RealTime is in tenths
// of a second: the 5 s preset reads 50, and the signal test below reads about 700 for 70 s.
// LiveTime must fall strictly inside 40..50, because dead time takes part of the run.
TEST_F(AcquireTest, OneRunWritesAnN42FileWithTheRunsTimesStartAndEveryCount) {
    ASSERT_EQ(Run({"--simulate", "--preset-time", "5", "--out", In("run.n42")}), kAcquireOk) << err.str();
    const DecodedSpectrum d = Decode(In("run.n42"));
    EXPECT_EQ(d.ChannelsInFile, 1024);
    const SpectrumHeader& h = d.Spectrum.Header;
    EXPECT_EQ(h.RealTime, 50);
    EXPECT_GT(h.LiveTime, 40);
    EXPECT_LT(h.LiveTime, 50);
    // This stamp is the start time; the {date}-{time} name in
    // ANameTakenDuringTheSeriesIsNeverOverwritten expands from the same moment to 20260314-092653.
    EXPECT_EQ((std::array{h.Year, h.Month, h.Day, h.Hour, h.Minute, h.Second}),
              (std::array<std::int16_t, 6>{2026, 3, 14, 9, 26, 53}));
    EXPECT_EQ(Sum(d.Spectrum), static_cast<std::int64_t>(instrument->RecordedEvents()));
    // This floor keeps an empty or truncated spectrum from passing just because it matches a zero
    // event count.
    EXPECT_GT(Sum(d.Spectrum), 50000);
    // Leaves() must list the output alone, so no temporary or recovery file is left behind.
    EXPECT_EQ(Leaves(), std::vector<std::string>{"run.n42"});
}

TEST_F(AcquireTest, ASeriesWritesOneNumberedFilePerRunAndClearsBetweenRuns) {
    ASSERT_EQ(Run({"--simulate", "--runs", "3", "--preset-time", "2", "--out", In("bg-{n}.spe")}), kAcquireOk)
        << err.str();
    // With three runs, {n} takes one digit; the OutputNames tests show the zero padding only
    // widens at 10 or more runs.
    EXPECT_EQ(Leaves(), (std::vector<std::string>{"bg-1.spe", "bg-2.spe", "bg-3.spe"}));
    // The first two files must each stay under 60000 counts. The last file must equal the recorded
    // events. A file that carried over earlier runs' counts would fail these checks, which shows
    // the memory was cleared before each run.
    for (const char* leaf : {"bg-1.spe", "bg-2.spe"}) EXPECT_LT(Sum(Decode(In(leaf)).Spectrum), 60000) << leaf;
    EXPECT_EQ(Sum(Decode(In("bg-3.spe")).Spectrum), static_cast<std::int64_t>(instrument->RecordedEvents()));
}

TEST_F(AcquireTest, KeepAddsTheRunsUpAndTheIntervalSpacesTheirStarts) {
    ASSERT_EQ(Run({"--simulate", "--runs", "2", "--keep", "--interval", "5", "--preset-time", "2", "--json", "--out",
                   In("k-{n}.csv")}),
              kAcquireOk)
        << err.str();
    const std::int64_t first = Sum(Decode(In("k-1.csv")).Spectrum);
    const std::int64_t second = Sum(Decode(In("k-2.csv")).Spectrum);
    // With --keep, the second file holds both runs' counts, so it should be about twice the first.
    // The factor of 1.5 leaves room for random variation: for example, a first file of 24000 needs
    // a second file above 36000.
    EXPECT_GT(second, first * 3 / 2);
    EXPECT_EQ(second, static_cast<std::int64_t>(instrument->RecordedEvents()));
    // The second run starts 5 s after the first, so the series lasts about 7 s.
    EXPECT_GE(clock.Elapsed(), 7s);
    // The upper bound rules out spacing the runs end to start, which would take 2 + 5 + 2 = 9 s.
    EXPECT_LT(clock.Elapsed(), 8s);
}

TEST_F(AcquireTest, JsonLinesReportRisingElapsedTimeAndEndEachRunWithItsFile) {
    ASSERT_EQ(Run({"--simulate", "--json", "--runs", "2", "--preset-time", "4", "--comment", "night \"bg\"", "--out",
                   In("j{n}.dat")}),
              kAcquireOk)
        << err.str();
    // The capture groups are: 1 the state, 2 the run number (one digit), 3 the elapsed time, and 5
    // the optional file. Only "acquiring" and "done" may appear. The comment given with escaped
    // quotes must not show up, because the pattern admits no comment field.
    const std::regex object(R"re(^\{"state":"(acquiring|done)","run":(\d),"runs":2,"elapsed":([0-9.]+),)re"
                            R"re("real_time":[0-9.]+,"live_time":[0-9.]+,"counts":\d+,"rate":[0-9.]+,)re"
                            R"re("dead_time":[0-9.]+(,"file":"([^"]*)")?\}$)re");
    std::vector<std::string> files;
    int lastRun = 0;
    // -1 lets a first elapsed value of 0.0 pass the strictly-rising check.
    double lastElapsed = -1.0;
    const auto lines = Lines(out.str());
    // Six lines means acquiring progress lines must appear besides the two done lines.
    ASSERT_GE(lines.size(), 6u);
    for (const std::string& line : lines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, object)) << line;
        const int run = std::stoi(m[2]);
        // Elapsed time restarts with each run, so the rising check resets whenever the run number
        // changes.
        if (run != lastRun) lastElapsed = -1.0;
        EXPECT_GT(std::stod(m[3]), lastElapsed) << line;
        lastElapsed = std::stod(m[3]);
        lastRun = run;
        // The file field must appear on exactly the done lines and on no acquiring line.
        EXPECT_EQ(m[1] == "done", m[5].matched) << line;
        if (m[5].matched) files.push_back(m[5]);
    }
    // Files are reported in run order, with the full paths that --out expands to.
    EXPECT_EQ(files, (std::vector<std::string>{In("j1.dat"), In("j2.dat")}));
    EXPECT_EQ(err.str(), "");
}

TEST_F(AcquireTest, ASignalStopsTheRunAndSavesAWholeFileMarkedStopped) {
    // The hook sets the stop flag once the fake clock passes 70 s, which is well before the 100 s
    // preset.
    clock.hook = [this](std::chrono::milliseconds elapsed) {
        if (elapsed >= 70s) stop = true;
    };
    ASSERT_EQ(Run({"--simulate", "--preset-time", "100", "--comment", "source A", "--out", In("s.n42")}),
              kAcquireStopped);
    const DecodedSpectrum d = Decode(In("s.n42"));
    EXPECT_EQ(Sum(d.Spectrum), static_cast<std::int64_t>(instrument->RecordedEvents()));
    // A reading of 690..710 tenths means the run ended near the 70 s signal, not at the preset's
    // 1000.
    EXPECT_GT(d.Spectrum.Header.RealTime, 690);
    EXPECT_LT(d.Spectrum.Header.RealTime, 710);
    // The user's comment is kept, and " (stopped)" is appended to it.
    EXPECT_NE(d.Spectrum.CommentBox.find("source A (stopped)"), std::string::npos) << d.Spectrum.CommentBox;
    // The recovery copy of minute one went with the file; no temporary file stays behind.
    EXPECT_EQ(Leaves(), std::vector<std::string>{"s.n42"});
}

TEST_F(AcquireTest, RecoveryCopiesAreKeptBesideTheOutputWhileTheRunLasts) {
    std::vector<std::string> seen;
    // The hook lists the recovery folder once, after 125 s into a 130 s run; the seen.empty()
    // check stops later ticks from listing it again.
    clock.hook = [&](std::chrono::milliseconds elapsed) {
        if (elapsed >= 125s && seen.empty() && std::filesystem::exists(folder / ".ztmca-recovery"))
            for (const auto& e : std::filesystem::directory_iterator(folder / ".ztmca-recovery"))
                seen.push_back(e.path().filename().string());
    };
    ASSERT_EQ(Run({"--simulate", "--preset-time", "130", "--out", In("long.chn")}), kAcquireOk) << err.str();
    // Two entries are expected while the run still lasts. Afterwards only the output file remains.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(Leaves(), std::vector<std::string>{"long.chn"});
}

TEST_F(AcquireTest, ALostLinkSavesWhatWasAcquiredAndFails) {
    clock.hook = [this](std::chrono::milliseconds elapsed) {
        // Unplugging the simulated instrument at 3 s cuts the link partway through a 10 s run.
        if (elapsed >= 3s) transport.Unplug(kSimulatedSerial);
    };
    ASSERT_EQ(Run({"--simulate", "--preset-time", "10", "--json", "--out", In("lost.msa")}), kAcquireFailed);
    EXPECT_NE(err.str().find("link lost"), std::string::npos) << err.str();
    const DecodedSpectrum d = Decode(In("lost.msa"));
    // More than 20000 counts shows the counts from the first 3 s were read and saved, even though
    // the run failed.
    EXPECT_GT(Sum(d.Spectrum), 20000);
    EXPECT_NE(d.Spectrum.CommentBox.find("(link lost)"), std::string::npos);
    // The JSON stream reports the ending as its own state, link_lost.
    EXPECT_NE(out.str().find("\"state\":\"link_lost\""), std::string::npos);
}

TEST_F(AcquireTest, ANameTakenDuringTheSeriesIsNeverOverwritten) {
    // This pre-creates the exact name the start stamp expands to, so the run's first choice is
    // taken.
    std::ofstream(In("t-20260314-092653.spe")) << "keep me";
    ASSERT_EQ(Run({"--simulate", "--preset-time", "1", "--out", In("t-{date}-{time}.spe")}), kAcquireOk);
    std::ifstream kept(In("t-20260314-092653.spe"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me");
    // The clash is resolved by the first free numbered suffix (-2), and a "written as" warning
    // goes to err.
    EXPECT_TRUE(std::filesystem::exists(In("t-20260314-092653-2.spe")));
    EXPECT_NE(err.str().find("written as"), std::string::npos);
}

TEST_F(AcquireTest, OverwriteReplacesAnExistingFile) {
    std::ofstream(In("o.dat")) << "old";
    ASSERT_EQ(Run({"--simulate", "--preset-time", "1", "--overwrite", "--out", In("o.dat")}), kAcquireOk);
    // A size above 3 bytes shows the three-byte "old" content was replaced by a spectrum.
    EXPECT_GT(std::filesystem::file_size(In("o.dat")), 3u);
}

TEST_F(AcquireTest, McsRunsToItsSweepsAndSavesTheChannels) {
    ASSERT_EQ(Run({"--simulate", "--mode", "mcs", "--mcs-mode", "1", "--dwell", "1", "--dwell-unit", "10ms",
                   "--sweeps", "2", "--channels", "512", "--json", "--out", In("m.csv")}),
              kAcquireOk)
        << err.str();
    // The MCS file keeps the 512 channels asked for.
    EXPECT_EQ(Decode(In("m.csv")).ChannelsInFile, 512);
}

TEST_F(AcquireTest, ASetUpTheInstrumentRefusesEndsTheProgramBeforeAnyStart) {
    testing::RecordingTransport refusing;
    // The refusing transport answers "?" to every $M command and "!" to all others. No --simulate
    // is given, so the run goes to this transport through other.
    refusing.ackFor = [](const std::string& command) { return command.starts_with("$M") ? "?" : "!"; };
    other = &refusing;
    ASSERT_EQ(Run({"--channels", "2048", "--out", In("r.dat")}), kAcquireFailed);
    EXPECT_NE(err.str().find("refused the memory size of 2048 channels"), std::string::npos) << err.str();
    // Neither stop nor start may be written once a set-up command is refused.
    EXPECT_EQ(std::count(refusing.writes.begin(), refusing.writes.end(), "$S;"), 0);
    EXPECT_EQ(std::count(refusing.writes.begin(), refusing.writes.end(), "$G;"), 0);
    EXPECT_EQ(Leaves(), std::vector<std::string>{});
}

TEST_F(AcquireTest, ListNamesTheBridgesAndOpensNone) {
    ASSERT_EQ(Run({"--list"}), kAcquireOk);
    // The listing is one tab-separated line per bridge: serial, VID:PID and description.
    EXPECT_EQ(out.str(), "ZT123456\t0403:6001\tZT-740 bridge\n");
    // Listing must not construct any transport.
    EXPECT_EQ(transportsMade, 0);
}

TEST_F(AcquireTest, ASerialNumberNotFoundOpensNothing) {
    ASSERT_EQ(Run({"--serial", "ZT999999", "--out", In("x.dat")}), kAcquireFailed);
    EXPECT_NE(err.str().find("no instrument found"), std::string::npos) << err.str();
    // An unknown serial fails without writing any file.
    EXPECT_EQ(Leaves(), std::vector<std::string>{});
}

// Refused before the instrument hears a word: exit 2, the reason naming the option, no file.
TEST_F(AcquireTest, UsageErrorsEndBeforeAnythingIsSent) {
    // With --runs 3, the pattern FOLDER/exists-{n}.spe will clash on run 2 with this file, so the
    // clash is caught before any run starts.
    std::ofstream(In("exists-2.spe")) << "x";
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--channels", "8192"}, "--channels: PHA memory is at most 4096 channels"},
        {{"--channels", "1000"}, "--channels takes 512, 1024, 2048, 4096 or 8192, not '1000'"},
        {{"--preset-time", "-1"}, "--preset-time: Preset Time: '-1' is outside 0 to 214748358.3 s"},
        {{"--preset-time", "214748358.4"}, "is outside 0 to 214748358.3 s"},
        {{"--preset-count", "0"}, "--preset-count: Preset Counts: '0' is outside 1 to 2147483647"},
        {{"--preset-count", "1.5"}, "Preset Counts: '1.5' is not a whole number"},
        {{"--dead-time", "101"}, "Dead Time per Event: '101' is outside 0 to 100 us"},
        {{"--mode", "mcs", "--dwell", "abc"}, "--dwell: DwTime: 'abc' is not a whole number"},
        {{"--mode", "mcs", "--sweeps", "-1"}, "SweepCounts: '-1' is outside 0 to 2147483647"},
        {{"--mode", "mcs", "--mcs-mode", "6"}, "--mcs-mode takes 1 to 5"},
        {{"--mode", "mcs", "--dwell-unit", "1s"}, "--dwell-unit takes 1us"},
        {{"--mode", "mcs", "--preset-time", "5"}, "belong to --mode pha"},
        {{"--dwell", "5"}, "belong to --mode mcs"},
        {{"--simulate=pu"}, "unknown source 'pu'"},
        {{"--usb-id", "12345:1"}, "--usb-id wants hexadecimal VID:PID"},
        {{"--runs", "0"}, "--runs takes 1 to 999999"},
        {{"--runs", "2", "--out", "same.spe"}, "needs {n} or {time}"},
        {{"--out", "x.xyz"}, "unknown format (extension \"xyz\")"},
        {{"--out", "/nonexistent-folder/x.dat"}, "the folder /nonexistent-folder does not exist"},
        {{"--runs", "3", "--out", "FOLDER/exists-{n}.spe"}, "exists-2.spe exists (--overwrite replaces it)"},
        {{"--keep", "--runs", "11", "--preset-time", "214748358"}, "--keep: the last run's preset (11 times"},
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--out", "FOLDER/a.dat", "--preset-time"}, "--preset-time needs a value"},
        {{}, "--out PATTERN is needed"},
    };
    // Each case is prefixed with --simulate, and FOLDER is replaced by the test folder. A missing
    // --out gets a fresh one, except in the empty case, which must report that --out is missing.
    for (const auto& c : cases) {
        std::vector<std::string> args{"--simulate"};
        bool hasOut = false;
        for (std::string a : c.args) {
            // The 6 is the length of "FOLDER".
            if (const auto at = a.find("FOLDER"); at != std::string::npos) a.replace(at, 6, folder.string());
            hasOut = hasOut || a == "--out";
            args.push_back(a);
        }
        if (!hasOut && !c.args.empty()) args.insert(args.end(), {"--out", In("fresh.dat")});
        // err is cleared so that each case's message is searched for only in that case's own
        // output.
        err.str("");
        EXPECT_EQ(Run(args), kAcquireUsage) << c.says;
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    }
    // Across every case no transport was made, and the only file left is the pre-created one.
    EXPECT_EQ(transportsMade, 0);
    EXPECT_EQ(Leaves(), std::vector<std::string>{"exists-2.spe"});
}

}  // namespace
}  // namespace ztmca
