// The peaks of the "&Analysis" menu on the main form: the simulated instrument's lines found and
// named after a calibration, the search settings' refusals, fits at the cursor into the status
// bar and the ROI table, and a fit that does not converge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/peak_report.h"
#include "comfort_fixture.h"
#include "support/main_form_fixture.h"

namespace ztmca {
namespace {

using testing::MainFormTest;

struct SimulatedSource {
    SourceKind Source;
    const char* Chosen;
    std::vector<std::string> Expected;  // one named peak for each
};

class SimulatedPeaks : public ::testing::TestWithParam<SimulatedSource> {
protected:
    testing::TempStateHome state;
    testing::FakeHost host;
    testing::FakeLinkClock clock;
    SimulatedTransport transport{clock};
};

TEST_P(SimulatedPeaks, LinesAreFoundAndNamedAfterACalibrationAndNothingElseIsNamed) {
    const SimulatedSource& c = GetParam();
    SimulationOptions options;
    options.Source = c.Source;
    options.InputRate = 20000;
    transport.AddInstrument("ZTSIM001", options);
    const auto owner = std::make_unique<MainForm>(host, transport, clock);
    MainForm& form = *owner;
    form.Click("McaOpen");
    host.modalActions.push_back([](Form& dialog) {
        dialog.EnterText("PresetRT", "30.0");
        dialog.SelectItem("AcqStop", 0);
        dialog.Click("OkButton");
    });
    form.Click("Button10");
    form.Click("McaStart");
    for (int tick = 0; tick < 400 && form["Timer1"].Enabled; ++tick) {
        clock.now += std::chrono::milliseconds(100);
        form.TimerTick("Timer1");
    }
    ASSERT_EQ(form.State().Acq.Acquiring, 0);

    // Channel c of n covers [c, c + 1) x full scale / n.
    const double keVPerChannel = SourceFullScaleKeV(c.Source) / ChannelsInUse(form.State().Memory.MemorySize);
    EnergyCalibration calibration;
    calibration.Valid = 1;
    calibration.Gain = static_cast<float>(keVPerChannel);
    calibration.Offset = static_cast<float>(0.5 * keVPerChannel);
    SetFieldText(calibration.Unit, "keV");
    form.ApplyCalibration(calibration);
    host.modalActions.push_back([&](Form& dialog) {
        dialog.EnterText("LinesChosen", c.Chosen);
        dialog.Click("LinesOk");
    });
    form.Click("Lines1");
    form.Click("PeakSearch1");
    form.Click("PeakFitAll1");

    std::vector<std::string> named;
    for (const PeakRow& row : form.Peaks.Peaks().Rows()) {
        const auto names = PeakLineSuggestions(row, form.Calibration(), form.Peaks.Lines());
        if (names.empty()) continue;
        EXPECT_EQ(row.Status, FitStatus::Converged) << names[0];
        const auto expected = std::find_first_of(c.Expected.begin(), c.Expected.end(), names.begin(), names.end());
        ASSERT_NE(expected, c.Expected.end()) << "named but not a line: " << names[0] << " at ch " << row.Found.Channel;
        named.push_back(*expected);
    }
    std::sort(named.begin(), named.end());
    std::vector<std::string> expected = c.Expected;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(named, expected);
    // The table shows the names in its last column.
    const Control& view = form.PeakWindow["PeakTableView"];
    EXPECT_EQ(view.Cells.size(), form.Peaks.Peaks().Rows().size());
}

INSTANTIATE_TEST_SUITE_P(
    Sources, SimulatedPeaks,
    ::testing::Values(
        // The Compton edge and the backscatter bump lie far from every line of the two.
        SimulatedSource{SourceKind::Gamma, "Cs-137, Ba", {"Cs-137 661.657 keV", "Ba K-alpha"}},
        SimulatedSource{SourceKind::Iron, "Fe", {"Fe K-alpha", "Fe K-beta"}},
        SimulatedSource{SourceKind::Copper, "Cu", {"Cu K-alpha", "Cu K-beta"}},
        SimulatedSource{SourceKind::Zinc, "Zn", {"Zn K-alpha", "Zn K-beta"}},
        // Cu K-beta lies 1.4 FWHM above Zn K-alpha at a fifth of its height: the search sees
        // one peak there, and the group's fit leaves Cu K-beta over.
        SimulatedSource{SourceKind::Brass, "Cu, Zn", {"Cu K-alpha", "Cu K-beta", "Zn K-alpha", "Zn K-beta"}}));

// A Gaussian of known centroid, FWHM and area on a flat background.
void PutPeak(MainForm& form, double centroid, double fwhm, double area, double background) {
    auto& counts = form.State().Memory.MainCounts;
    const double sigma = fwhm / 2.3548;
    for (int ch = 0; ch < 1024; ++ch) {
        const double z = (ch - centroid) / sigma;
        counts[static_cast<std::size_t>(ch)] = static_cast<std::int32_t>(
            std::lround(background + area / (sigma * 2.5066283) * std::exp(-0.5 * z * z)));
    }
}

TEST_F(MainFormTest, FitAtTheCursorGoesToTheStatusBarTheTableAndTheRoiTable) {
    PutPeak(*form, 400.3, 9.0, 30000.0, 20.0);
    form->SelectItem("ROINoSelect", 1);
    form->EnterText("EditROILow", "380");
    form->EnterText("EditROIHigh", "420");
    form->SetChecked("ROIOnCheck", true);
    form->Click("RoiTable1");
    form->Display().CursorCh = 398;
    form->Click("PeakFit1");
    ASSERT_EQ(form->Peaks.Peaks().Rows().size(), 1u);
    const PeakRow& row = form->Peaks.Peaks().Rows()[0];
    ASSERT_EQ(row.Status, FitStatus::Converged);
    EXPECT_NEAR(row.Fit.Centroid, 400.3, 0.05);
    EXPECT_NEAR(row.Fit.Area, 30000.0, 300.0);
    EXPECT_EQ(form->Peaks.Peaks().Curves().size(), 1u);
    const std::string& status = form->Comforts.Status().Texts().File;
    EXPECT_TRUE(status.starts_with("Fit: centroid 400.3")) << status;
    EXPECT_EQ(Text("Edit1"), status);
    // The ROI table window's last two columns hold the fit of the peak inside the ROI.
    const Control& roi = form->RoiWindow["RoiTableView"];
    ASSERT_EQ(roi.Cells.size(), 1u);
    EXPECT_EQ(roi.Items[roi.Items.size() - 2], "Fit centroid");
    EXPECT_TRUE(roi.Cells[0][roi.Items.size() - 2].starts_with("400.3")) << roi.Cells[0][roi.Items.size() - 2];
    EXPECT_TRUE(roi.Cells[0].back().starts_with("300")) << roi.Cells[0].back();
    // A new spectrum makes the fit stale: it goes, with its curve.
    form->Session().NotifySpectrumChanged();
    EXPECT_TRUE(form->Peaks.Peaks().Rows().empty());
    EXPECT_TRUE(form->Peaks.Peaks().Curves().empty());
}

TEST_F(MainFormTest, AFitThatDoesNotConvergeSaysSoAndDrawsNothing) {
    auto& counts = form->State().Memory.MainCounts;
    std::fill(counts.begin(), counts.end(), 0);
    counts[500] = 7;  // one lone count spike: no Gaussian fits it
    form->Display().CursorCh = 500;
    form->Click("PeakFit1");
    ASSERT_EQ(form->Peaks.Peaks().Rows().size(), 1u);
    EXPECT_NE(form->Peaks.Peaks().Rows()[0].Status, FitStatus::Converged);
    EXPECT_TRUE(form->Peaks.Peaks().Curves().empty());
    EXPECT_TRUE(Text("Edit1").starts_with("Fit did not converge: ")) << Text("Edit1");
    // Nowhere near a count, nothing is fitted.
    form->Display().CursorCh = 100;
    form->Click("PeakFit1");
    EXPECT_EQ(Text("Edit1"), "Fit: no peak at the cursor");
}

TEST_F(MainFormTest, SearchSettingsRefuseABadFieldByNameAndKeepTheOldOnes) {
    struct Case {
        const char *Threshold, *MinWidth, *Fwhm;
        const char* Says;
    };
    const Case cases[] = {
        {"abc", "1", "0", "Threshold"}, {"-2", "1", "0", "Threshold"}, {"4", "0", "0", "Minimum width"},
        {"4", "2.5", "0", "Minimum width"}, {"4", "1", "-1", "FWHM"}, {"4", "1", "5000", "FWHM"},
    };
    for (const Case& c : cases) {
        host.modalActions.push_back([&](Form& dialog) {
            dialog.EnterText("SearchThreshold", c.Threshold);
            dialog.EnterText("SearchMinWidth", c.MinWidth);
            dialog.EnterText("SearchFwhm", c.Fwhm);
            dialog.Click("SearchOk");
            EXPECT_EQ(dialog.Result, ModalResult::None) << c.Says;
            EXPECT_TRUE(dialog["SearchResult"].Text.starts_with(c.Says)) << dialog["SearchResult"].Text;
            dialog.Click("SearchCancel");
        });
        form->Click("PeakSearchSettings1");
        EXPECT_EQ(form->Peaks.Settings().Threshold, 4.0);
        EXPECT_EQ(form->Peaks.Settings().MinWidth, 1);
    }
    host.modalActions.push_back([](Form& dialog) {
        dialog.EnterText("SearchThreshold", "5.5");
        dialog.EnterText("SearchMinWidth", "2");
        dialog.EnterText("SearchFwhm", "7");
        dialog.Click("SearchOk");
    });
    form->Click("PeakSearchSettings1");
    EXPECT_EQ(form->Peaks.Settings().Threshold, 5.5);
    EXPECT_EQ(form->Peaks.Settings().MinWidth, 2);
    EXPECT_EQ(form->Peaks.Settings().Fwhm, 7.0);
}

TEST_F(MainFormTest, LinesDialogListsTheChosenLinesAndRefusesAnUnknownName) {
    std::string unknown;
    ASSERT_TRUE(form->Peaks.ChooseLines({"Cu"}, unknown));
    host.modalActions.push_back([](Form& dialog) {
        EXPECT_EQ(dialog["LinesChosen"].Text, "Cu");
        dialog.SelectItem("LinesNuclide", 0);
        dialog.Click("LinesAddNuclide");
        const Control& table = dialog["LinesTable"];
        ASSERT_FALSE(table.Cells.empty());
        EXPECT_NE(std::find_if(table.Cells.begin(), table.Cells.end(),
                               [](const auto& row) { return row[0] == "Cu K-alpha" && row[2].starts_with("0.88"); }),
                  table.Cells.end());
        dialog.EnterText("LinesChosen", "Cu, Xx-99");
        dialog.Click("LinesOk");
        EXPECT_EQ(dialog.Result, ModalResult::None);
        EXPECT_NE(dialog["LinesResult"].Text.find("\"Xx-99\""), std::string::npos) << dialog["LinesResult"].Text;
        dialog.Click("LinesCancel");
    });
    form->Click("Lines1");
    EXPECT_EQ(form->Peaks.LineNames(), std::vector<std::string>{"Cu"});
}

}  // namespace
}  // namespace ztmca
