// The open procedure behind "OpenMCA".
#include <gtest/gtest.h>

#include "support/main_form_fixture.h"

namespace ztmca {
namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

// Text, AllTo, form, clock and the fault transport t used below all come from MainFormTest.
class OpenInstrumentsTest : public testing::MainFormTest {
protected:
    // True only if every start, stop and clear button of both the MCA and the SXFM groups is
    // enabled; it returns false at the first disabled one.
    bool AcquisitionButtonsEnabled() const {
        for (const char* name : {"McaStart", "McaStop", "McaClear", "SxfmStart", "SxfmStop", "SxfmClear"})
            if (!(*form)[name].Enabled) return false;
        return true;
    }
};

TEST_F(OpenInstrumentsTest, OneInstrumentIsOpenedIdentifiedAndKept) {
    form->Click("McaOpen");
    // Opening sends one exchange only, the identify command to handle 1.
    EXPECT_EQ(t.traffic, (std::vector<std::pair<DeviceHandle, std::string>>{{1, "$?;"}}));
    EXPECT_EQ(form->State().Acq.DeviceCount, 1);
    EXPECT_EQ(form->State().Acq.DeviceOpened, 1);
    // Edit2 shows the number of instruments found and Edit1 is the status line.
    EXPECT_EQ(Text("Edit2"), "1");
    EXPECT_EQ(Text("Edit1"), "1");
    EXPECT_TRUE((*form)["DevID1"].Visible);
    EXPECT_TRUE((*form)["Edit3"].Visible);
    EXPECT_EQ(Text("Edit3"), "ZT-740");
    EXPECT_EQ(form->Link().ModelName, "ZT-740");
    EXPECT_TRUE(AcquisitionButtonsEnabled());
    // A lone instrument is kept open, so nothing is closed.
    EXPECT_TRUE(t.closed.empty());

    // While an instrument count is known the button does nothing.
    form->Click("McaOpen");
    // The second click adds no traffic at all.
    EXPECT_EQ(t.traffic.size(), 1u);
}

// A bridge the user may not open is named as such, with the cure; a failure without a reason
// keeps the status line as it was.
TEST_F(OpenInstrumentsTest, AFailedOpenSaysWhyInTheStatusLine) {
    // Each reason given by the transport is paired with the status line expected; an empty reason
    // leaves the text set just before the click.
    const std::pair<const char*, const char*> cases[] = {
        {"permission denied", "No USB permission: install udev rule 99-ztmca.rules (README)"},
        {"device busy", "USB: device busy"},
        {"", "before"},
    };
    for (const auto& [reason, shown] : cases) {
        // Builds a fresh host, clock, transport and form for each case, so no case inherits the
        // state of an earlier failed open.
        testing::FakeHost host;
        testing::FakeLinkClock clock;
        testing::FaultTransport t{clock};
        t.listFails = true;
        t.lastError = reason;
        auto form = std::make_unique<MainForm>(host, t, clock);
        (*form)["Edit1"].Text = "before";
        form->Click("McaOpen");
        EXPECT_EQ((*form)["Edit1"].Text, shown) << reason;
        EXPECT_EQ((*form)["Edit2"].Text, "Error") << reason;
        EXPECT_EQ(form->State().Acq.DeviceOpened, 0) << reason;
    }
}

TEST_F(OpenInstrumentsTest, IdentityNamesTheModelOnlyWhenItsTestedBytesHaveArrived) {
    // The model comes from the identity's leading bytes: "ZT-7" followed by more bytes names
    // ZT-740 and "ZT-52" names ZT-520, while "ZT-7" or "ZT-5" alone, "ZT-530", other text and the
    // empty string name none.
    const std::pair<const char*, const char*> cases[] = {
        {"ZT-740 V2", "ZT-740"}, {"ZT-520", "ZT-520"}, {"ZT-52", "ZT-520"}, {"ZT-7xy", "ZT-740"},
        {"ZT-7", ""},            {"ZT-5", ""},         {"ZT-530", ""},      {"ABCDEF", ""},
        {"", ""},
    };
    for (const auto& [identity, model] : cases) {
        testing::FakeHost host;
        testing::FakeLinkClock clock;
        testing::FaultTransport t{clock};
        t.identity = identity;
        auto form = std::make_unique<MainForm>(host, t, clock);
        form->Click("McaOpen");
        EXPECT_EQ(form->Link().ModelName, model) << identity;
        // Edit3 is visible exactly when a model name was found.
        EXPECT_EQ((*form)["Edit3"].Visible, *model != '\0') << identity;
        // A short or missing identity costs one bound at most, and the instrument is used all the same.
        EXPECT_LE(clock.Elapsed(), kLinkTimeout + 1ms) << identity;
        EXPECT_EQ(form->State().Acq.DeviceOpened, 1) << identity;
        EXPECT_EQ(form->Link().OpenedCount, 1) << identity;
    }
}

TEST_F(OpenInstrumentsTest, NoInstrumentShowsErrorAndALaterClickTriesAgain) {
    t.serials.clear();
    form->Click("McaOpen");
    EXPECT_EQ(Text("Edit1"), "0");
    EXPECT_EQ(Text("Edit2"), "Error");
    EXPECT_EQ(form->State().Acq.DeviceOpened, 0);

    // An empty list does not disable the button: once a serial appears, the next click opens it.
    t.serials = {"ZT000001"};
    form->Click("McaOpen");
    EXPECT_EQ(Text("Edit2"), "1");
    EXPECT_EQ(form->State().Acq.DeviceOpened, 1);
}

TEST_F(OpenInstrumentsTest, FailedListChangesNothingButTheOpenBox) {
    t.listFails = true;
    form->Click("McaOpen");
    EXPECT_EQ(Text("Edit2"), "Error");
    // A failed list leaves Edit1 empty and the count at 0, whereas a list that finds nothing
    // writes "0".
    EXPECT_EQ(Text("Edit1"), "");
    EXPECT_EQ(form->State().Acq.DeviceCount, 0);
}

TEST_F(OpenInstrumentsTest, SecondInstrumentIsIdentifiedNotAtAllAndClosedAndCommandsGoToTheFirst) {
    t.serials = {"A", "B"};
    // Handle 2 answers as ZT-520, yet after its identify it is closed and the model stays the
    // ZT-740 of handle 1.
    t.identities[2] = "ZT-520";
    form->Click("McaOpen");
    EXPECT_EQ(form->State().Acq.DeviceCount, 2);
    EXPECT_EQ(form->Link().ModelName, "ZT-740");
    EXPECT_EQ(AllTo(2), Strings{"$?;"});
    EXPECT_EQ(t.closed, std::vector<DeviceHandle>{2});
    form->Click("McaStart");
    // The start goes to handle 1 only, as "$D0;" then "$G;", after its earlier identify.
    EXPECT_EQ(AllTo(1), (Strings{"$?;", "$D0;", "$G;"}));
}

TEST_F(OpenInstrumentsTest, MoreThanFiveInstrumentsUseTheFirstFive) {
    // With seven serials the count shows all 7, but only handles 1 to 5 are opened and identified;
    // 6 and 7 see no traffic, and 2 to 5 are closed again.
    t.serials = {"A", "B", "C", "D", "E", "F", "G"};
    form->Click("McaOpen");
    EXPECT_EQ(form->State().Acq.DeviceCount, 7);
    EXPECT_EQ(Text("Edit2"), "7");
    EXPECT_EQ(form->Link().OpenedCount, 5);
    for (DeviceHandle h = 1; h <= 5; ++h) EXPECT_EQ(AllTo(h), Strings{"$?;"}) << h;
    EXPECT_TRUE(AllTo(6).empty());
    EXPECT_TRUE(AllTo(7).empty());
    EXPECT_EQ(t.closed, (std::vector<DeviceHandle>{2, 3, 4, 5}));
}

TEST_F(OpenInstrumentsTest, InstrumentThatFailsToOpenIsPassedOverAndNotClosed) {
    t.serials = {"A", "B"};
    // A's open fails, so B's handle 2 becomes the instrument in use; nothing is closed because A
    // was never open.
    t.openFails = {"A"};
    t.identities[2] = "ZT-520";
    form->Click("McaOpen");
    EXPECT_EQ(form->Link().OpenedCount, 1);
    EXPECT_EQ(form->Link().ModelName, "ZT-520");
    EXPECT_TRUE(t.closed.empty());
    form->Click("McaStop");
    EXPECT_EQ(AllTo(2), (Strings{"$?;", "$D0;", "$S;"}));
}

TEST_F(OpenInstrumentsTest, FailedResetEndsWithErrorAndTheButtonStaysDead) {
    // With handle 1's reset failing, the count stays 1, nothing is opened and Start stays
    // disabled; a later click after the reset works still opens nothing.
    t.resetFails = {1};
    form->Click("McaOpen");
    EXPECT_EQ(Text("Edit2"), "Error");
    EXPECT_EQ(form->State().Acq.DeviceCount, 1);
    EXPECT_EQ(form->State().Acq.DeviceOpened, 0);
    EXPECT_FALSE((*form)["McaStart"].Enabled);
    t.resetFails.clear();
    form->Click("McaOpen");
    EXPECT_EQ(form->State().Acq.DeviceOpened, 0);
}

TEST_F(OpenInstrumentsTest, SilentOrUnreachableInstrumentIsCountedAsOpened) {
    t.serials = {"A", "B"};
    // Two silent instruments are both opened, but only one counts in DeviceOpened; each unanswered
    // identify costs at most one kLinkTimeout, two in all.
    t.silent = true;
    form->Click("McaOpen");
    EXPECT_EQ(form->Link().OpenedCount, 2);
    EXPECT_EQ(form->State().Acq.DeviceOpened, 1);
    EXPECT_FALSE((*form)["Edit3"].Visible);
    EXPECT_LE(clock.Elapsed(), 2 * kLinkTimeout + 1ms);
}

}  // namespace
}  // namespace ztmca
