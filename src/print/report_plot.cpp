#include "print/report_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "graphics/round_step.h"

namespace ztmca {
namespace {

constexpr char kFace[] = "Tahoma";
constexpr int kDown = 2700;  // text running down the page
constexpr Colour kGridGreen = 0x008000;
// A trace value this far from the frame is off any page; the bound keeps x0 + value in range
// whatever the counts.
constexpr std::int64_t kOffPage = std::int64_t{1} << 24;

// The five page values pass through single precision before they are cut: 0.85 x 4800 is a hair
// short of 4080 in double precision and reaches it only that way.
int PageValue(double v) { return static_cast<int>(static_cast<float>(v)); }
int Trunc(double v) { return static_cast<int>(v); }

struct Plot {
    PageCanvas& Canvas;
    const ReportInput& In;
    ReportGeometry G;
    int S;       // first displayed channel
    int N;       // displayed channels
    float Q;     // rows per channel
    int Step;    // width of a decade (log) or of a fifth of the full scale (linear)
    int Memory;  // channels in use
    bool EnergyAxisShown = false;

    // "E n e r g y  [  k e V  ]": the unit spaced out as the channel title is.
    std::string SpacedUnitTitle() const {
        std::string title = "E n e r g y  [  ";
        for (const char c : FieldText(In.Calibration.Unit)) {
            title += c;
            title += ' ';
        }
        return title + " ]";
    }

    // The x offset of a channel's counts from the channel axis; not clipped to the frame.
    int Value(int channel) const {
        const std::int32_t count = In.Spectrum.Counts[static_cast<std::size_t>(channel)];
        std::int64_t v = 0;
        if (In.LogScale)
            v = count > 0 ? static_cast<std::int64_t>(std::log10(static_cast<double>(count)) * Step) : 0;
        else
            v = std::int64_t{count} * G.Pw / std::max(In.FullScale, 100);
        return static_cast<int>(std::clamp(v, -kOffPage, kOffPage));
    }
    bool InMemory(int channel) const { return channel >= 0 && channel < Memory; }
    double RowOf(int offset) const { return offset * static_cast<double>(Q); }

    void Row(int r, int value, Colour colour) {
        if (r == 0) {
            Canvas.SetPenColour(colour);
            Canvas.MoveTo(G.X0 + value, G.Y0);
            return;
        }
        Canvas.LineTo(G.X0 + value, G.Y0 + r);
        Canvas.LineTo(G.X0 + value, G.Y0 + r + 1);
    }

    void Trace() {
        if (N < G.Ph) {
            // Fewer channels than rows: each row shows the channel it falls in.
            for (int r = 0; r < G.Ph; ++r) {
                const int k = Trunc(S + r / static_cast<double>(Q));
                if (!InMemory(k)) return;
                Row(r, Value(k), colours::kBlack);
            }
            return;
        }
        // Several channels to a row: the row holds the largest of them.
        int row = 0, best = 0;
        bool pending = false;
        for (int k = S; k < S + N && InMemory(k); ++k) {
            const int r = Trunc(RowOf(k - S));
            if (r >= G.Ph) break;
            if (r != row && pending) {
                Row(row, best, In.DataColor);
                best = 0;
            }
            row = r;
            best = std::max(best, Value(k));
            pending = true;
        }
        if (pending) Row(row, best, In.DataColor);
    }

    // The offset of expected counts, as Value gives it for a channel's counts.
    int ModelValue(double counts) const {
        double v = 0.0;
        if (In.LogScale)
            v = counts > 1.0 ? std::log10(counts) * Step : 0.0;
        else
            v = counts * G.Pw / std::max(In.FullScale, 100);
        return static_cast<int>(std::clamp(v, static_cast<double>(-kOffPage), static_cast<double>(kOffPage)));
    }

    // Each curve through its channels' centres, over the view's part of its region.
    void FittedCurves() {
        for (const FittedCurve& curve : In.FittedCurves) {
            const int first = std::max(curve.Region.First, S), last = std::min(curve.Region.Last, S + N - 1);
            for (int k = first; k <= last; ++k) {
                const int x = G.X0 + ModelValue(ModelCounts(curve.Model, k));
                const int y = G.Y0 + Trunc((k - S + 0.5) * static_cast<double>(Q));
                if (k == first)
                    Canvas.MoveTo(x, y);
                else
                    Canvas.LineTo(x, y);
            }
        }
    }

    void Tick(int x, int y, int toX) {
        Canvas.MoveTo(x, y);
        Canvas.LineTo(toX, y);
    }
    void CountTick(int x) {
        Canvas.MoveTo(x, G.Y0);
        Canvas.LineTo(x, G.Y0 - G.T);
    }

    void Grid() {
        Canvas.SetPen(kGridGreen, 1, PenStyle::Solid, PenMode::Copy);
        const int lines = In.LogScale ? 6 : 5;
        for (int i = 0; i <= lines; ++i) {
            const int x = G.X0 + i * Step + 1;
            Canvas.MoveTo(x, G.Y0);
            Canvas.LineTo(x, G.Y0 + G.Ph);
        }
    }

    void CountTicks() {
        if (In.LogScale) {
            for (int i = 0; i <= 5; ++i) {
                const int p = i * Step + 1;
                CountTick(G.X0 + p);
                for (int j = 2; j <= 9; ++j) CountTick(G.X0 + p + Trunc(std::log10(j) * Step + 0.5));
            }
            CountTick(G.X0 + 6 * Step);
            return;
        }
        for (int i = 0; i <= 4; ++i) {
            const int p = i * Step + 1;
            CountTick(G.X0 + p);
            for (int j = 1; j <= 9; ++j) CountTick(G.X0 + p + (j * Step) / 10);
        }
        CountTick(G.X0 + 5 * Step);
    }

    // The first tick past the start, then one every step; the first is drawn even when the view
    // is shorter than a step.
    int FirstOffset(int step) const { return (S / step + 1) * step - S; }
    int TickY(int offset) const { return Trunc(RowOf(offset) + G.Y0); }

    void ChannelTicks(const ChannelSteps& steps) {
        Tick(G.X0, G.Y0, G.X0 - G.T);
        Tick(G.X0, G.Y0 + G.Ph, G.X0 - G.T);
        for (const auto& [step, toX] : {std::pair{steps.Minor, Trunc(G.X0 - 0.5 * G.T)}, std::pair{steps.Major, G.X0 - G.T}}) {
            const int o = FirstOffset(step);
            Tick(G.X0, TickY(o), toX);
            for (int j = 1; j <= N / step - 1; ++j) Tick(G.X0, TickY(o + j * step), toX);
        }
    }

    void Text(int x, int y, const char* format, auto... values) {
        char text[128];
        std::snprintf(text, sizeof text, format, values...);
        Canvas.TextOut(x, y, text);
    }

    void CountLabels() {
        const int y = Trunc(G.Y0 - 3.5 * G.T);
        if (In.LogScale) {
            for (int i = 0; i <= 6; ++i) Text(G.X0 + G.T + i * Step, y, "10E+%02d", i);
            return;
        }
        const std::int32_t f = std::max(In.FullScale, 100);
        const bool thousands = f >= 5000;
        const std::int32_t d = thousands ? f / 1000 : f;
        for (int i = 1; i <= 5; ++i) Text(G.X0 + G.T + i * Step, y, thousands ? "%d k" : "%d", d * i / 5);
    }

    void ChannelLabels(const ChannelSteps& steps) {
        Text(G.X0, G.Y0, "%d", S);
        Text(G.X0, G.Y0 + G.Ph - 2 * G.T, "%d", S + N - 1);
        const int m = steps.Major;
        const int o = FirstOffset(m);
        for (int j = 0; j <= N / m - 1; ++j)
            Text(G.X0 - G.T, Trunc(TickY(o + j * m) - 0.7 * G.T), "%d", (S / m + 1) * m + j * m);
    }

    // The energy of a (fractional) channel's row, and the rows of round energies.
    bool EnergyRises() const {
        const double e0 = EnergyAt(In.Calibration, S), e1 = EnergyAt(In.Calibration, S + N - 1);
        return In.Calibration.Valid != 0 && e1 > e0 && std::isfinite(e1 - e0);
    }
    int EnergyY(double energy) const {
        return Trunc((ChannelOfEnergy(In.Calibration, energy) - S) * static_cast<double>(Q) + G.Y0);
    }
    double EnergyStep() const {
        return RoundStep((EnergyAt(In.Calibration, S + N - 1) - EnergyAt(In.Calibration, S)) / 10.0);
    }

    void EnergyTicks() {
        Tick(G.X0, G.Y0, G.X0 - G.T);
        Tick(G.X0, G.Y0 + G.Ph, G.X0 - G.T);
        const double step = EnergyStep(), e0 = EnergyAt(In.Calibration, S), e1 = EnergyAt(In.Calibration, S + N - 1);
        for (const auto& [interval, toX] : {std::pair{step / 5.0, Trunc(G.X0 - 0.5 * G.T)}, std::pair{step, G.X0 - G.T}})
            for (double k = std::ceil(e0 / interval); k * interval <= e1; k += 1.0) Tick(G.X0, EnergyY(k * interval), toX);
    }

    void EnergyLabels() {
        const double step = EnergyStep(), e0 = EnergyAt(In.Calibration, S), e1 = EnergyAt(In.Calibration, S + N - 1);
        const int decimals = StepDecimals(step);
        for (double k = std::ceil(e0 / step); k * step <= e1; k += 1.0) {
            const double e = std::fabs(k * step) < 0.5 * step ? 0.0 : k * step;
            Text(G.X0 - G.T, Trunc(EnergyY(k * step) - 0.7 * G.T), "%.*f", decimals, e);
        }
    }

    void Facts() {
        const int dateX = Trunc(G.X0 + G.Pw + 1.1 * G.T);
        const double top = G.Y0 + 0.05 * G.Ph;
        // Each text starts at its place in the design, or after the one before it where the
        // printed face runs wider than the design's.
        constexpr char kDateLabel[] = "Reporting Date: ";
        const int dateY = std::max(Trunc(top + 7 * G.T), Trunc(top) + Canvas.TextWidth(kDateLabel));
        const int timeY = std::max(Trunc(top + 12 * G.T), dateY + Canvas.TextWidth(In.ReportDate) + G.T / 2);
        Canvas.TextOut(dateX, Trunc(top), kDateLabel);
        Canvas.TextOut(dateX, dateY, In.ReportDate);
        Canvas.TextOut(dateX, timeY, In.ReportTime);

        const int labelY = Trunc(G.Y0 + 0.8 * G.Ph), valueY = Trunc(G.Y0 + 0.85 * G.Ph);
        const int right = G.X0 + G.Pw;
        const SpectrumHeader& h = In.Spectrum.Header;
        struct Place {
            int X, Y;
        };
        // A value goes below its label, after the label's width where the face runs wide.
        const auto line = [&](int x, const char* label) {
            Canvas.TextOut(x, labelY, label);
            return Place{x, std::max(valueY, labelY + Canvas.TextWidth(label))};
        };
        const Place file = line(right - G.T, "File  Name: ");
        Canvas.TextOut(file.X, file.Y, In.Spectrum.FileName);
        const Place comment = line(Trunc(right - 2.5 * G.T), "Data Com.: ");
        Canvas.TextOut(comment.X, comment.Y, HeaderComment(h));
        const Place date = line(right - 4 * G.T, "Acq.  Date: ");
        Text(date.X, date.Y, "%4d /%2d /%2d  %2d :%2d :%2d", h.Year, h.Month, h.Day, h.Hour, h.Minute, h.Second);
        const Place real = line(Trunc(right - 5.5 * G.T), "Real  Time: ");
        Text(real.X, real.Y, "%8.1f", h.RealTime * 0.1);
        const Place live = line(right - 7 * G.T, "Live  Time: ");
        Text(live.X, live.Y, "%8.1f", h.LiveTime * 0.1);
        line(Trunc(right - 8.5 * G.T), "Sample ID: ");
    }

    void Titles() {
        const int title = Trunc(1.5 * G.T);
        Canvas.SetFont({kFace, title, kDown, kDown});
        const int middle = Trunc(G.Y0 + 0.4 * G.Ph);
        Canvas.TextOut(G.X0 - 2 * G.T, middle, EnergyAxisShown ? SpacedUnitTitle() : "E n e r g y  [  C h a n n e l  ]");
        Canvas.TextOut(Trunc(G.X0 + G.Pw + 1.7 * G.T), middle, "[  Velmora  C o . ,]");
        Canvas.SetFont({kFace, title, 0, 0});
        Canvas.TextOut(Trunc(G.X0 + 0.4 * G.Pw), G.Y0 - 7 * G.T, "I n t e n s i t y  [  C o u n t s  ]");
    }
};

}  // namespace

ReportGeometry ReportGeometryFor(int pageWidth, int pageHeight) {
    return {PageValue(0.07 * pageWidth), PageValue(0.1 * pageHeight), PageValue(0.85 * pageWidth),
            PageValue(0.85 * pageHeight), PageValue(0.01 * pageWidth)};
}

ChannelSteps ChannelStepsFor(int n) {
    if (n > 4000) return {500, 100};
    if (n > 2000) return {250, 50};
    if (n > 1000) return {100, 20};
    if (n > 500) return {50, 10};
    if (n > 200) return {10, 10};
    // Short views: a labelled tick at most every tenth of the axis and never more than twenty
    // labels, so the rotated numbers never run into each other.
    if (n > 100) return {10, 2};
    if (n > 40) return {5, 1};
    if (n > 20) return {2, 1};
    return {1, 1};
}

void DrawReportPlot(PageCanvas& canvas, const ReportInput& input) {
    const ReportGeometry g = ReportGeometryFor(canvas.PageWidth(), canvas.PageHeight());
    // A view whose end lies before its start prints as its first channel alone.
    const int n = std::max(1, input.DispEndCh - input.DispStartCh + 1);
    Plot plot{canvas, input, g, input.DispStartCh, n, static_cast<float>(static_cast<double>(g.Ph) / n),
              input.LogScale ? g.Pw / 6 : g.Pw / 5, ChannelsInUse(input.Spectrum.MemorySize)};

    canvas.SetPen(colours::kBlack, 2, PenStyle::Solid, PenMode::Copy);
    canvas.SetBrush(colours::kBlack, BrushStyle::Clear);
    plot.Trace();
    if (!input.FittedCurves.empty()) {
        canvas.SetPen(colours::kAzure, 2, PenStyle::Solid, PenMode::Copy);
        plot.FittedCurves();
    }
    plot.Grid();
    canvas.SetPen(colours::kBlack, 1, PenStyle::Solid, PenMode::Copy);
    canvas.Rectangle(g.X0, g.Y0, g.X0 + g.Pw, g.Y0 + g.Ph);
    plot.CountTicks();
    const ChannelSteps steps = ChannelStepsFor(n);
    plot.EnergyAxisShown = input.EnergyAxis && plot.EnergyRises();
    if (plot.EnergyAxisShown)
        plot.EnergyTicks();
    else
        plot.ChannelTicks(steps);

    canvas.SetFont({kFace, g.T, kDown, kDown});
    canvas.SetBrush(colours::kBlack, BrushStyle::Clear);
    plot.CountLabels();
    if (plot.EnergyAxisShown)
        plot.EnergyLabels();
    else
        plot.ChannelLabels(steps);
    plot.Facts();
    plot.Titles();
}

void DrawReportSecondPage(PageCanvas& canvas, const ReportInput& input) {
    const ReportGeometry g = ReportGeometryFor(canvas.PageWidth(), canvas.PageHeight());
    const int line = 2 * g.T;
    canvas.SetPen(colours::kBlack, 1, PenStyle::Solid, PenMode::Copy);
    canvas.SetBrush(colours::kBlack, BrushStyle::Clear);
    canvas.SetFont({kFace, Trunc(1.5 * g.T), 0, 0});
    int y = g.Y0 / 2;
    for (const std::string& text : input.SecondPageLines) {
        canvas.TextOut(g.X0, y, text);
        y += line;
    }
    if (input.SecondPageTable.empty()) return;
    y += line;
    // The columns share the width of the plot's frame.
    const std::size_t columns = input.SecondPageTable.front().size();
    const int width = columns > 0 ? g.Pw / static_cast<int>(columns) : g.Pw;
    canvas.SetFont({kFace, g.T, 0, 0});
    for (const auto& row : input.SecondPageTable) {
        for (std::size_t j = 0; j < row.size() && j < columns; ++j)
            canvas.TextOut(g.X0 + static_cast<int>(j) * width, y, row[j]);
        y += line;
    }
}

}  // namespace ztmca
