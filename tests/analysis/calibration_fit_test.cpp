/*
 * Tests the least-squares energy calibration and the library of calibration lines. A two-point
 * linear fit must give exactly the gain and offset of the classic two-point routine, and a
 * quadratic fit must recover a curve that passes exactly through its points. A weighted fit is
 * checked against reference coefficients and residuals. Each refused fit must leave the result
 * untouched and have a message. The line library must hold both gamma and X-ray lines, and the CSV
 * parser must drop rows it cannot use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/calibration_fit.h"
#include "analysis/line_library.h"

namespace ztmca {
namespace {

// EXPECT_EQ on doubles, not EXPECT_NEAR: the fit's coefficients must equal the float gain and
// offset of ComputeCalibration, widened to double, bit for bit.
TEST(CalibrationFit, TwoPointsGiveExecCalibsLineBitForBit) {
    struct Case {
        CalibrationPoint a, b;
    } cases[] = {
        {{100.0, 1.0}, {1000.0, 10.0}},
        {{1000.0, 10.0}, {100.0, 1.0}},  // given high first: the higher channel is still the high point
        {{511.37, 59.5409}, {3307.81, 661.657}},
        {{12.25, 8.041}, {15.5, 8.905}},
    };
    for (const Case& c : cases) {
        const CalibrationPoint points[] = {c.a, c.b};
        CalibrationFit fit;
        ASSERT_EQ(FitCalibration(points, CalibrationModel::Linear, 4096, fit), FitOutcome::Done);
        // The low and high points are chosen by channel, not by the order given, so the second
        // case, given as (1000, 10) then (100, 1), still uses 100 as the low channel.
        const CalibrationPoint& low = c.a.Channel < c.b.Channel ? c.a : c.b;
        const CalibrationPoint& high = c.a.Channel < c.b.Channel ? c.b : c.a;
        float gain = 0.0f, offset = 0.0f;
        ASSERT_EQ(ComputeCalibration(static_cast<float>(low.Channel), static_cast<float>(high.Channel),
                                     static_cast<float>(low.Energy), static_cast<float>(high.Energy), gain, offset),
                  CalibrationOutcome::Done);
        EXPECT_EQ(fit.Model.C1, static_cast<double>(gain));
        EXPECT_EQ(fit.Model.C0, static_cast<double>(offset));
        EXPECT_EQ(fit.Model.C2, 0.0);
        // Set as the calibration, its read-out is the one "Exec Calib" gives.
        EnergyCalibration fitted, classic{1, {}, gain, offset};
        SetFittedCalibration(fitted, fit.Model, 4096, "keV");
        // Channels 0 and 4095 are the two ends of the 4096-channel memory the fit was given.
        for (const std::int32_t ch : {0, 17, 512, 4095}) EXPECT_EQ(EnergyOf(fitted, ch), EnergyOf(classic, ch));
    }
}

TEST(CalibrationFit, QuadraticReturnsTheCurveOfFivePoints) {
    // The energies are computed from the curve itself, so a correct fit leaves residuals of only
    // double rounding.
    const Coefficients curve{-1.25, 0.3712, 2.5e-6};
    std::vector<CalibrationPoint> points;
    for (const double ch : {40.0, 900.5, 2000.0, 3100.25, 8000.0})
        points.push_back({ch, curve.C0 + ch * (curve.C1 + ch * curve.C2)});
    CalibrationFit fit;
    ASSERT_EQ(FitCalibration(points, CalibrationModel::Quadratic, 8192, fit), FitOutcome::Done);
    // The energy span is about 3114.7 keV: 13.602 at channel 40 and 3128.35 at channel 8000. The
    // residual bound is therefore about 3.1e-3 keV, and the bound in channels is about 8.2e-3.
    const double range = points.back().Energy - points.front().Energy;
    for (int i = 0; i < 5; ++i) {
        EXPECT_LT(std::fabs(fit.Residual[static_cast<std::size_t>(i)]), 1e-6 * range);
        EXPECT_LT(std::fabs(fit.ResidualChannels[static_cast<std::size_t>(i)]), 1e-6 * 8192);
    }
    EXPECT_NEAR(fit.Model.C2, curve.C2, 1e-12);
    EXPECT_NEAR(fit.Model.C1, curve.C1, 1e-9);
    EXPECT_NEAR(fit.Model.C0, curve.C0, 1e-6);
}

// Reference: numpy.polyfit(x, y, deg, w=1/sigma, 1 where no sigma), residuals y - polyval(p, x).
TEST(CalibrationFit, WeightedFitMatchesPolyfit) {
    // The third field is a sigma. A 0.0 here means no sigma, which the reference fit weights as 1.
    const CalibrationPoint points[] = {{102.3, 59.54, 0.02},  {410.7, 122.06, 0.05}, {851.2, 244.70, 0.0},
                                       {1333.9, 344.28, 0.1}, {1802.4, 661.66, 0.03}, {2410.0, 778.90, 0.0}};
    struct Case {
        CalibrationModel Model;
        Coefficients Expected;
        double Residuals[6];
    } cases[] = {
        {CalibrationModel::Linear,
         {16.94421508536339, 0.35110894855081837, 0.0},
         {6.677339477887891, -39.0846602551845, -71.10815209182005, -141.0084415573001, 11.877016046641529,
          -84.21678109283562}},
        {CalibrationModel::Quadratic,
         {53.509333255828174, 0.06027232320375503, 0.00015277813425839981},
         {-1.7340594002454068, 18.027049725202517, 29.192775837041182, -61.46307098721917, 3.1937933224623976,
          -307.2163137630897}},
    };
    for (const Case& c : cases) {
        CalibrationFit fit;
        ASSERT_EQ(FitCalibration(points, c.Model, 4096, fit), FitOutcome::Done);
        // Each tolerance is a hundred times the precision expected of the coefficient's magnitude.
        EXPECT_NEAR(fit.Model.C0, c.Expected.C0, 1e-9 * 100);
        EXPECT_NEAR(fit.Model.C1, c.Expected.C1, 1e-12 * 100);
        EXPECT_NEAR(fit.Model.C2, c.Expected.C2, 1e-15 * 100);
        double squares = 0.0;
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(fit.Residual[static_cast<std::size_t>(i)], c.Residuals[i], 1e-8);
            squares += c.Residuals[i] * c.Residuals[i];
        }
        // The RMS is taken over the unweighted residuals of all six points, even in a weighted
        // fit.
        EXPECT_NEAR(fit.RmsResidual, std::sqrt(squares / 6.0), 1e-8);
        // The largest residual is found by magnitude, but keeps its sign. It is -141.008 at point
        // 3 for the line and -307.216 at point 5 for the parabola.
        const double largest = *std::max_element(std::begin(c.Residuals), std::end(c.Residuals),
                                                 [](double a, double b) { return std::fabs(a) < std::fabs(b); });
        EXPECT_EQ(fit.LargestResidual, fit.Residual[static_cast<std::size_t>(
                                           std::find(std::begin(c.Residuals), std::end(c.Residuals), largest) -
                                           std::begin(c.Residuals))]);
    }
}

// fit.Points is set to 7 as a sentinel. A refused fit must not touch the result, so it must still
// read 7 afterwards.
TEST(CalibrationFit, ImpossibleFitsAreRefusedAndLeaveTheResultAlone) {
    // A line needs two points and a parabola three. A repeated channel is refused even among three
    // points, and a NaN energy or a negative sigma is out of range. In the quadratic NotIncreasing
    // case, C2 is -6.25e-5 and C1 is 0.1125, so the slope is zero at channel 900, well before the
    // memory's last channel 2047.
    struct Case {
        std::vector<CalibrationPoint> Points;
        CalibrationModel Model;
        FitOutcome Outcome;
    } cases[] = {
        {{{100.0, 10.0}}, CalibrationModel::Linear, FitOutcome::TooFewPoints},
        {{{100.0, 10.0}, {200.0, 20.0}}, CalibrationModel::Quadratic, FitOutcome::TooFewPoints},
        {{{100.0, 10.0}, {100.0, 20.0}}, CalibrationModel::Linear, FitOutcome::SameChannel},
        {{{100.0, 10.0}, {300.0, 20.0}, {100.0, 11.0}}, CalibrationModel::Quadratic, FitOutcome::SameChannel},
        {{{100.0, 20.0}, {200.0, 10.0}}, CalibrationModel::Linear, FitOutcome::NotIncreasing},
        // Rises through the points, but the parabola turns over before the memory's last channel.
        {{{100.0, 10.0}, {500.0, 40.0}, {900.0, 50.0}}, CalibrationModel::Quadratic, FitOutcome::NotIncreasing},
        {{{100.0, 10.0}, {200.0, NAN}}, CalibrationModel::Linear, FitOutcome::OutOfRange},
        {{{100.0, 10.0}, {200.0, 20.0, -1.0}}, CalibrationModel::Linear, FitOutcome::OutOfRange},
        {std::vector<CalibrationPoint>(kMaxCalibrationPoints + 1, CalibrationPoint{}), CalibrationModel::Linear,
         FitOutcome::TooManyPoints},
    };
    for (const Case& c : cases) {
        CalibrationFit fit;
        fit.Points = 7;
        EXPECT_EQ(FitCalibration(c.Points, c.Model, 2048, fit), c.Outcome);
        EXPECT_EQ(fit.Points, 7);
        // Every refusal the fit can return has a non-empty text to show.
        EXPECT_STRNE(FitOutcomeText(c.Outcome), "");
    }
}

// Gamma lines are checked exactly, in energy and in the "nuclide energy keV" label. X-ray lines
// are checked only to 0.01 keV, and are found by the start of their label.
TEST(LineLibrary, GammaLinesCompiledInAndXRayLinesFromXraylib) {
    const auto& lines = CalibrationLines();
    const auto find = [&](std::string_view label) {
        return std::find_if(lines.begin(), lines.end(), [&](const CalibrationLine& l) { return l.Label.starts_with(label); });
    };
    const auto cs = find("Cs-137 661.657");
    ASSERT_NE(cs, lines.end());
    EXPECT_EQ(cs->EnergyKeV, 661.657);
    EXPECT_EQ(cs->Label, "Cs-137 661.657 keV");
    const auto cu = find("Cu K-alpha");
    ASSERT_NE(cu, lines.end());
    EXPECT_NEAR(cu->EnergyKeV, 8.04, 0.01);
    const auto pb = find("Pb L-alpha");
    ASSERT_NE(pb, lines.end());
    EXPECT_NEAR(pb->EnergyKeV, 10.55, 0.01);
    EXPECT_NE(find("U K-beta"), lines.end());
}

TEST(LineLibrary, RowsWithoutAPositiveEnergyAreSkipped) {
    // Only two rows survive. The "#" line, the header row, "abc", "-1" and the row with an empty
    // name are dropped. CRLF and LF endings both work, extra columns are ignored, and the last row
    // counts without a newline.
    const auto lines = ParseGammaLines("# source\r\nnuclide,energy_keV\r\nCo-60,1173.228,99.85,\r\nX,abc\nY,-1\n,5\nNa-22,511.0");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Label, "Co-60 1173.228 keV");
    EXPECT_EQ(lines[1].EnergyKeV, 511.0);
}

}  // namespace
}  // namespace ztmca
