// The MCS set-up dialog and its transfer by "SetUp" on the MCS page.
#include <gtest/gtest.h>

#include "setup/mcs_setup_form.h"
#include "support/main_form_fixture.h"

namespace ztmca {
namespace {

using Strings = std::vector<std::string>;

// Each test in this fixture scripts the dialog ahead of time. Operator queues one action for the
// next modal run, and the later click on Button7 opens the dialog, which runs that action.
class McsSetupTest : public testing::MainFormTest {
protected:
    // Returns a reference into the main form's state, so a change made through it is what the next
    // dialog loads and what the checks read.
    McsSetup& Mcs() { return form->State().Mcs; }
    void Operator(std::vector<const char*> clicks, std::vector<std::pair<const char*, std::string>> typing = {},
                  const char* button = "OkButton") {
        // The lambda copies its arguments because it runs later, inside the click that opens the
        // dialog. The radio clicks run first, then the text entries, then the closing button,
        // which defaults to OK.
        host.modalActions.push_back([=](Form& dialog) {
            for (const char* name : clicks) dialog.Click(name);
            for (const auto& [control, text] : typing) dialog.EnterText(control, text);
            dialog.Click(button);
        });
    }
    // Checks that the unit and multiplier controls are switched together, then returns their
    // shared state so one call covers both.
    static bool DwellControlsEnabled(const Form& dialog) {
        EXPECT_EQ(dialog["DwTimeUnit"].Enabled, dialog["DwTset"].Enabled);
        return dialog["DwTset"].Enabled;
    }
};

TEST_F(McsSetupTest, LoadSelectsTheRecordsButtonsAndSwitchesTheDwellControls) {
    testing::FakeHost dialogHost;
    McsSetup m;  // mode 6, unit 2, multiplier 10, 100000000 sweeps
    McsSetupForm dialog(dialogHost, m);
    // Mode code 6 loads as McsMode5, because buttons McsMode1 to McsMode5 stand for codes 2 to 6,
    // as the loop below shows.
    EXPECT_TRUE(dialog["McsMode5"].Checked);
    EXPECT_FALSE(dialog["McsMode4"].Checked);
    EXPECT_FALSE(DwellControlsEnabled(dialog));
    EXPECT_TRUE(dialog["DwUnit100us"].Checked);
    EXPECT_TRUE(dialog["MemSize1024"].Checked);
    // Both numbers are shown right-aligned, the multiplier in 10 characters and the sweep count in
    // 12.
    EXPECT_EQ(dialog["DwTset"].Text, "        10");
    EXPECT_EQ(dialog["Nsweep"].Text, "   100000000");

    const std::pair<const char*, bool> modes[] = {
        {"McsMode1", true}, {"McsMode2", true}, {"McsMode3", false}, {"McsMode4", true}, {"McsMode5", false}};
    // Each click stores its code in the record at once, and only codes 2, 3 and 5 enable the dwell
    // controls.
    for (std::int32_t code = 2; const auto& [button, dwell] : modes) {
        dialog.Click(button);
        EXPECT_EQ(m.ModeCode, code++) << button;
        EXPECT_EQ(DwellControlsEnabled(dialog), dwell) << button;
    }
}

TEST_F(McsSetupTest, DualSizesStoreTheSingleSizeAndReopenAsTheSingleButton) {
    testing::FakeHost dialogHost;
    McsSetup m;
    {
        McsSetupForm dialog(dialogHost, m);
        // A dual button stores the single size it names.
        dialog.Click("Dual2048ch");
        EXPECT_EQ(m.MemorySize, 2048);
        dialog.Click("MemSize8192");
        EXPECT_EQ(m.MemorySize, 8192);
        dialog.Click("Dual512ch");
    }
    // A record stored by Dual512ch loads with MemSize512 checked and the dual button unchecked.
    McsSetupForm dialog(dialogHost, m);
    EXPECT_TRUE(dialog["MemSize512"].Checked);
    EXPECT_FALSE(dialog["Dual512ch"].Checked);
}

TEST_F(McsSetupTest, OkWithAnInstrumentSendsTheWholeSetUp) {
    Open();
    // Selects McsMode2 (code 3) and DwUnit1ms (unit 3), and types a multiplier of 25 and 5000
    // sweeps.
    Operator({"Dual1024ch", "McsMode2", "DwUnit1ms"}, {{"DwTset", "25"}, {"Nsweep", "5000"}});
    form->Click("Button7");
    EXPECT_EQ(host.modalForms, Strings{"TSXFMSetUp"});
    // The memory size goes first ($M8 for 1024 channels). Each value then follows as $N plus a $d
    // that selects it: d0 for sweeps, d1 for the multiplier, d2 for the unit. The mode ($D3) comes
    // last.
    EXPECT_EQ(Commands(), (Strings{"$M8;", "$N5000;", "$d0;", "$N25;", "$d1;", "$N3;", "$d2;", "$D3;"}));
    EXPECT_EQ(form->State().Memory.MemorySize, 1024);
    EXPECT_EQ(form->State().Acq.AcquisitionMode, 3);
    // Edit1 holds the command sent just before the mode command.
    EXPECT_EQ(Text("Edit1"), "$N3;");
    EXPECT_EQ(Text("Edit8"), "MCS");
    EXPECT_EQ(Text("Edit9"), "1024");
    EXPECT_EQ(Text("Edit12"), "5000");
}

TEST_F(McsSetupTest, DisabledDwellControlsStillSendTheirStoredValues) {
    Open();
    // The load turns this zero into 1, and that 1 is what gets sent.
    Mcs().DwellMultiplier = 0;  // the load makes it 1
    Operator({"McsMode3"});
    form->Click("Button7");
    // McsMode3 (code 4) disables the dwell controls, yet the multiplier 1 and the default unit 2
    // are still sent.
    EXPECT_EQ(Commands(), (Strings{"$M8;", "$N100000000;", "$d0;", "$N1;", "$d1;", "$N2;", "$d2;", "$D4;"}));
}

TEST_F(McsSetupTest, ZeroMultiplierIsSentAndBecomesOneOnTheNextOpening) {
    Open();
    Operator({"McsMode1"}, {{"DwTset", "0"}});
    form->Click("Button7");
    const Strings commands = Commands();
    // Entries 3 and 4 are the multiplier pair, after $M and the sweep pair; the typed zero passed
    // the 0 to 2147483647 check.
    EXPECT_EQ(Strings(commands.begin() + 3, commands.begin() + 5), (Strings{"$N0;", "$d1;"}));
    EXPECT_EQ(Mcs().DwellMultiplier, 0);
    std::string shown;
    // This second run only reads the shown multiplier and presses nothing.
    host.modalActions.push_back([&](Form& dialog) { shown = dialog["DwTset"].Text; });
    form->Click("Button7");
    EXPECT_EQ(shown, "         1");
}

TEST_F(McsSetupTest, CancelKeepsClickedValuesAndSendsNothing) {
    Open();
    // Cancel still writes the clicks and the typed count into the record: MemSize4096, code 2,
    // unit 0 and 12 sweeps.
    Operator({"MemSize4096", "McsMode1", "DwUnit1us"}, {{"Nsweep", "12"}}, "CancelButton");
    form->Click("Button7");
    EXPECT_TRUE(t.traffic.empty());
    EXPECT_EQ(Mcs().MemorySize, 4096);
    EXPECT_EQ(Mcs().ModeCode, 2);
    EXPECT_EQ(Mcs().DwellUnit, 0);
    EXPECT_EQ(Mcs().SweepCount, 12);
    // The page was not switched, so Edit8 still reads MCA.
    EXPECT_EQ(Text("Edit8"), "MCA");
}

TEST_F(McsSetupTest, OkRefusesABadNumberStoresNeitherAndSendsNothing) {
    // Each field gets a negative, a non-numeric, a one-past-2147483647 or a fractional input.
    const std::pair<const char*, const char*> cases[] = {
        {"DwTset", "-1"}, {"DwTset", "ten"}, {"DwTset", "2147483648"}, {"Nsweep", "-1"}, {"Nsweep", "1.5"},
    };
    Open();
    for (const auto& [control, text] : cases) {
        t.traffic.clear();
        const McsSetup before = Mcs();
        // Capturing by reference works because the action runs inside form->Click below, while
        // control, text and before are still alive.
        host.modalActions.push_back([&](Form& dialog) {
            dialog.Click("McsMode1");  // a mode that uses the dwell time
            // The other field gets a valid 5, so only the field under test can cause the refusal.
            dialog.EnterText(control == std::string("DwTset") ? "Nsweep" : "DwTset", "5");
            dialog.EnterText(control, text);
            dialog.Click("OkButton");
            // ModalResult::None means OK did not close the dialog. The bad field is selected and
            // neither number is stored.
            EXPECT_EQ(dialog.Result, ModalResult::None) << text;
            EXPECT_EQ(dialog.TakeSelectedField(), control);
            EXPECT_EQ(Mcs().SweepCount, before.SweepCount) << text;
            EXPECT_EQ(Mcs().DwellMultiplier, before.DwellMultiplier) << text;
        });
        form->Click("Button7");
        EXPECT_TRUE(t.traffic.empty()) << text;
        const std::string caption = control == std::string("DwTset") ? "DwTime" : "SweepCounts";
        EXPECT_EQ(Text("Edit1"), "Error ! SetUp " + caption);
        // The status text quotes the rejected input and gives the allowed range.
        EXPECT_NE(form->Comforts.Status().Texts().File.find("'" + std::string(text) + "'"), std::string::npos);
        EXPECT_NE(form->Comforts.Status().Texts().File.find("0 to 2147483647"), std::string::npos);
    }
    // The bounds themselves are taken.
    Operator({"McsMode1"}, {{"DwTset", "0"}, {"Nsweep", "2147483647"}});
    // The bounds 0 and 2147483647 are both accepted.
    form->Click("Button7");
    EXPECT_EQ(Mcs().DwellMultiplier, 0);
    EXPECT_EQ(Mcs().SweepCount, 2147483647);
}

TEST_F(McsSetupTest, WithoutAnInstrumentOkOnlyShowsTheSetUp) {
    // There is no Open() here, so there is no instrument.
    Operator({"MemSize512"}, {{"Nsweep", "300"}});
    form->Click("Button7");
    EXPECT_TRUE(t.traffic.empty());
    EXPECT_EQ(Text("Edit8"), "MCS");
    // Edit9 keeps 1024 although MemSize512 was clicked, while the typed sweep count 300 is shown.
    EXPECT_EQ(Text("Edit9"), "1024");
    EXPECT_EQ(Text("Edit12"), "300");
}

TEST_F(McsSetupTest, RefusedMemorySizeLeavesTheMemorySize) {
    Open();
    // ackFor answers '?' to every command that starts with $M and '!' to all others.
    t.ackFor = [](const std::string& command) { return std::string(command.rfind("$M", 0) == 0 ? "?" : "!"); };
    Operator({"MemSize8192"});
    form->Click("Button7");
    // The refused $M leaves the memory size at 1024, yet all eight commands are still sent.
    EXPECT_EQ(form->State().Memory.MemorySize, 1024);
    EXPECT_EQ(Commands().size(), 8u);
}

}  // namespace
}  // namespace ztmca
