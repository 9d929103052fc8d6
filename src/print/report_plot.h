#pragma once
// The one-page report of the displayed spectrum, drawn onto a printer page. The page is read
// turned a quarter turn: channels run down the page, counts grow to the right.
#include <cstdint>
#include <string>

#include "app/spectrum_snapshot.h"
#include "graphics/page_canvas.h"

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

}  // namespace ztmca
