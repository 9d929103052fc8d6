// Recovery copies: written every 60 s of acquisition and at its end, before a clear, under names
// of their own, never touching what is on display; the folder is pruned to the newest 50.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "comfort_fixture.h"
#include "files/new_file_write.h"
#include "files/spectrum_file.h"
#include "files/temporary_names.h"

namespace ztmca {
namespace {

using testing::ComfortTest;

SpectrumBlocks ReadCopy(const std::filesystem::path& path, ChannelArray& counts) {
    std::vector<std::uint8_t> bytes(kMaxSpectrumFileBytes);
    std::size_t received = 0;
    EXPECT_TRUE(ReadFilePrefix(path, bytes, received));
    return ReadSpectrumBlocks(std::span(bytes).first(received), counts);
}

TEST_F(ComfortTest, CopiesEverySixtySecondsAndAtTheEndWithoutTouchingTheDisplay) {
    SetUp("150.0", 0);
    form->Click("McaStart");
    const std::string edit1 = (*form)["Edit1"].Text;
    Poll(599);
    EXPECT_TRUE(state.Copies().empty());
    Poll(1);
    ASSERT_EQ(state.Copies().size(), 1u);
    Poll(600);
    EXPECT_EQ(state.Copies().size(), 2u);
    Poll(1000);
    ASSERT_EQ(form->State().Acq.Acquiring, 0);
    const auto copies = state.Copies();
    ASSERT_EQ(copies.size(), 3u);
    // Start date and time of the run, then the sequence number.
    EXPECT_EQ(copies[0].filename(), "recovery-20261211-093015-0001.dat");
    EXPECT_EQ(copies[2].filename(), "recovery-20261211-093015-0003.dat");

    // The last copy is the whole spectrum as it ended, a file the read takes.
    ChannelArray counts{};
    const SpectrumBlocks blocks = ReadCopy(copies[2], counts);
    ASSERT_TRUE(blocks.Accepted());
    EXPECT_EQ(blocks.Channels, form->State().Memory.MemorySize);
    EXPECT_TRUE(std::equal(counts.begin(), counts.begin() + blocks.Channels, form->State().Memory.MainCounts.begin()));
    EXPECT_EQ(blocks.Header.Year, 2026);
    // Nothing on display changed: the name, the status line.
    EXPECT_EQ(form->State().Memory.CurrentName, "MCA");
    EXPECT_EQ((*form)["Edit1"].Text, edit1);
}

TEST_F(ComfortTest, StopAndClearEachLeaveACopyOfWhatWasCounted) {
    SetUp("1000.0", 0);
    form->Click("McaStart");
    Poll(50);
    form->Click("McaStop");
    ASSERT_EQ(state.Copies().size(), 1u);
    const std::int32_t before = form->State().Memory.MainCounts[500] + form->State().Memory.MainCounts[600];
    form->Click("McaClear");
    const auto copies = state.Copies();
    ASSERT_EQ(copies.size(), 2u);
    ChannelArray counts{};
    ASSERT_TRUE(ReadCopy(copies[1], counts).Accepted());
    EXPECT_EQ(counts[500] + counts[600], before);
    EXPECT_GT(before, 0);
    // An empty memory is not copied again.
    form->Click("McaClear");
    EXPECT_EQ(state.Copies().size(), 2u);
}

TEST_F(ComfortTest, KeepsTheNewestFiftyCopies) {
    std::filesystem::create_directories(state.Recovery());
    for (int i = 0; i < 55; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "recovery-20000101-000000-%04d.dat", i + 1);
        std::ofstream(state.Recovery() / name) << "x";
    }
    std::ofstream(state.Recovery() / "notes.txt") << "mine";
    SetUp("1000.0", 0);
    form->Click("McaStart");
    form->Click("McaStop");
    const auto copies = state.Copies();
    ASSERT_EQ(copies.size(), 51u);  // 50 copies and the operator's own file
    EXPECT_EQ(copies.front().filename(), "notes.txt");
    EXPECT_EQ(copies[1].filename(), "recovery-20000101-000000-0007.dat");
    EXPECT_EQ(copies.back().filename().string().substr(0, 24), "recovery-20261211-093015");
}

// On a file system without unnamed files, copies killed while being written leave only
// temporaries of the safe writers' pattern, and the next pruning an hour later removes them.
TEST_F(ComfortTest, TemporariesOfKilledCopiesWithoutUnnamedFilesArePrunedAfterAnHour) {
    const std::filesystem::path folder = state.Recovery();
    std::filesystem::create_directories(folder);
    const std::vector<std::uint8_t> big(64u << 20, 0x22);
    for (int kill = 0; kill < 5; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            char name[64];
            std::snprintf(name, sizeof name, "recovery-20261211-093015-%04d.dat", kill + 1);
            WriteNewFileViaTemporary(folder.c_str(), name, big);
            ::_exit(0);
        }
        ::usleep(static_cast<useconds_t>(2000 + 7000 * kill));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    std::vector<std::filesystem::path> leftovers;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("recovery-")) continue;
        EXPECT_TRUE(IsTemporaryName(name)) << name;
        leftovers.push_back(entry.path());
    }
    ASSERT_FALSE(leftovers.empty()) << "no write was killed half way";
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(61);
    std::ofstream(folder / ".recovery-x.dat.ztmca-save-Fresh1") << "a write still running";
    for (const auto& path : leftovers) std::filesystem::last_write_time(path, old);
    RecoveryCopies copies(folder.string());
    copies.Prune();
    for (const auto& path : leftovers) EXPECT_FALSE(std::filesystem::exists(path)) << path;
    EXPECT_TRUE(std::filesystem::exists(folder / ".recovery-x.dat.ztmca-save-Fresh1"));
}

TEST_F(ComfortTest, AFailedCopyShowsInTheStatusBarAndTheRunGoesOn) {
    // A file where the folder should be: nothing can be written there.
    std::filesystem::create_directories(state.root / "ztmca");
    std::ofstream(state.Recovery()) << "in the way";
    SetUp("100.0", 0);
    form->Click("McaStart");
    Poll(700);
    EXPECT_NE(Status().File.find("Recovery"), std::string::npos) << Status().File;
    EXPECT_EQ(form->State().Acq.Acquiring, 1);
    EXPECT_TRUE((*form)["Timer1"].Enabled);
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(ComfortTest, RecoverOpensTheReadDialogInTheRecoveryFolder) {
    SetUp("1000.0", 0);
    form->Click("McaStart");
    Poll(30);
    form->Click("McaStop");
    const auto copy = state.Copies().at(0);
    form->Click("McaClear");
    host.paths.push_back(copy.string());
    form->Click("Recover1");
    ASSERT_FALSE(host.fileDialogs.empty());
    EXPECT_EQ(host.fileDialogs.back().InitialDir, state.Recovery().string());
    EXPECT_EQ(form->State().Memory.CurrentName, copy.filename().string());
    EXPECT_GT(form->State().Memory.MainCounts[500] + form->State().Memory.MainCounts[600], 0);
}

}  // namespace
}  // namespace ztmca
