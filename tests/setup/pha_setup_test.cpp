// The PHA set-up dialog and its transfer by "SetUp" on the PHA page.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/text_convert.h"
#include "setup/pha_setup_form.h"
#include "app/spectrum_header.h"
#include "support/main_form_fixture.h"

namespace ztmca {
namespace {

using Strings = std::vector<std::string>;

// Operator queues one scripted run of the dialog, which the next click on Button10 opens.
class PhaSetupTest : public testing::MainFormTest {
protected:
    PhaSetup& Pha() { return form->State().Pha; }
    // The operator's next run of the dialog: type, then press a button.
    void Operator(std::vector<std::pair<const char*, std::string>> typing, const char* button = "OkButton",
                  int memoryItem = -1, int stopItem = -1) {
        // An item index of -1 leaves McaMemory or AcqStop as loaded. Selections run before typing,
        // and the button defaults to OK.
        host.modalActions.push_back([=](Form& dialog) {
            if (memoryItem >= 0) dialog.SelectItem("McaMemory", memoryItem);
            if (stopItem >= 0) dialog.SelectItem("AcqStop", stopItem);
            for (const auto& [control, text] : typing) dialog.EnterText(control, text);
            dialog.Click(button);
        });
    }
};

TEST_F(PhaSetupTest, LoadShowsTheRecordAndNormalisesIt) {
    PhaSetup p;
    testing::FakeHost dialogHost;
    {
        PhaSetupForm dialog(dialogHost, p);
        // The defaults are 1000.0 s shown in 11 characters, 10000 counts in 10 and 1.2 us in 4;
        // McaMemory item 1 is 1024 channels.
        EXPECT_EQ(dialog["PresetRT"].Text, "     1000.0");
        EXPECT_EQ(dialog["PresetSC"].Text, "     10000");
        EXPECT_EQ(dialog["DeadTime"].Text, " 1.2");
        EXPECT_EQ(dialog["McaMemory"].ItemIndex, 1);
        EXPECT_EQ(dialog["AcqStop"].ItemIndex, 0);
    }
    // These values are out of range, and the load corrects them in the record itself.
    p.MemorySize = 8192;
    p.PresetTime = 0;
    p.StopCondition = 7;
    SetCommentText(p, "Fe-55");
    PhaSetupForm dialog(dialogHost, p);
    // The load writes back to the record: 8192 channels become 4096, and a preset of 0 becomes 100
    // tenths, shown as 10.0 s.
    EXPECT_EQ(p.MemorySize, 4096);
    EXPECT_EQ(p.PresetTime, 100);
    EXPECT_EQ(dialog["McaMemory"].ItemIndex, 3);
    EXPECT_EQ(dialog["PresetRT"].Text, "       10.0");
    EXPECT_EQ(dialog["AcqStop"].ItemIndex, 0);  // an unknown stop condition leaves the design item
    EXPECT_EQ(dialog["SpcLabel1"].Text, "Fe-55");
}

TEST_F(PhaSetupTest, StoreConvertsThePresetTimeInSinglePrecisionBeforeTruncating) {
    // These are preset times in seconds and the tenths stored for them. 1677721.7 becomes the
    // float 1677721.75; times 10 gives 16777217.5, which lies above 2^24 and rounds to the float
    // 16777218. 214748358.3 rounds to the float 214748352, and times 10 gives 2147483520. 12.34
    // gives 123.4, which truncates to 123, and spaces around 5 are accepted.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"1000.0", 10000}, {"12.34", 123},    {"0.05", 0},
        {"1677721.7", 16777218}, {"  5 ", 50}, {"214748358.3", 2147483520},
    };
    testing::FakeHost dialogHost;
    for (const auto& [text, tenths] : cases) {
        PhaSetup p;
        PhaSetupForm dialog(dialogHost, p);
        dialog.EnterText("PresetRT", text);
        dialog.Click("OkButton");
        EXPECT_EQ(p.PresetTime, tenths) << text;
        EXPECT_EQ(dialog.Result, ModalResult::Ok);
    }
}

TEST_F(PhaSetupTest, CancelStopsTheStoreAtAnUnconvertibleFieldAndNamesIt) {
    testing::FakeHost dialogHost;
    PhaSetup p;
    PhaSetupForm dialog(dialogHost, p);
    dialog.EnterText("PresetRT", "20");
    dialog.EnterText("PresetSC", "many");
    dialog.EnterText("DeadTime", "3.5");
    // The store on Cancel runs when the dialog closes, which is why Close throws. It stores the
    // fields in order and stops at the first one that does not convert.
    dialog.Click("CancelButton");
    try {
        dialog.Close();
        ADD_FAILURE() << "no conversion error";
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "Preset Counts: 'many' is not a valid integer value");
    }
    // The preset time comes before the bad field and is stored as 200 tenths. The counts keep
    // 10000, and the dead time after them keeps 1.2.
    EXPECT_EQ(p.PresetTime, 200);
    EXPECT_EQ(p.PresetCounts, 10000);
    EXPECT_FLOAT_EQ(p.DeadTimePerEvent, 1.2f);
}

TEST_F(PhaSetupTest, OkRefusesABadFieldStoresNothingSendsNothingAndSelectsTheField) {
    struct Case {
        const char* control;
        const char* text;
        const char* caption;
        const char* why;
    };
    // Each case breaks one field. The limits are 0 to 214748358.3 s, 1 to 2147483647 counts and 0
    // to 100 us. The status text says whether the input is out of range or not a number.
    const Case cases[] = {
        {"PresetRT", "-1", "Preset Time", "Preset Time: '-1' is outside 0 to 214748358.3 s"},
        {"PresetRT", "214748358.4", "Preset Time", "Preset Time: '214748358.4' is outside 0 to 214748358.3 s"},
        {"PresetRT", "abc", "Preset Time", "Preset Time: 'abc' is not a number: 0 to 214748358.3 s"},
        {"PresetSC", "99999999999", "Preset Counts", "Preset Counts: '99999999999' is outside 1 to 2147483647"},
        {"PresetSC", "0", "Preset Counts", "Preset Counts: '0' is outside 1 to 2147483647"},
        {"PresetSC", "12.5", "Preset Counts", "Preset Counts: '12.5' is not a whole number: 1 to 2147483647"},
        {"DeadTime", "100.5", "Dead Time per Event", "Dead Time per Event: '100.5' is outside 0 to 100 us"},
        {"DeadTime", "-0.1", "Dead Time per Event", "Dead Time per Event: '-0.1' is outside 0 to 100 us"},
    };
    Open();
    for (const Case& c : cases) {
        t.traffic.clear();
        const PhaSetup before = Pha();
        // Capturing by reference works because form->Click below runs the action within this
        // iteration.
        host.modalActions.push_back([&](Form& dialog) {
            // A valid 0.5 s preset goes in first, so only the field under test can fail.
            dialog.EnterText("PresetRT", "0.5");
            dialog.EnterText(c.control, c.text);
            dialog.Click("OkButton");
            // OK leaves the dialog open and selects the bad field, and the record keeps its preset
            // time, counts and memory size.
            EXPECT_EQ(dialog.Result, ModalResult::None) << c.text;
            EXPECT_EQ(dialog.TakeSelectedField(), c.control);
            EXPECT_EQ(Pha().PresetTime, before.PresetTime) << c.text;
            EXPECT_EQ(Pha().PresetCounts, before.PresetCounts) << c.text;
            EXPECT_EQ(Pha().MemorySize, before.MemorySize) << c.text;
            // As in the Cancel test above, the store runs at closing, so the field is made
            // convertible after this click.
            dialog.Click("CancelButton");
            dialog.EnterText(c.control, "1");  // Cancel's store is not what this case is about
        });
        form->Click("Button10");
        EXPECT_TRUE(t.traffic.empty()) << c.text;
        EXPECT_EQ(Text("Edit1"), std::string("Error ! SetUp ") + c.caption);
        // The whole status text is compared here.
        EXPECT_EQ(form->Comforts.Status().Texts().File, c.why);
    }
}

TEST_F(PhaSetupTest, EightThousandChannelsStoreFourThousandAndSaySo) {
    // Item 4 (8192 channels) is stored as 4096 and a status message says so.
    Operator({}, "OkButton", 4);
    form->Click("Button10");
    EXPECT_EQ(Pha().MemorySize, 4096);
    EXPECT_EQ(form->Comforts.Status().Texts().File, "PHA memory is at most 4096 channels");
}

TEST_F(PhaSetupTest, OkWithAnInstrumentSendsTheSetUpAndReadsTheStatusBack) {
    Open();
    // The status block read after the set-up reports 4096 channels and cursor 77, and the form
    // takes both from it.
    t.status.SetI16(status::kMemorySize, 4096);
    t.status.SetI16(status::kCursor, 77);
    // Types 12.34 s, 5000 counts and a comment, and picks McaMemory item 4 and AcqStop item 1
    // (stop on counts).
    Operator({{"PresetRT", "12.34"}, {"PresetSC", "5000"}, {"SpcLabel1", "Cu target"}}, "OkButton", 4, 1);
    form->Click("Button10");
    EXPECT_EQ(host.modalForms, Strings{"TXMCA1SetUp"});
    // $M32 asks for 4096 channels, $P123 sets the preset in tenths, $p sets the counts and $D1
    // sets the stop condition.
    EXPECT_EQ(Commands(), (Strings{"$M32;", "$P123;", "$p5000;", "$D1;"}));
    // The status read $R0 comes after the set-up commands.
    EXPECT_EQ(AllTo(1).back(), "$R0;");
    EXPECT_EQ(Pha().MemorySize, 4096);
    EXPECT_EQ(form->State().Memory.MemorySize, 4096);
    EXPECT_EQ(form->State().Acq.AcquisitionMode, 1);
    EXPECT_EQ(form->State().Acq.PresetTimeShown, 123);
    EXPECT_EQ(form->State().Acq.PresetCountsShown, 5000);
    EXPECT_EQ(Text("Edit1"), "$p5000;");
    EXPECT_EQ(Text("Edit12"), "5000");
    EXPECT_EQ(Text("Edit9"), "4096");
    EXPECT_EQ(Text("Edit11"), "0.1sec");
    EXPECT_EQ(Text("Edit14"), "Cu target");
    // The comment also goes into the current spectrum header.
    EXPECT_EQ(HeaderComment(form->State().Memory.CurrentHeader), "Cu target");
    EXPECT_EQ(form->Display().CursorCh, 77);
    EXPECT_EQ(Text("Edit8"), "MCA");
    EXPECT_TRUE((*form)["MCA1Spec"].Checked);
}

TEST_F(PhaSetupTest, OkWhileAWorkMemoryIsShownChecksMcaWithoutShowingItAgain) {
    Open();
    // A work memory is shown, and its ROI, header comment and real time are set so the test can
    // see they survive.
    form->Click("Mem1Spec");
    form->Rois().Entries[0].RoiLch = 100;
    form->Rois().Entries[0].RoiHch = 200;
    SetHeaderComment(form->State().Memory.CurrentHeader, "sample");
    form->State().Acq.RealTime = 321;
    t.traffic.clear();
    Operator({{"PresetRT", "50"}}, "OkButton", 1, 0);
    form->Click("Button10");
    const Strings all = AllTo(1);
    // There is exactly one $R0 and it comes last, so checking MCA1Spec adds no read of its own.
    EXPECT_EQ(std::count(all.begin(), all.end(), "$R0;"), 1);
    EXPECT_EQ(all.back(), "$R0;");
    // Item 1 gives $M8 (1024 channels), 50 s gives 500 tenths and item 0 gives the time stop $D0.
    EXPECT_EQ(Commands(), (Strings{"$M8;", "$P500;", "$D0;"}));
    EXPECT_TRUE((*form)["MCA1Spec"].Checked);
    EXPECT_FALSE((*form)["Mem1Spec"].Checked);
    EXPECT_EQ(form->Session().ShownMemory(), 0);
    EXPECT_EQ(form->Rois().Entries[0].RoiLch, 100);
    EXPECT_EQ(form->Rois().Entries[0].RoiHch, 200);
    EXPECT_EQ(form->State().Acq.RealTime, 321);
    EXPECT_EQ(HeaderComment(form->State().Memory.CurrentHeader), "sample");
}

TEST_F(PhaSetupTest, TimeStopSendsModeZeroAndShowsThePresetTime) {
    Open();
    t.status.SetI16(status::kMemorySize, 512);
    // 0.05 s truncates to 0 tenths, which is sent as $P0 with the time stop.
    Operator({{"PresetRT", "0.05"}}, "OkButton", 0, 0);
    form->Click("Button10");
    EXPECT_EQ(Commands(), (Strings{"$M4;", "$P0;", "$D0;"}));
    EXPECT_EQ(Text("Edit12"), "0");
    EXPECT_EQ(Text("Edit1"), "$P0;");
    // The next opening turns the zero preset into 10.0 s.
    std::string shown;
    host.modalActions.push_back([&](Form& dialog) { shown = dialog["PresetRT"].Text; });
    form->Click("Button10");
    EXPECT_EQ(shown, "       10.0");
}

TEST_F(PhaSetupTest, RefusedMemorySizeLeavesTheMemorySize) {
    Open();
    t.ackFor = [](const std::string& command) { return std::string(command.rfind("$M", 0) == 0 ? "?" : "!"); };
    // With $M refused and an empty status reply, there is no source for a new memory size.
    t.mangle = [](const std::string& command, std::string& reply) {
        if (command == "$R0;") reply.clear();  // and no status to take it from
    };
    Operator({}, "OkButton", 2);
    form->Click("Button10");
    // The record keeps the 2048 that was chosen, but the form's memory size stays 1024.
    EXPECT_EQ(Pha().MemorySize, 2048);
    EXPECT_EQ(form->State().Memory.MemorySize, 1024);
    EXPECT_EQ(Text("Edit9"), "1024");
}

TEST_F(PhaSetupTest, WithoutAnInstrumentTheSetUpGoesIntoTheLiveHeader) {
    // Without an instrument, item 2 (2048 channels), 60 s and 777 counts go into the live header.
    Operator({{"PresetRT", "60"}, {"PresetSC", "777"}, {"SpcLabel1", "bg"}}, "OkButton", 2);
    form->Click("Button10");
    EXPECT_TRUE(t.traffic.empty());
    const SpectrumHeader& live = form->State().Memory.LiveHeader;
    EXPECT_EQ(form->State().Memory.MemorySize, 2048);
    EXPECT_EQ(live.MemorySize, 2048);
    EXPECT_EQ(live.PresetTime, 600);
    EXPECT_EQ(HeaderComment(live), "bg");
    EXPECT_EQ(form->State().Acq.DeadTimeShown, 12);  // the dead time per event, 1.2
    EXPECT_EQ(form->State().Acq.PresetTimeShown, 600);
    EXPECT_EQ(form->State().Acq.PresetCountsShown, 777);
    // The next start carries it (the button is disabled without an instrument; the handler is not).
    form->Acquisition.McaStartClick();
    // The start copies the live header's preset of 600 tenths into the current header.
    EXPECT_EQ(form->State().Memory.CurrentHeader.PresetTime, 600);
}

TEST_F(PhaSetupTest, CancelStoresButSendsNothing) {
    Open();
    // Cancel is pressed with DeadTime 2.5 and item 0 (512 channels).
    Operator({{"DeadTime", "2.5"}}, "CancelButton", 0);
    form->Click("Button10");
    EXPECT_TRUE(t.traffic.empty());
    EXPECT_FLOAT_EQ(Pha().DeadTimePerEvent, 2.5f);
    EXPECT_EQ(Pha().MemorySize, 512);
    // Cancel changes only the record; the form's memory size stays 1024.
    EXPECT_EQ(form->State().Memory.MemorySize, 1024);
}

TEST_F(PhaSetupTest, LongCommentsAreCutToTheirFieldsAtACharacterBoundary) {
    // The current header has a 200-byte comment, and the dialog shows only its first 63 bytes.
    SetHeaderComment(form->State().Memory.CurrentHeader, std::string(200, 'h'));
    std::string shown;
    host.modalActions.push_back([&](Form& dialog) {
        shown = dialog["SpcLabel1"].Text;
        // This is 62 bytes, an escaped two-byte pair and four more bytes. A cut at 63 bytes would
        // split the pair, so the pair and everything after it are dropped, leaving 62 x
        // characters.
        dialog.EnterText("SpcLabel1", std::string(62, 'x') + "\xC3\xA4" + "more");
        dialog.Click("OkButton");
    });
    form->Click("Button10");
    EXPECT_EQ(shown, std::string(63, 'h'));
    EXPECT_EQ(CommentText(Pha()), std::string(62, 'x'));
    // A limit that ends at a character's last byte keeps the character. A limit of 4 inside the
    // three escaped bytes that start at byte 3 cuts back to 2.
    EXPECT_EQ(CutAtCharacter("ab\xC3\xA4", 4), "ab\xC3\xA4");
    EXPECT_EQ(CutAtCharacter("ab\xE2\x82\xAC", 4), "ab");
}

TEST_F(PhaSetupTest, StartUpCreatesBothDialogsOnceWithoutShowingThem) {
    // These are values the start-up load must correct: 8192 channels, a negative preset, a zero
    // multiplier and zero sweeps.
    Pha().MemorySize = 8192;
    Pha().PresetTime = -5;
    form->State().Mcs.DwellMultiplier = 0;
    form->State().Mcs.SweepCount = 0;
    // Creating both dialogs loads them, which corrects the records, and no modal run happens.
    form->Setup.CreateStartupForms();
    EXPECT_TRUE(host.modalForms.empty());
    EXPECT_EQ(Pha().MemorySize, 4096);
    EXPECT_EQ(Pha().PresetTime, 100);
    EXPECT_EQ(form->State().Mcs.DwellMultiplier, 1);
    // A zero sweep count becomes 1000, a zero multiplier becomes 1 and a preset of -5 becomes 100
    // tenths.
    EXPECT_EQ(form->State().Mcs.SweepCount, 1000);
}

}  // namespace
}  // namespace ztmca
