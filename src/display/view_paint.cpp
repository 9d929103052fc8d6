// The plot redraw: first what the frame shows (columns, count rate, ROI sums, cursor read-out),
// then the drawing of it (read-outs, title, ROIs, trace, overlays, cursor marker, composition),
// which changes no state, so a second paint gives the same picture.
#include <algorithm>
#include <cstdio>
#include <span>
#include <string_view>

#include "app/main_controls.h"
#include "display/count_labels.h"
#include "display/plot_trace.h"
#include "display/view_part.h"

namespace ztmca {
namespace {

constexpr Colour kReadoutColour = colours::kCyan;
constexpr Colour kAcquiringColour = colours::kRed;
constexpr Colour kCursorColour = colours::kRed;
constexpr int kTitleX = 50;
constexpr std::string_view kEllipsis = "...";
// Captured traces of WK1, WK2 and WK3.
constexpr Colour kOverlayColours[3] = {colours::kYellow, colours::kMagenta, colours::kOrange};

std::string_view Formatted(char (&buffer)[64], const char* format, double value) {
    const int length = std::snprintf(buffer, sizeof buffer, format, value);
    return {buffer, static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(sizeof buffer) - 1))};
}

}  // namespace

void ViewPart::PaintBox1Paint() {
    DrawFrame(UpdateFrame());
    ++framesDrawn_;
}

ViewPart::Frame ViewPart::UpdateFrame() {
    DisplayState& d = Display;
    const Bitmap& plot = Bitmaps.PlotBitmap;
    const int w = plot.Width(), h = plot.Height();
    Frame frame;
    // Indices outside the table (a status block may carry any value) are kept to its ends.
    d.VfsIndex = std::clamp(d.VfsIndex, 1, kFullScaleEntries - 1);
    frame.Mapping = MapColumns(d.DispStartCh, d.DispEndCh, w);
    Geometry.W = w;
    Geometry.H = h;
    if (frame.Mapping.Valid) {
        Geometry.Step = frame.Mapping.Step;
        Geometry.Ppc = frame.Mapping.Ppc;
    }
    CountScale& scale = frame.Scale;
    scale.Log = d.LogScale == 1;
    scale.Height = h;
    scale.Decade = h / 6;
    scale.FullScale = FullScaleTable[static_cast<std::size_t>(d.VfsIndex)];
    scale.Reduce = d.VfsOffsetOn == 1 || (scale.Log && d.LogOffset > 0);
    scale.Subtract =
        (d.VfsOffsetOn == 1 ? static_cast<std::int64_t>(d.VfsOffset) : 0) + (scale.Log ? d.LogOffset : 0);
    frame.Dots = d.LineMode == 0;

    if (d.RedrawNeeded == 1) {
        const std::span<const std::int32_t> counts(state_.Memory.MainCounts.data(),
                                                   static_cast<std::size_t>(MemoryChannels()));
        if (frame.Mapping.Valid) {
            FillColumns(counts, d.DispStartCh, w, frame.Mapping, scale, frame.Dots, Plot);
        } else {
            std::fill_n(Plot.ColumnTop.begin(), std::min(w, kPlotArrayLength), h - 1);
            std::fill_n(Plot.ColumnBottom.begin(), std::min(w, kPlotArrayLength), h - 1);
        }
        FillOverlays(frame, w);
        FitTitle();
        if (PhaMode() && state_.Acq.Acquiring == 0) state_.Memory.CountRate = 0.0f;
        if (frame.Mapping.Valid && PhaMode()) links_.Decorations().ComputeSums();
        d.RedrawNeeded = 0;
        frame.Full = true;
    }
    ShowCursorCounts();
    ShowCursorEnergy();
    return frame;
}

void ViewPart::DrawFrame(const Frame& frame) {
    const DisplayState& d = Display;
    Bitmap& plot = Bitmaps.PlotBitmap;
    const int w = plot.Width();
    if (frame.Full) {
        plot.CopyFrom(Bitmaps.PlotBackground);
        if (PhaMode()) DrawReadouts();
        DrawScaleLabels();
        DrawTitle();
        // A range without channels shows no ROI marks and no trace.
        if (frame.Mapping.Valid) {
            if (PhaMode())
                links_.Decorations().DrawMarks(plot, form_.Host(), Plot, Geometry, d.DispStartCh);
            if (frame.Dots)
                DrawDotTrace(plot, Plot, frame.Mapping, d.DispStartCh, w, MemoryChannels(), frame.Scale.Log,
                             d.DataColor);
            else
                DrawLineTrace(plot, Plot, frame.Mapping, w, d.DataColor);
        }
        DrawOverlays();
        if (frame.Mapping.Valid && PhaMode())
            links_.Overlay().DrawOverTrace(plot, form_.Host(),
                                    {Plot, frame.Mapping, frame.Scale, d.DispStartCh, d.DispEndCh, w, d.TextColor});
    }
    DrawCursorMarker(plot, Plot, CursorMarkerAt(frame.Mapping, d.CursorCh, d.DispStartCh, w), kCursorColour);
    ComposePlot();
}

void ViewPart::DrawReadouts() {
    const AppState& s = state_;
    TextRenderer& text = form_.Host();
    Bitmap& plot = Bitmaps.PlotBitmap;
    char buffer[64];
    text.DrawTextEndingAt(plot, 175, 5, Formatted(buffer, "%8.1f", s.Acq.PresetTimeShown * 0.1), kReadoutColour);
    text.DrawTextEndingAt(plot, 175, 18, Formatted(buffer, "%8.1f", s.Acq.RealTime * 0.1), kReadoutColour);
    text.DrawTextEndingAt(plot, 275, 5, Formatted(buffer, "%8.1f", s.Acq.DeadTimeShown * 0.1), kReadoutColour);
    text.DrawTextEndingAt(plot, 275, 18, Formatted(buffer, "%8.1f", s.Acq.LiveTime * 0.1), kReadoutColour);
    text.DrawTextEndingAt(plot, 375, 5, Formatted(buffer, "%8.2f", s.Memory.CountRate * 0.001), kReadoutColour);
    text.DrawTextEndingAt(plot, 375, 18, Formatted(buffer, "%8.2f", s.Memory.TotalCounts * 0.001), kReadoutColour);
}

void ViewPart::DrawScaleLabels() {
    const DisplayState& d = Display;
    if (d.LogScale == 1) return;
    TextRenderer& text = form_.Host();
    Bitmap& plot = Bitmaps.PlotBitmap;
    text.DrawText(plot, 10, 18, FullScaleLabels[static_cast<std::size_t>(d.VfsIndex)], d.TextColor);
    if (d.NumberedAxisOn == 1)
        DrawCountLabels(plot, text, d.VfsOffsetOn == 1 ? d.VfsOffset : 0,
                        FullScaleTable[static_cast<std::size_t>(d.VfsIndex)], d.TextColor);
    if (d.VfsOffsetOn == 1) {
        char buffer[32];
        const int length = std::snprintf(buffer, sizeof buffer, "(%4dK)", d.VfsOffset / 1000);
        text.DrawText(plot, 4, 31, std::string_view(buffer, static_cast<std::size_t>(std::clamp(length, 0, 31))),
                      d.TextColor);
    }
}

void ViewPart::FitTitle() {
    TextRenderer& text = form_.Host();
    const std::string& name = state_.Memory.CurrentName;
    // The title ends before the preset time's read-out, or, without read-outs, before the plot's end.
    int right = Bitmaps.PlotBitmap.Width() - 8;
    if (PhaMode()) {
        char buffer[64];
        right = 175 - text.TextWidth(Formatted(buffer, "%8.1f", state_.Acq.PresetTimeShown * 0.1)) - 6;
    }
    const int room = right - kTitleX;
    titleBytes_ = name.size();
    titleCut_ = text.TextWidth(name) > room;
    if (titleCut_) {
        const int dots = text.TextWidth(kEllipsis);
        titleBytes_ = 0;
        for (std::size_t end = 1; end <= name.size(); ++end) {
            if (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) continue;
            if (text.TextWidth(std::string_view(name).substr(0, end)) + dots > room) break;
            titleBytes_ = end;
        }
    }
    std::string& hint = form_[ctl::PaintBox1].Hint;
    if (titleCut_ ? hint != name : !hint.empty()) hint = titleCut_ ? name : std::string();
}

void ViewPart::DrawTitle() {
    TextRenderer& text = form_.Host();
    Bitmap& plot = Bitmaps.PlotBitmap;
    if (state_.Acq.Acquiring == 1) {
        text.DrawText(plot, kTitleX, 5, "  * ACQ *", kAcquiringColour);
        return;
    }
    const std::string_view name = std::string_view(state_.Memory.CurrentName).substr(0, titleBytes_);
    text.DrawText(plot, kTitleX, 5, name, Display.TextColor);
    if (titleCut_) text.DrawText(plot, kTitleX + text.TextWidth(name), 5, kEllipsis, Display.TextColor);
}

void ViewPart::FillOverlays(const Frame& frame, int width) {
    DisplayState& d = Display;
    const SpectrumMemory& m = state_.Memory;
    const int columns = std::min(width, kPlotArrayLength);
    for (std::size_t k = 0; k < d.OverlapOn.size(); ++k) {
        if (d.OverlapOn[k] != 1) continue;
        d.OverlayColumns[k] = frame.Mapping.Valid ? columns : 0;
        if (!frame.Mapping.Valid) continue;
        std::span<const std::int32_t> counts(m.WorkCounts[k].data(),
                                             static_cast<std::size_t>(ChannelsInUse(m.WorkHeaders[k].MemorySize)));
        // Normalised to the live time on display; without both live times the overlay is drawn as measured.
        if (d.OverlayNormalised == 1 && state_.Acq.LiveTime > 0 && m.WorkHeaders[k].LiveTime > 0) {
            ScaleCounts(counts, static_cast<double>(state_.Acq.LiveTime) / m.WorkHeaders[k].LiveTime,
                        normalisedCounts_);
            counts = std::span<const std::int32_t>(normalisedCounts_.data(), counts.size());
        }
        FillColumns(counts, d.DispStartCh, width, frame.Mapping, frame.Scale, false, overlayColumns_);
        std::copy_n(overlayColumns_.ColumnTop.begin(), columns, d.OverlayTop[k].begin());
        std::copy_n(overlayColumns_.ColumnBottom.begin(), columns, d.OverlayBottom[k].begin());
    }
}

void ViewPart::DrawOverlays() {
    const DisplayState& d = Display;
    for (std::size_t k = 0; k < d.OverlapOn.size(); ++k) {
        if (d.OverlapOn[k] != 1) continue;
        DrawOverlay(Bitmaps.PlotBitmap, d.OverlayTop[k], d.OverlayBottom[k],
                    std::min(d.OverlayColumns[k], Bitmaps.PlotBitmap.Width()), kOverlayColours[k]);
    }
}

}  // namespace ztmca
