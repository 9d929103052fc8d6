// A measured spectrum is not lost without a question: closing, reading, recovering or importing
// over it asks first, and the next start offers the recovery copy of one never saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "link/simulated/simulated_transport.h"
#include "main_form/main_form.h"
#include "support/call_log_transport.h"
#include "support/fake_host.h"
#include "support/fake_link_clock.h"

namespace ztmca {
namespace {

using namespace std::chrono_literals;
using Buttons = std::vector<std::string>;

const Buttons kUnsavedButtons{"Save", "Discard", "Cancel"};
const Buttons kRunningButtons{"Stop and save", "Leave running", "Cancel"};

class UnsavedSpectrumTest : public ::testing::Test {
protected:
    UnsavedSpectrumTest() : simulated(clock), log(simulated) {
        SimulationOptions options;
        options.InputRate = 20000;
        simulated.AddInstrument(std::string(kSimulatedSerial), options);
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("unsaved-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Recovery copies go to a folder of this test's own, where a restart looks for them.
        setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
        form = std::make_unique<MainForm>(host, log, clock);
    }
    ~UnsavedSpectrumTest() override { std::filesystem::remove_all(folder); }

    void Run(int ticks) {
        form->Click("McaOpen");
        form->Click("McaClear");
        form->Click("McaStart");
        for (int i = 0; i < ticks; ++i) {
            clock.now += 100ms;
            form->TimerTick("Timer1");
        }
    }
    bool Sent(const std::string& command) const {
        return std::find(log.calls.begin(), log.calls.end(), "write " + command) != log.calls.end();
    }

    testing::FakeLinkClock clock;
    SimulatedTransport simulated;
    testing::CallLogTransport log;
    testing::FakeHost host;
    std::filesystem::path folder;
    std::unique_ptr<MainForm> form;
};

TEST_F(UnsavedSpectrumTest, ClosingAfterARunAsksAndEachAnswerDoesWhatItSays) {
    Run(20);
    form->Click("McaStop");
    ASSERT_EQ(form->State().Acq.Acquiring, 0);

    host.answers = {2};  // Cancel
    EXPECT_FALSE(form->MayClose());
    ASSERT_EQ(host.questionButtons.size(), 1u);
    EXPECT_EQ(host.questionButtons[0], kUnsavedButtons);

    host.answers = {0};  // Save, then the save dialog is cancelled: the close is cancelled too
    host.paths = {""};
    EXPECT_FALSE(form->MayClose());

    host.answers = {1};  // Discard
    EXPECT_TRUE(form->MayClose());

    const std::string file = (folder / "run.dat").string();
    host.answers = {0};
    host.paths = {file};
    EXPECT_TRUE(form->MayClose());
    EXPECT_TRUE(std::filesystem::exists(file));

    // Saved: the next close asks nothing.
    const std::size_t asked = host.questions.size();
    EXPECT_TRUE(form->MayClose());
    EXPECT_EQ(host.questions.size(), asked);
}

TEST_F(UnsavedSpectrumTest, ClosingDuringARunLeavesItRunningOrStopsAndSaves) {
    Run(10);
    log.calls.clear();
    host.answers = {1};  // Leave running: nothing goes to the instrument
    EXPECT_TRUE(form->MayClose());
    EXPECT_EQ(host.questionButtons.back(), kRunningButtons);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(form->State().Acq.Acquiring, 1);

    host.answers = {2};
    EXPECT_FALSE(form->MayClose());
    EXPECT_EQ(form->State().Acq.Acquiring, 1);

    const std::string file = (folder / "stopped.dat").string();
    host.answers = {0};
    host.paths = {file};
    EXPECT_TRUE(form->MayClose());
    EXPECT_TRUE(Sent("$S;"));
    EXPECT_EQ(form->State().Acq.Acquiring, 0);
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(UnsavedSpectrumTest, ReadRecoverAndImportOverAnUnsavedSpectrumAskFirst) {
    Run(20);
    form->Click("McaStop");
    for (const char* item : {"Read1", "Recover1", "Import1"}) {
        SCOPED_TRACE(item);
        host.fileDialogs.clear();
        host.answers = {2};  // Cancel: no file dialog, the spectrum stays
        const std::uint64_t counts = form->State().Memory.CountsSoFar;
        form->Click(item);
        EXPECT_EQ(host.questionButtons.back(), kUnsavedButtons);
        EXPECT_TRUE(host.fileDialogs.empty());
        EXPECT_EQ(form->State().Memory.CountsSoFar, counts);
    }
    host.answers = {1};  // Discard: the read goes on to its dialog
    host.paths = {""};
    form->Click("Read1");
    EXPECT_EQ(host.fileDialogs.size(), 1u);
}

TEST_F(UnsavedSpectrumTest, TheNextStartOffersARecoveryCopyNewerThanTheLastSave) {
    Run(20);
    form->Click("McaStop");  // the run's end writes a recovery copy
    const auto restart = [&] {
        form.reset();
        // The program's end leaves the bridge to the next one, which opens it anew.
        simulated.Unplug(kSimulatedSerial);
        simulated.Replug(kSimulatedSerial);
        form = std::make_unique<MainForm>(host, log, clock);
    };
    restart();
    EXPECT_EQ(form->Comforts.Status().Texts().File.rfind("Unsaved spectrum from ", 0), 0u)
        << form->Comforts.Status().Texts().File;
    EXPECT_NE(form->Comforts.Status().Texts().File.find(": File -> Recover..."), std::string::npos);
    // A new run makes the offer old news: the status bar no longer shows it.
    Run(1);
    EXPECT_EQ(form->Comforts.Status().Texts().File.find("Unsaved spectrum"), std::string::npos);
    form->Click("McaStop");

    // A save after the copy: nothing is offered.
    host.paths = {(folder / "saved.dat").string()};
    form->Click("Write1");
    restart();
    EXPECT_EQ(form->Comforts.Status().Texts().File.find("Unsaved spectrum"), std::string::npos);
}

}  // namespace
}  // namespace ztmca
