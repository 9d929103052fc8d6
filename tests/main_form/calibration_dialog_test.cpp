// The calibration dialog on the main form: points as "L_Ch." takes them, Exec Calib's line from
// two of them, and refusals that change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "main_form/tool_tips.h"
#include "main_form/lines_dialog.h"
#include "main_form/search_settings_dialog.h"
#include "support/main_form_fixture.h"

namespace ztmca {
namespace {

using testing::MainFormTest;

// AddAt takes a point at whatever channel the display cursor is on, so the cursor is set before
// the energy is entered.
struct CalibrationDialogTest : MainFormTest {
    CalibrationDialog& dialog() { return form->CalibDialog; }
    void AddAt(std::int32_t cursor, const char* energy) {
        form->Display().CursorCh = cursor;
        dialog().EnterText("CalibEnergy", energy);
        dialog().Click("CalibAddCursor");
    }
};

TEST_F(CalibrationDialogTest, TwoPointsAppliedGiveExecCalibsLineFromTheSameTexts) {
    // A snapped centroid is taken with the two decimals "L_Ch." writes.
    for (int i = 0; i < 11; ++i) form->State().Memory.MainCounts[static_cast<std::size_t>(95 + i)] = i == 5 ? 900 : 10 * i;
    form->Display().CursorCh = 100;
    form->Click("SnapPeak");
    form->Click("LengCh");
    // LengCh writes the cursor into LowCh; that text is the reference the dialog's first point
    // must match at float precision.
    const std::string lowText = (*form)["LowCh"].Text;
    dialog().EnterText("CalibEnergy", "59.5409");
    dialog().Click("CalibAddCursor");
    AddAt(1700, "661.657");
    ASSERT_EQ(dialog().Points.size(), 2u);
    // Compared as float, because std::stof parses lowText at that precision.
    EXPECT_EQ(static_cast<float>(dialog().Points[0].Channel), std::stof(lowText));
    dialog().Click("CalibApply");
    EXPECT_EQ(dialog().Result, ModalResult::Ok);
    const EnergyCalibration fitted = form->Calibration();

    // LowCh still holds the snapped channel, so only the high channel and the energies are entered
    // for Exec Calib.
    form->EnterText("HiCh", "1700");
    form->EnterText("LoEng", "59.5409");
    form->EnterText("HiEng", "661.657");
    form->EnterText("ChKev", "keV");
    form->Click("EngCalib");
    // Exact equality: both paths must arrive at the same gain and offset from the same texts.
    EXPECT_EQ(fitted.Gain, form->Calibration().Gain);
    EXPECT_EQ(fitted.Offset, form->Calibration().Offset);
    EXPECT_EQ(EnergyOf(fitted, 1234), EnergyOf(form->Calibration(), 1234));
}

TEST_F(CalibrationDialogTest, RefusedFitsLeaveTheCalibrationAndSayWhy) {
    form->Calibration() = {1, {'k', 'e', 'V'}, 0.25f, 1.0f};
    const EnergyCalibration before = form->Calibration();
    // One point (100, 50) is refused; a second at channel 100 is refused; after removing it, (300,
    // 40) falls below 50 keV and is refused.
    AddAt(100, "50");
    dialog().Click("CalibApply");
    EXPECT_EQ((*form)["Edit1"].Text, "Error ! Calibration needs more points");
    AddAt(100, "60");
    dialog().Click("CalibApply");
    EXPECT_EQ((*form)["Edit1"].Text, "Error ! Calibration two points on one channel");
    dialog().Click("CalibRemove");  // the last point goes
    AddAt(300, "40");
    dialog().Click("CalibApply");
    EXPECT_EQ((*form)["Edit1"].Text, "Error ! Calibration energy not increasing");
    // A non-numeric energy adds no point, so the count stays at two.
    AddAt(500, "nothing");
    EXPECT_EQ(dialog().Points.size(), 2u);
    EXPECT_EQ(form->Calibration().Gain, before.Gain);
    EXPECT_EQ(form->Calibration().Offset, before.Offset);
    EXPECT_FALSE(form->Calibration().Fitted);
    EXPECT_EQ(dialog().Result, ModalResult::None);
    // A quadratic needs a third point; the line list fills the energy in the unit.
    dialog().SelectItem("CalibModel", 1);
    EXPECT_EQ(dialog()["CalibResult"].Text, "Error ! Calibration needs more points");
    // With the unit eV, choosing the Cs-137 line fills in 661.657 keV as 661657.
    dialog().EnterText("CalibUnit", "eV");
    const auto& items = dialog()["CalibLine"].Items;
    const auto cs = std::find(items.begin(), items.end(), "Cs-137 661.657 keV");
    ASSERT_NE(cs, items.end());
    dialog().SelectItem("CalibLine", static_cast<int>(cs - items.begin()));
    EXPECT_EQ(dialog()["CalibEnergy"].Text, "661657");
}

// Each control of the seven analysis forms must have a non-empty tooltip under its form's class
// name; the two dialogs are built with empty inputs only to list their controls.
TEST_F(CalibrationDialogTest, EveryControlOfTheAnalysisWindowsHasATooltip) {
    SearchSettings settings;
    const SearchSettingsDialog search(host, settings, {}, [](std::string_view) {});
    const std::vector<std::string> chosen;
    const LinesDialog lines(host, {chosen, {}, {}});
    for (const Form* f : std::initializer_list<const Form*>{&form->CalibDialog, &form->RoiWindow, &form->PeakWindow,
                                                             &search, &lines, &form->Arithmetic.BgDialog,
                                                             &form->Arithmetic.AddDialog})
        for (const Control& c : f->Controls()) EXPECT_FALSE(ToolTipFor(f->ClassName(), c.Name).empty()) << c.Name;
}

}  // namespace
}  // namespace ztmca
