#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

#include "files/atomic_file.h"

#include "files_fixture.h"

namespace ztmca::testing {
namespace {

class SafeSaveTest : public FilesTest {
protected:
    // Each save through the form: the control that runs it, and how the form names the target.
    void RunSave(const char* kind, const std::string& path) {
        if (std::string(kind) == "SaveAcqInf") {
            form->Files.AcqInfoFileName = path;
            Choose(path);
        } else {
            Choose(path);
        }
        form->Click(kind);
    }
};

const char* const kSaves[] = {"Write1", "Write2", "SaveAcqInf"};

TEST_F(SafeSaveTest, ReplacingAFileLeavesNoTemporaryAndKeepsItsPermissions) {
    for (const char* kind : kSaves) {
        SCOPED_TRACE(kind);
        const std::filesystem::path target = dir / "out.bin";
        WriteAll(target, std::vector<std::uint8_t>(5, 1));
        std::filesystem::permissions(target, std::filesystem::perms(0640));
        RunSave(kind, target.string());
        EXPECT_GT(std::filesystem::file_size(target), 5u);
        EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms(0640));
        EXPECT_EQ(Entries(), std::vector<std::string>{"out.bin"});
    }
}

TEST_F(SafeSaveTest, ATargetThatCannotBeCreatedReportsItsError) {
    std::filesystem::create_directory(dir / "taken.dat");
    WriteAll(dir / "plain", {1, 2, 3});
    const std::string targets[] = {PathOf("taken.dat"), PathOf("no-such-dir/x.dat"), PathOf("plain/x.dat")};
    for (const char* kind : kSaves) {
        for (const std::string& target : targets) {
            SCOPED_TRACE(std::string(kind) + " " + target);
            form->SetText("Edit1", "");
            RunSave(kind, target);
            EXPECT_EQ(Text("Edit1"), std::string(kind) == "SaveAcqInf" ? "SaveMcaInf Error !" : "File Write Error !");
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.dat"));
    EXPECT_EQ(ReadAll(dir / "plain"), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"plain", "taken.dat"}));
}

// A file size limit makes the write itself fail part-way: the earlier file must survive whole.
TEST_F(SafeSaveTest, AFailedWriteKeepsTheEarlierFileIntact) {
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const std::vector<std::uint8_t> earlier(300, 0x5A);
    for (const char* kind : kSaves) {
        SCOPED_TRACE(kind);
        WriteAll(dir / "keep.bin", earlier);
        form->SetText("Edit1", "");
        rlimit small = old;
        small.rlim_cur = 500;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        RunSave(kind, PathOf("keep.bin"));
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
        EXPECT_EQ(Text("Edit1"), "File Write Error !");
        EXPECT_EQ(ReadAll(dir / "keep.bin"), earlier);
        EXPECT_EQ(Entries(), std::vector<std::string>{"keep.bin"});
    }
    std::signal(SIGXFSZ, oldHandler);
}

// Decided by the mode, so the rule holds for root too, who may write any file.
TEST_F(SafeSaveTest, AFileItsOwnerProtectedIsKeptAndTheSaveReportsTheWriteError) {
    const std::vector<std::uint8_t> protectedBytes{7, 7, 7};
    for (const char* kind : kSaves) {
        SCOPED_TRACE(kind);
        const std::filesystem::path target = dir / "kept.dat";
        WriteAll(target, protectedBytes);
        std::filesystem::permissions(target, std::filesystem::perms(0444));
        form->SetText("Edit1", "");
        RunSave(kind, target.string());
        EXPECT_EQ(Text("Edit1"), "File Write Error !");
        EXPECT_EQ(ReadAll(target), protectedBytes);
        EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms(0444));
        EXPECT_EQ(Entries(), std::vector<std::string>{"kept.dat"});
        std::filesystem::permissions(target, std::filesystem::perms(0644));
        std::filesystem::remove(target);
    }
}

// Saves killed at any moment (here: while the file system is slow to take a large spectrum)
// leave at most temporaries of this program's own pattern, and an hour later the next save
// beside them removes them; fresh ones (a save that may still run) and other files stay.
TEST_F(SafeSaveTest, TemporariesOfKilledSavesAreRemovedByTheNextSaveAfterAnHour) {
    const std::vector<std::uint8_t> big(64u << 20, 0x11);
    for (int kill = 0; kill < 5; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SaveFileAtomically(dir / "run.dat", big);
            ::_exit(0);
        }
        ::usleep(static_cast<useconds_t>(2000 + 7000 * kill));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    for (const std::string& name : Entries())
        EXPECT_TRUE(name == "run.dat" || name.rfind(".run.dat.ztmca-save-", 0) == 0) << name;

    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(61);
    const std::string stale = ".run.dat.ztmca-save-a1B2c3", fresh = ".other.dat.ztmca-save-Z9y8X7",
                      foreign = ".run.dat.Qw12Er";
    for (const std::string& name : {stale, fresh, foreign}) WriteAll(dir / name, {1});
    for (const std::string& name : Entries())
        if (name != fresh) std::filesystem::last_write_time(dir / name, old);
    ASSERT_EQ(SaveFileAtomically(dir / "run.dat", std::vector<std::uint8_t>{5}), SaveResult::Saved);
    std::vector<std::string> expected{foreign, fresh, "run.dat"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(), expected);
}

}  // namespace
}  // namespace ztmca::testing
