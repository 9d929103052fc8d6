// The status bar's texts follow the acquisition through the window's handlers.
#include <gtest/gtest.h>

#include "comfort_fixture.h"

namespace ztmca {
namespace {

using testing::ComfortTest;

TEST_F(ComfortTest, AcquiringWithTimeLeftThenEndedAtPresetTime) {
    EXPECT_EQ(Status().Instrument, "Simulated: gamma");
    EXPECT_EQ(Status().State, "Idle");
    SetUp("30.0", 0);
    form->Click("McaStart");
    EXPECT_EQ(Status().State, "Acquiring");
    Poll(100);
    EXPECT_EQ(Status().State, "Acquiring");
    EXPECT_EQ(Status().Progress, "10.0 s of 30.0 s (33 %), 20.0 s left");
    Poll(1000);
    EXPECT_EQ(Status().State, "Ended at preset time");
    EXPECT_EQ(Status().Progress, "30.0 s of 30.0 s (100 %), 0.0 s left");
}

TEST_F(ComfortTest, ACountPresetShowsTheCountsSoFarAndEndsAtPresetCount) {
    SetUp("1000.0", 1, "5000");
    form->Click("McaStart");
    Poll(1);
    EXPECT_NE(Status().Progress.find(" of 5000 counts ("), std::string::npos) << Status().Progress;
    Poll(10000);
    EXPECT_EQ(Status().State, "Ended at preset count");
    EXPECT_EQ(form->State().Acq.Acquiring, 0);
}

TEST_F(ComfortTest, StopSaysStoppedAndALostInstrumentSaysSo) {
    SetUp("30.0", 0);
    form->Click("McaStart");
    Poll(20);
    form->Click("McaStop");
    EXPECT_EQ(Status().State, "Stopped");
    // The lost-link rule writes its text into the status line; the bar follows it.
    form->SetText("Edit1", kNoResponseText);
    form->Click("MCA1Spec");
    EXPECT_EQ(Status().State, "Instrument not responding");
    form->SetText("Edit1", "");
    form->Click("MCA1Spec");
    EXPECT_EQ(Status().State, "Idle");
}

TEST_F(ComfortTest, ASaveNamesTheFileWritten) {
    host.paths.push_back((state.root / "run7.dat").string());
    form->Click("Write1");
    EXPECT_EQ(Status().File, (state.root / "run7.dat").string());
    // A cancelled save and a failed one name nothing new.
    host.paths.push_back("");
    form->Click("Write1");
    host.paths.push_back((state.root / "missing" / "run8.txt").string());
    form->Click("Write2");
    EXPECT_EQ(Status().File, (state.root / "run7.dat").string());
    host.paths.push_back((state.root / "run9.txt").string());
    form->Click("Write2");
    EXPECT_EQ(Status().File, (state.root / "run9.txt").string());
    // An export is a file written too.
    host.paths.push_back((state.root / "run9.csv").string());
    form->Click("Export1");
    EXPECT_EQ(Status().File, (state.root / "run9.csv").string());
}

}  // namespace
}  // namespace ztmca
