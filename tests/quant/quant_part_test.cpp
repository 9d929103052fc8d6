// The main window's standards commands: a standard from the selected ROI, a table loaded back
// into ROIs, and the fit followed by the editor.
#include <gtest/gtest.h>

#include "main_form/main_form.h"
#include "quant_fixture.h"
#include "support/recording_transport.h"

namespace ztmca {
namespace {

using testing::PeakSpectrum;
using testing::QuantTest;
using testing::WriteSpectrum;

// ShowSelectedRoi puts the selected ROI's number into the AddStd caption. AddStdClick then copies
// that ROI's window and element into the slot with the same index, and takes the file name from
// the displayed spectrum's name.
TEST_F(QuantTest, AStandardComesFromTheSelectedRoiAndTheDisplayedSpectrumsName) {
    RoiEntry& roi = rois.Entries[3];
    roi.RoiLch = 390;
    roi.RoiHch = 420;
    SetFieldText(roi.ElementName, "Cu-Ka");
    rois.SelectedRoi = 3;
    quant.ShowSelectedRoi();
    EXPECT_EQ(caption, "Add Standard from ROI # 3");
    // A name with a non-ASCII letter and a space is stored unchanged.
    currentName = "cu ö.dat";
    Slot(3).ConvFactor = 0.7f;
    quant.AddStdClick();
    EXPECT_EQ(Slot(3).Active, 1);
    EXPECT_EQ(Slot(3).WindowStart, 390);
    EXPECT_EQ(Slot(3).WindowEnd, 420);
    EXPECT_EQ(FieldText(Slot(3).ElementName), "Cu-Ka");
    EXPECT_EQ(FieldText(Slot(3).SpecFileName), "cu ö.dat");
    // The CF already in the slot is not reset by adding the standard.
    EXPECT_EQ(Slot(3).ConvFactor, 0.7f);
    EXPECT_EQ(status, "");
}

// The file field holds at most 31 bytes of name before its end. 32 'a's are too long, and 30 'a's
// plus 'ö' (two bytes in UTF-8) make 32 bytes, also too long. 31 'a's fit, and an empty name is
// refused as not saved.
TEST_F(QuantTest, ANameTheFileFieldCannotHoldMakesNoStandard) {
    struct Case {
        std::string Name;
        const char* Status;
        int Active;
    };
    for (const Case& c : {Case{"", kStdNotSaved, 0}, Case{std::string(32, 'a'), kStdNameTooLong, 0},
                          Case{std::string(30, 'a') + "ö", kStdNameTooLong, 0}, Case{std::string(31, 'a'), "", 1}}) {
        // The slot and status are reset for each case, so a failed case cannot inherit the
        // previous one's result.
        Slot(0) = StdEntry{};
        status.clear();
        currentName = c.Name;
        quant.AddStdClick();
        EXPECT_EQ(status, c.Status) << c.Name;
        EXPECT_EQ(Slot(0).Active, c.Active) << c.Name;
    }
    EXPECT_EQ(FieldText(Slot(0).SpecFileName), std::string(31, 'a'));
}

// Loading writes each active standard's window into the ROI with the same index, marked defined,
// switched off even if it was on, and coloured 0xFF0000. The status shows the count, "2", and the
// last ROI set becomes the selected one.
TEST_F(QuantTest, LoadingSetsTheStandardsWindowsAsBlueRoisThatAreOff) {
    WriteSpectrum(dir / "s.dat", std::vector<std::int32_t>(1024, 1));
    MakeStandard(0, "Cu", "s.dat", 100, 140);
    MakeStandard(1, "Zn", "s.dat", 200, 260);
    rois.Entries[1].On = 1;
    // The table is encoded to a file so that the load reads it back through the dialog path.
    std::array<std::uint8_t, kStdTableBytes> bytes{};
    EncodeStdTable(quant.Dm().Table, bytes);
    std::ofstream(dir / "t.ref", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    host.paths = {Path("t.ref")};
    quant.LoadStdClick();
    EXPECT_EQ(status, "2");
    EXPECT_TRUE(quant.StdLoaded());
    for (auto [r, lo, hi] : {std::tuple{0, 100, 140}, std::tuple{1, 200, 260}}) {
        const RoiEntry& roi = rois.Entries[r];
        EXPECT_EQ(roi.RoiLch, lo);
        EXPECT_EQ(roi.RoiHch, hi);
        EXPECT_EQ(roi.Defined, 1);
        EXPECT_EQ(roi.On, 0);
        EXPECT_EQ(roi.Color, 0xFF0000);
    }
    EXPECT_EQ(ElementText(rois.Entries[1]), "Zn");
    EXPECT_EQ(rois.SelectedRoi, 1);
    EXPECT_EQ(caption, "Add Standard from ROI # 1");
}

// Slots 2 and 5 set ROIs 2 and 5 only, ROIs 0 and 1 stay undefined, and the selection ends on 5,
// the last slot loaded.
TEST_F(QuantTest, StandardsInOtherSlotsGoBackToTheRoisOfTheirSlots) {
    WriteSpectrum(dir / "s.dat", std::vector<std::int32_t>(1024, 1));
    MakeStandard(2, "Cu", "s.dat", 100, 140);
    MakeStandard(5, "Zn", "s.dat", 200, 260);
    host.paths = {""};
    quant.LoadStdClick();
    EXPECT_EQ(rois.Entries[2].RoiLch, 100);
    EXPECT_EQ(rois.Entries[5].RoiLch, 200);
    EXPECT_EQ(rois.Entries[0].Defined, 0);
    EXPECT_EQ(rois.Entries[1].Defined, 0);
    EXPECT_EQ(rois.SelectedRoi, 5);
}

// A standard whose spectrum is missing makes the load report "0" and leave StdLoaded false, with
// no ROI set and one error. The fit then asks for the table again and hits the same error, so no
// editor opens and the K-ratio stays 5.
TEST_F(QuantTest, AMissingStandardShowsZeroKeepsTheRoisAndStopsTheFit) {
    MakeStandard(0, "Cu", "gone.dat", 100, 140);
    host.paths = {""};
    quant.LoadStdClick();
    EXPECT_EQ(status, "0");
    EXPECT_FALSE(quant.StdLoaded());
    EXPECT_EQ(rois.Entries[0].Defined, 0);
    EXPECT_EQ(host.errors.size(), 1u);
    // The fit asks for the table, meets the same missing spectrum and fits nothing.
    Slot(0).KRatioPct = 5.0f;
    host.paths = {""};
    quant.MLSQfitClick();
    EXPECT_EQ(host.errors.size(), 2u);
    EXPECT_TRUE(host.modalForms.empty());
    EXPECT_EQ(Slot(0).KRatioPct, 5.0f);
}

// With no table loaded, the first fit opens one file dialog. It is cancelled, so the table in
// memory is used, and after the fit the editor opens and is closed with Ok, which causes the
// single redraw. After LoadStdClick (the second dialog), the next fit asks for nothing, and its
// editor closes without Ok and redraws nothing.
TEST_F(QuantTest, TheFitAsksForATableUntilOneIsLoadedThenOpensTheEditor) {
    const auto cu = PeakSpectrum(1024, {{400, 9, 2000}});
    WriteSpectrum(dir / "cu.dat", cu);
    MakeStandard(0, "Cu", "cu.dat", 370, 430);
    Display(cu);
    host.paths = {""};
    host.modalActions.push_back([](Form& editor) { editor.Click("EditOk"); });
    quant.MLSQfitClick();
    EXPECT_EQ(host.fileDialogs.size(), 1u);
    EXPECT_EQ(host.modalForms, std::vector<std::string>{"TEditStd"});
    EXPECT_FLOAT_EQ(Slot(0).KRatioPct, 100.0f);
    EXPECT_EQ(redraws, 1);

    // Once loaded, no dialog; a cancelled editor redraws nothing.
    host.paths = {""};
    quant.LoadStdClick();
    quant.MLSQfitClick();
    EXPECT_EQ(host.fileDialogs.size(), 2u);
    EXPECT_EQ(host.modalForms.size(), 2u);
    EXPECT_EQ(redraws, 1);
}

// A window 800..860 where the reference is flat gives a zero pivot. The FitError escapes
// MLSQfitClick before the editor could open.
TEST_F(QuantTest, AZeroPivotReachesTheErrorReportAndOpensNoEditor) {
    const auto cu = PeakSpectrum(1024, {{400, 9, 2000}});
    WriteSpectrum(dir / "cu.dat", cu);
    MakeStandard(0, "Cu", "cu.dat", 800, 860);
    Display(cu);
    host.paths = {""};
    EXPECT_THROW(quant.MLSQfitClick(), FitError);
    EXPECT_TRUE(host.modalForms.empty());
}

// Through the main form, the load shows the count in Edit1 and selects ROI 1, the last one set.
// The ROI list, the low-channel box and the AddStd caption all follow that ROI.
TEST_F(QuantTest, AfterAGoodLoadTheRoiListShowsTheLastRoiTheLoadSet) {
    WriteSpectrum(dir / "s.dat", std::vector<std::int32_t>(1024, 1));
    MakeStandard(0, "Cu", "s.dat", 100, 140);
    MakeStandard(1, "Zn", "s.dat", 200, 260);
    std::array<std::uint8_t, kStdTableBytes> bytes{};
    EncodeStdTable(quant.Dm().Table, bytes);
    std::ofstream(dir / "t.ref", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    testing::RecordingTransport t;
    MainForm form(host, t);
    host.paths = {Path("t.ref")};
    form.Click("LoadStd");
    EXPECT_EQ(form["Edit1"].Text, "2");
    EXPECT_EQ(form["ROINoSelect"].ItemIndex, 1);
    EXPECT_EQ(form["EditROILow"].Text, "200");
    EXPECT_EQ(form["AddStd"].Text, "Add Standard from ROI # 1");
}

}  // namespace
}  // namespace ztmca
