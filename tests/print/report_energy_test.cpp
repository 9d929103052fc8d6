// The report with the energy axis, and its ROI table page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "print/report_plot.h"
#include "support/main_form_fixture.h"
#include "support/recording_canvas.h"

namespace ztmca {
namespace {

using testing::MainFormTest;
using testing::PageCall;
using testing::PageOp;
using testing::RecordingCanvas;

// Channel k holds k counts in a 1024-channel memory, and the whole memory is in view.
ReportInput Ramp() {
    ReportInput input;
    input.Spectrum.MemorySize = 1024;
    for (int k = 0; k < 1024; ++k) input.Spectrum.Counts[static_cast<std::size_t>(k)] = k;
    input.DispStartCh = 0;
    input.DispEndCh = 1023;
    return input;
}

bool SameCalls(const RecordingCanvas& a, const RecordingCanvas& b) {
    // std::equal with both ends is false when the numbers of calls differ. Pens and font faces are
    // not compared.
    return std::equal(a.calls.begin(), a.calls.end(), b.calls.begin(), b.calls.end(), [](const PageCall& x, const PageCall& y) {
        return x.Op == y.Op && x.X == y.X && x.Y == y.Y && x.X2 == y.X2 && x.Y2 == y.Y2 && x.Text == y.Text &&
               x.Font.Height == y.Font.Height && x.Font.Escapement == y.Font.Escapement;
    });
}

TEST(ReportEnergyAxis, LabelsRoundEnergiesAndTitlesTheUnitOnlyWhenAsked) {
    const ReportInput plain = Ramp();
    RecordingCanvas reference(4800, 6600);
    DrawReportPlot(reference, plain);

    ReportInput calibrated = plain;
    calibrated.Calibration = {1, {'k', 'e', 'V'}, 0.5f, 0.0f};
    RecordingCanvas off(4800, 6600);
    // A calibration alone changes nothing while EnergyAxis is off, and EnergyAxis without a
    // calibration changes nothing either.
    DrawReportPlot(off, calibrated);  // axis off: the page of today
    EXPECT_TRUE(SameCalls(off, reference));
    ReportInput uncalibrated = plain;
    uncalibrated.EnergyAxis = true;
    RecordingCanvas none(4800, 6600);
    DrawReportPlot(none, uncalibrated);  // nothing to label with
    EXPECT_TRUE(SameCalls(none, reference));

    calibrated.EnergyAxis = true;
    RecordingCanvas page(4800, 6600);
    DrawReportPlot(page, calibrated);
    EXPECT_NE(page.FindText("E n e r g y  [  k e V  ]"), nullptr);
    EXPECT_EQ(page.FindText("E n e r g y  [  C h a n n e l  ]"), nullptr);
    // The channel axis's end label, 1023, is not drawn on the energy axis.
    EXPECT_EQ(page.FindText("1023"), nullptr);
    // 0 .. 511.5 keV: labels every 100 keV (channel 2 E), rows of 5610 / 1024 per channel.
    for (const int e : {0, 100, 200, 300, 400, 500}) {
        // Energy e lies at channel 2e. For e = 100, channel 200 gives 200 × 5.478515625 + 660 =
        // 1755.7, so the row is 1755 and the label sits at int(1755 − 33.6) = 1721.
        const PageCall* label = page.FindText(std::to_string(e));
        ASSERT_NE(label, nullptr) << e;
        const int row = static_cast<int>(2.0 * e * static_cast<float>(5610.0 / 1024) + 660);
        EXPECT_EQ(label->Y, static_cast<int>(row - 0.7 * 48)) << e;
    }
    // 600 keV would be channel 1200, past the view.
    EXPECT_EQ(page.FindText("600"), nullptr);
}

TEST(ReportFittedCurves, DrawnOverTheTraceOnlyWhenFitsExist) {
    const ReportInput plain = Ramp();
    RecordingCanvas reference(4800, 6600);
    DrawReportPlot(reference, plain);
    RecordingCanvas same(4800, 6600);
    DrawReportPlot(same, plain);
    EXPECT_TRUE(SameCalls(same, reference));

    ReportInput fitted = plain;
    FittedCurve curve;
    curve.Region = {470, 530};
    curve.Model.PeakCount = 1;
    curve.Model.Peaks[0] = {50000.0, 500.0, 5.0};
    curve.Model.Origin = 470.0;
    curve.Model.Offset = 10.0;
    fitted.FittedCurves.push_back(curve);
    RecordingCanvas page(4800, 6600);
    DrawReportPlot(page, fitted);
    const PageCall* top = nullptr;
    // Counts grow to the right, so the call in the fit's pen with the largest x is the curve's
    // top.
    for (const PageCall& c : page.calls)
        if (c.Pen == colours::kAzure && (c.Op == PageOp::LineTo || c.Op == PageOp::MoveTo) && (!top || c.X > top->X))
            top = &c;
    ASSERT_NE(top, nullptr);
    // The curve's highest point: channel 500's row, at log10 of the peak's height (D = 680).
    const double rowsPerChannel = static_cast<float>(5610.0 / 1024);
    // The centre of channel 500: int(500.5 × 5.478515625) = 2741, plus 660 gives 3401.
    EXPECT_EQ(top->Y, 660 + static_cast<int>(500.5 * rowsPerChannel));
    // erf(0.0707) ≈ 0.0797, so the height is about 10 + 3983 ≈ 3993 and x is about 336 + 3.601 ×
    // 680 ≈ 2785.
    const double height = 10.0 + 50000.0 * std::erf(0.5 / (5.0 * std::sqrt(2.0)));
    EXPECT_NEAR(top->X, 336 + std::log10(height) * 680, 1.0);
}

struct RoiTablePage : MainFormTest {};

TEST_F(RoiTablePage, FollowsThePlotOnlyWhenChecked) {
    host.hasPrinter = true;
    form->SelectItem("ROINoSelect", 4);
    form->EnterText("EditROILow", "100");
    form->EnterText("EditROIHigh", "150");
    form->EnterText("Element", "Cs");
    form->SetChecked("ROIOnCheck", true);
    form->Click("PlotLpt");
    // secondPageStart is the index of the first call on a second page. Zero means the report
    // stayed on one page.
    EXPECT_EQ(host.page.secondPageStart, 0u);
    EXPECT_EQ(host.page.FindText("Calibration: none"), nullptr);

    host.page.Clear();
    // After PrintRoiTable the report gains a second page that holds the calibration line and the
    // ROI entered above.
    form->Click("PrintRoiTable");
    form->Click("PlotLpt");
    ASSERT_GT(host.page.secondPageStart, 0u);
    const std::vector<std::string> texts = host.page.Texts();
    for (const char* text : {"Calibration: none", "ROI", "Net uncertainty [counts]", "4", "Cs", "100", "150"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    for (std::size_t i = 0; i < host.page.secondPageStart; ++i)
        EXPECT_NE(host.page.calls[i].Text, "Calibration: none");
    EXPECT_TRUE(host.page.ended);
}

}  // namespace
}  // namespace ztmca
