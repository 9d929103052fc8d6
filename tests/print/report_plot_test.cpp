// The report page on a recording canvas of 4800 x 6600 device pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "print/report_plot.h"
#include "support/recording_canvas.h"

namespace ztmca {
namespace {

using testing::PageCall;
using testing::PageOp;
using testing::RecordingCanvas;

// For a 4800 × 6600 page: x0 is 0.07 of the width, y0 is 0.1 of the height, the plot is 0.85 of
// each, and t is 0.01 of the width.
constexpr int kX0 = 336, kY0 = 660, kPw = 4080, kPh = 5610, kT = 48;

// The input starts with a memory size of 8192 and channel k holding k counts, before any View
// narrows it.
struct ReportTest : ::testing::Test {
    RecordingCanvas page{4800, 6600};
    ReportInput input;

    ReportTest() {
        input.Spectrum.MemorySize = 8192;
        for (int k = 0; k < kMaxChannels; ++k) input.Spectrum.Counts[static_cast<std::size_t>(k)] = k;
    }
    void View(int start, int end) {
        input.DispStartCh = start;
        input.DispEndCh = end;
    }
    // The trace's x for each row it reaches (y - y0), from its first move and its line pairs.
    std::map<int, int> TraceRows() const {
        std::map<int, int> rows;
        for (const PageCall& c : page.calls) {
            if (c.PenWidth != 2 || c.Op == PageOp::TextOut) continue;
            if (c.Op == PageOp::MoveTo) rows[0] = c.X;
            // A row's first line ends where the next row's begins: the later one names that row.
            if (c.Op == PageOp::LineTo) rows[c.Y - kY0] = c.X;
        }
        return rows;
    }
    Colour TraceColour() const {
        for (const PageCall& c : page.calls)
            if (c.Op == PageOp::LineTo && c.PenWidth == 2) return c.Pen;
        return 0xFFFFFFFF;
    }
    // Counts black lines that start at x0 and end at toX: t/2 long for minor ticks and t for major
    // ones.
    int Ticks(int toX) const {
        int n = 0;
        for (std::size_t i = 1; i < page.calls.size(); ++i) {
            const PageCall& c = page.calls[i];
            n += c.Op == PageOp::LineTo && c.X == toX && page.calls[i - 1].X == kX0 && c.Pen == colours::kBlack;
        }
        return n;
    }
};

TEST_F(ReportTest, PageValuesPassThroughSinglePrecision) {
    // Formed any wider than double the products fall a hair short, and the plot would lose a
    // pixel in both directions without the rounding to single precision.
    ASSERT_EQ(static_cast<int>(static_cast<long double>(0.85) * 4800), 4079);
    ASSERT_EQ(static_cast<int>(static_cast<long double>(0.85) * 6600), 5609);
    const ReportGeometry g = ReportGeometryFor(4800, 6600);
    EXPECT_EQ(g.X0, kX0);
    EXPECT_EQ(g.Y0, kY0);
    EXPECT_EQ(g.Pw, kPw);
    EXPECT_EQ(g.Ph, kPh);
    EXPECT_EQ(g.T, kT);

    DrawReportPlot(page, input);
    const PageCall* frame = nullptr;
    // The frame is the last Rectangle on the page.
    for (const PageCall& c : page.calls)
        if (c.Op == PageOp::Rectangle) frame = &c;
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(std::tuple(frame->X, frame->Y, frame->X2, frame->Y2), std::tuple(kX0, kY0, kX0 + kPw, kY0 + kPh));
    EXPECT_EQ(frame->Brush, BrushStyle::Clear);
}

TEST_F(ReportTest, AViewShorterThanThePageIsDrawnChannelByChannelInBlack) {
    View(0, 1023);
    DrawReportPlot(page, input);
    EXPECT_EQ(TraceColour(), colours::kBlack);
    const std::map<int, int> rows = TraceRows();
    // Rows 0 to 5609 each get a line, and the last line ends on row 5610 (1024 × q), which gives
    // kPh + 1 entries.
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(kPh + 1));  // every row and the end of the last
    const float q = static_cast<float>(5610.0 / 1024);          // about 5.48 rows per channel
    // Row r shows channel int(r / q). Row 1000 is channel 182, drawn at 336 + int(2.2601 × 680) =
    // 1872. Rows 6 and 7 both show channel 1, whose log of 0 puts them at x0.
    for (int r : {6, 7, 1000, 5609}) {
        const int k = static_cast<int>(r / static_cast<double>(q));
        EXPECT_EQ(rows.at(r), kX0 + static_cast<int>(std::log10(k) * (kPw / 6))) << r;
    }
    EXPECT_EQ(rows.at(0), kX0);  // channel 0 holds no counts: the left edge
}

TEST_F(ReportTest, AFullMemoryHoldsEachRowsPeakInTheDataColour) {
    View(0, 8191);
    input.DataColor = colours::kBlue;
    input.Spectrum.Counts[8191] = 1000000;
    input.Spectrum.Counts[4000] = 0;
    DrawReportPlot(page, input);
    EXPECT_EQ(TraceColour(), colours::kBlue);
    const std::map<int, int> rows = TraceRows();
    // q = 2805 / 4096 ≈ 0.685 rows a channel, so several channels share a row.
    const float q = static_cast<float>(5610.0 / 8192);
    // Channel 0 opens row 0; the last channel falls on the last row, its peak the last value.
    EXPECT_EQ(rows.begin()->first, 0);
    EXPECT_EQ(static_cast<int>(8191 * static_cast<double>(q)), kPh - 1);
    // The 10^6 counts are six decades: 6 × 680 = 4080 = kPw, the right edge.
    EXPECT_EQ(rows.at(kPh - 1), kX0 + kPw);
    // The row of channel 4000 also holds a neighbour: the larger value shows.
    const int r = static_cast<int>(4000 * static_cast<double>(q));
    EXPECT_GT(rows.at(r), kX0 + static_cast<int>(std::log10(3990) * 680));
}

TEST_F(ReportTest, ZeroCountsDrawAtTheLeftEdgeOnTheLogScale) {
    input.Spectrum.Counts.fill(0);
    View(100, 299);
    DrawReportPlot(page, input);
    for (const auto& [row, x] : TraceRows()) EXPECT_EQ(x, kX0) << row;
}

TEST_F(ReportTest, TheTraceEndsWithTheMemoryAndHugeCountsStayOnTheNumberLine) {
    input.Spectrum.MemorySize = 512;
    input.LogScale = false;
    input.FullScale = 100;
    input.Spectrum.Counts[10] = 2147483647;
    input.Spectrum.Counts[20] = -2147483647;
    View(0, 1023);
    DrawReportPlot(page, input);
    const std::map<int, int> rows = TraceRows();
    // The 512-channel memory ends half way through the view: 512 × 5.4785 = 2805 = kPh / 2. The
    // bound allows a few rows past that.
    EXPECT_LT(rows.rbegin()->first, kPh / 2 + 4);  // channel 512 lies half way down
    for (const auto& [row, x] : rows) EXPECT_LT(std::abs(x - kX0), 1 << 25) << row;
}

TEST_F(ReportTest, CountLabelsFollowTheScale) {
    struct Case {
        bool log;
        int fullScale;
        std::vector<std::string> labels;
    };
    // Log labels start at x0 + t, in steps of 680 for each decade. Linear labels start one step of
    // 816 in, so "5 k" sits at 336 + 48 + 816 = 1200. A step of 1000 reads "1 k" at full scale
    // 5000, but "1000" at 2500.
    const Case cases[] = {
        {true, 100, {"10E+00", "10E+01", "10E+02", "10E+03", "10E+04", "10E+05", "10E+06"}},
        {false, 25000, {"5 k", "10 k", "15 k", "20 k", "25 k"}},
        {false, 5000, {"1 k", "2 k", "3 k", "4 k", "5 k"}},
        {false, 2500, {"500", "1000", "1500", "2000", "2500"}},
    };
    for (const Case& c : cases) {
        page.Clear();
        input.LogScale = c.log;
        input.FullScale = c.fullScale;
        DrawReportPlot(page, input);
        const int step = c.log ? kPw / 6 : kPw / 5;
        for (std::size_t i = 0; i < c.labels.size(); ++i) {
            const PageCall* label = page.FindText(c.labels[i]);
            ASSERT_NE(label, nullptr) << c.labels[i];
            EXPECT_EQ(label->X, kX0 + kT + static_cast<int>(i + (c.log ? 0 : 1)) * step) << c.labels[i];
            EXPECT_EQ(label->Y, kY0 - 168) << c.labels[i];  // y0 - 3.5 t
            EXPECT_EQ(label->Font.Escapement, 2700);
        }
    }
}

TEST_F(ReportTest, AThousandChannelsTickEveryTwentyAndLabelEveryHundred) {
    View(0, 1023);
    DrawReportPlot(page, input);
    // Minor ticks every 20 channels give int(1024 / 20) = 51. Majors every 100 give ten, plus the
    // two ends.
    EXPECT_EQ(ChannelStepsFor(1024).Major, 100);
    EXPECT_EQ(ChannelStepsFor(1024).Minor, 20);
    EXPECT_EQ(Ticks(kX0 - kT / 2), 1024 / 20);
    EXPECT_EQ(Ticks(kX0 - kT), 2 + 1024 / 100);  // the two ends and the major ticks
    const float q = static_cast<float>(5610.0 / 1024);
    for (int channel = 100; channel <= 1000; channel += 100) {
        const PageCall* label = page.FindText(std::to_string(channel));
        ASSERT_NE(label, nullptr) << channel;
        const int y = static_cast<int>(channel * static_cast<double>(q) + kY0);
        EXPECT_EQ(label->X, kX0 - kT);
        // For channel 100: 547.85 + 660 gives y = 1207, and the label sits at int(1207 − 33.6) =
        // 1173.
        EXPECT_EQ(label->Y, static_cast<int>(y - 0.7 * kT));
    }
    EXPECT_EQ(page.FindText("1100"), nullptr);
    // The last channel's label is placed at y0 + ph − 2t = 6174, not at its own row.
    EXPECT_EQ(page.FindText("1023")->Y, kY0 + kPh - 2 * kT);
}

TEST(ReportSteps, ShortViewsGetPositiveReadableSteps) {
    const ReportGeometry g = ReportGeometryFor(4800, 6600);
    // At n = 200 the label spacing needs a major step of 7 or more: 7 × 5610 / 200 = 196, while 6
    // gives only 168, below 192.
    for (int n = 1; n <= 200; ++n) {
        const ChannelSteps s = ChannelStepsFor(n);
        ASSERT_GT(s.Minor, 0) << n;
        ASSERT_EQ(s.Major % s.Minor, 0) << n;
        EXPECT_LE(n / s.Major, 20) << n;
        // Neighbouring labels (at most four digits, about 2.5 t long) stay clear of each other.
        EXPECT_GE(s.Major * g.Ph / n, 4 * g.T) << n;
    }
    // The table takes over above 200 channels.
    EXPECT_EQ(ChannelStepsFor(201).Major, 10);
    EXPECT_EQ(ChannelStepsFor(4001).Major, 500);
}

TEST_F(ReportTest, TheFactBlockNamesTheSpectrumAndThePrinting) {
    input.Spectrum.FileName = "gamma.dat";
    SetHeaderComment(input.Spectrum.Header, "Cs-137 check");
    SpectrumHeader& h = input.Spectrum.Header;
    h.Year = 2026, h.Month = 3, h.Day = 7, h.Hour = 8, h.Minute = 5, h.Second = 9;
    h.RealTime = 1234;
    h.LiveTime = 1200;
    input.ReportDate = "2026/12/11";
    input.ReportTime = "09:30:15";
    DrawReportPlot(page, input);

    // Labels sit at 660 + 4488 = 5148, and values at int(5428.5) = 5428. Each column is 72 pixels
    // (1.5 t) left of the one before, starting from 4368.
    const int labelY = static_cast<int>(kY0 + 0.8 * kPh), valueY = static_cast<int>(kY0 + 0.85 * kPh);
    struct Line {
        int x;
        const char* label;
        const char* value;
    };
    const Line lines[] = {
        {kX0 + kPw - kT, "File  Name: ", "gamma.dat"},
        {kX0 + kPw - 120, "Data Com.: ", "Cs-137 check"},
        {kX0 + kPw - 4 * kT, "Acq.  Date: ", "2026 / 3 / 7   8 : 5 : 9"},
        {kX0 + kPw - 264, "Real  Time: ", "   123.4"},
        {kX0 + kPw - 7 * kT, "Live  Time: ", "   120.0"},
        {kX0 + kPw - 408, "Sample ID: ", nullptr},
    };
    for (const Line& l : lines) {
        const PageCall* label = page.FindText(l.label);
        ASSERT_NE(label, nullptr) << l.label;
        EXPECT_EQ(std::pair(label->X, label->Y), std::pair(l.x, labelY)) << l.label;
        if (!l.value) continue;
        const PageCall* value = page.FindText(l.value);
        ASSERT_NE(value, nullptr) << l.value;
        EXPECT_EQ(std::pair(value->X, value->Y), std::pair(l.x, valueY)) << l.value;
    }
    // int(4416 + 52.8) = 4468 and int(660 + 280.5) = 940. The date lands at int(1276.5) = 1276 and
    // the time at int(1516.5) = 1516.
    const int dateX = static_cast<int>(kX0 + kPw + 1.1 * kT);
    const int top = static_cast<int>(kY0 + 0.05 * kPh);
    EXPECT_EQ(std::pair(page.FindText("Reporting Date: ")->X, page.FindText("Reporting Date: ")->Y),
              std::pair(dateX, top));
    EXPECT_EQ(page.FindText("2026/12/11")->Y, static_cast<int>(kY0 + 0.05 * kPh + 7 * kT));
    EXPECT_EQ(page.FindText("09:30:15")->Y, static_cast<int>(kY0 + 0.05 * kPh + 12 * kT));

    const PageCall* label = page.FindText("File  Name: ");
    EXPECT_EQ(label->Font.Face, "Tahoma");
    EXPECT_EQ(label->Font.Height, kT);
    EXPECT_EQ(label->Font.Orientation, 2700);
    const PageCall* energy = page.FindText("E n e r g y  [  C h a n n e l  ]");
    EXPECT_EQ(std::tuple(energy->X, energy->Y, energy->Font.Height, energy->Font.Escapement),
              std::tuple(kX0 - 2 * kT, static_cast<int>(kY0 + 0.4 * kPh), 72, 2700));
    const PageCall* maker = page.FindText("[  Velmora  C o . ,]");
    EXPECT_EQ(maker->X, static_cast<int>(kX0 + kPw + 1.7 * kT));
    const PageCall* intensity = page.FindText("I n t e n s i t y  [  C o u n t s  ]");
    EXPECT_EQ(std::tuple(intensity->X, intensity->Y, intensity->Font.Escapement),
              std::tuple(static_cast<int>(kX0 + 0.4 * kPw), kY0 - 7 * kT, 0));
}

TEST_F(ReportTest, WideTextsPushTheirNeighboursDownThePageNeverOverThem) {
    // Two fifths of 48 pixels a character on the recording page: the date's 26 run 499 pixels.
    input.ReportDate = "Saturday, 12 December 2026";
    input.ReportTime = "21:35:02";
    input.Spectrum.FileName = "a.dat";
    DrawReportPlot(page, input);
    const int top = static_cast<int>(kY0 + 0.05 * kPh);
    const PageCall* date = page.FindText(input.ReportDate);
    ASSERT_NE(date, nullptr);
    // The time would sit 12t = 576 below top, but the date already reaches 7t + 499 = 835 below
    // it. So the time moves to 835 + t/2 = 859 below top, which is y = 1799.
    EXPECT_EQ(date->Y, top + 7 * kT);
    EXPECT_EQ(page.FindText("21:35:02")->Y, top + 7 * kT + 499 + kT / 2);
}

TEST_F(ReportTest, GridLinesAreGreenAndThinOnBothScales) {
    for (bool log : {true, false}) {
        page.Clear();
        input.LogScale = log;
        DrawReportPlot(page, input);
        std::vector<int> xs;
        // Each grid line sits one pixel right of its division: the first log line after x0 is at
        // 336 + 680 + 1 = 1017.
        for (const PageCall& c : page.calls)
            if (c.Op == PageOp::LineTo && c.Pen == 0x008000) {
                EXPECT_EQ(c.PenWidth, 1);
                EXPECT_EQ(c.Y, kY0 + kPh);
                xs.push_back(c.X);
            }
        const int step = log ? kPw / 6 : kPw / 5;
        ASSERT_EQ(xs.size(), log ? 7u : 6u);
        for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(xs[i], kX0 + static_cast<int>(i) * step + 1);
    }
}

}  // namespace
}  // namespace ztmca
