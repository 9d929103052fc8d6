#pragma once
// The one-page report of the displayed spectrum, drawn onto a printer page. The page is read
// turned a quarter turn: channels run down the page, counts grow to the right.
#include <cstdint>
#include <string>
#include <vector>

#include "app/energy_calibration.h"

#include "app/spectrum_snapshot.h"
#include "graphics/page_canvas.h"
#include "peaks/peak_fit.h"

namespace ztmca {

struct ReportInput {
    // Counts, memory size, file name, and the header's comment, start date, real and live time.
    SpectrumSnapshot Spectrum;
    std::int32_t DispStartCh = 0;
    std::int32_t DispEndCh = 1023;
    bool LogScale = true;
    std::int32_t FullScale = 100;  // counts at the top of the linear scale
    Colour DataColor = colours::kGreen;
    std::string ReportDate;  // the printing date and time as the desktop writes them
    std::string ReportTime;
    // The energy axis: the channel axis labelled in energy at round values (with a calibration).
    bool EnergyAxis = false;
    EnergyCalibration Calibration;
    // Fitted peaks' curves, drawn over the trace when there are any.
    std::vector<FittedCurve> FittedCurves;
    // The "ROI table page" after the plot: text lines (the calibration), then a table whose first
    // row holds the titles. Both empty: the report is the one page.
    std::vector<std::string> SecondPageLines;
    std::vector<std::vector<std::string>> SecondPageTable;
};

// Page values, all in device pixels.
struct ReportGeometry {
    int X0, Y0, Pw, Ph, T;
};
ReportGeometry ReportGeometryFor(int pageWidth, int pageHeight);

// Major and minor channel tick steps for a view of n channels; both positive, the minor step
// divides the major one.
struct ChannelSteps {
    int Major, Minor;
};
ChannelSteps ChannelStepsFor(int n);

void DrawReportPlot(PageCanvas& canvas, const ReportInput& input);
void DrawReportSecondPage(PageCanvas& canvas, const ReportInput& input);

}  // namespace ztmca
