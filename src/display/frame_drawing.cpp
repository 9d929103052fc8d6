// The pixels of a frame: background, read-outs, scale labels, title, ROI marks, trace, overlays,
// what other presenters draw over the trace, and the cursor marker. Only the plot changes.
#include <algorithm>
#include <cstdio>
#include <string_view>

#include "display/count_labels.h"
#include "display/view_frame.h"
#include "display/view_readouts.h"

namespace ztmca {
namespace {

constexpr Colour kReadoutColour = colours::kCyan;
constexpr Colour kAcquiringColour = colours::kRed;
constexpr Colour kCursorColour = colours::kRed;
// Captured traces of WK1, WK2 and WK3.
constexpr Colour kOverlayColours[kWorkMemories] = {colours::kYellow, colours::kMagenta, colours::kOrange};

// Six time and rate read-outs in three columns, right-aligned at their x, on rows 5 and 18.
void DrawReadouts(const PlotReadouts& r, const FrameTargets& to) {
    char buffer[64];
    TextRenderer& text = to.Text;
    text.DrawTextEndingAt(to.Plot, kPresetReadoutEnd, 5, FormatReadout(buffer, "%8.1f", r.PresetTime), kReadoutColour);
    text.DrawTextEndingAt(to.Plot, 175, 18, FormatReadout(buffer, "%8.1f", r.RealTime), kReadoutColour);
    text.DrawTextEndingAt(to.Plot, 275, 5, FormatReadout(buffer, "%8.1f", r.DeadTime), kReadoutColour);
    text.DrawTextEndingAt(to.Plot, 275, 18, FormatReadout(buffer, "%8.1f", r.LiveTime), kReadoutColour);
    text.DrawTextEndingAt(to.Plot, 375, 5, FormatReadout(buffer, "%8.2f", r.CountRate), kReadoutColour);
    text.DrawTextEndingAt(to.Plot, 375, 18, FormatReadout(buffer, "%8.2f", r.TotalCounts), kReadoutColour);
}

void DrawScaleLabels(const ViewFrame& f, const FrameTargets& to) {
    if (f.Scale.Log) return;
    // VfsIndex indexes both tables directly, so it must lie within 0..22.
    const std::size_t index = static_cast<std::size_t>(f.VfsIndex);
    to.Text.DrawText(to.Plot, 10, 18, FullScaleLabels[index], f.TextColour);
    if (f.NumberedAxis)
        DrawCountLabels(to.Plot, to.Text, f.VfsOffsetOn ? f.VfsOffset : 0, FullScaleTable[index], f.TextColour);
    if (f.VfsOffsetOn) {
        char buffer[32];
        // The offset is shown in whole thousands, truncated: 25400 shows as "(  25K)".
        const int length = std::snprintf(buffer, sizeof buffer, "(%4dK)", f.VfsOffset / 1000);
        to.Text.DrawText(to.Plot, 4, 31, std::string_view(buffer, static_cast<std::size_t>(std::clamp(length, 0, 31))),
                         f.TextColour);
    }
}

void DrawTitle(const ViewFrame& f, const FrameTargets& to) {
    // While acquiring, the marker replaces the file name.
    if (f.Title.Acquiring) {
        to.Text.DrawText(to.Plot, kTitleX, 5, "  * ACQ *", kAcquiringColour);
        return;
    }
    const std::string_view name(f.Title.Text.data(), f.Title.Bytes);
    to.Text.DrawText(to.Plot, kTitleX, 5, name, f.TextColour);
    // A cut name is followed by the ellipsis, placed right after the drawn width of the name.
    if (f.Title.Cut) to.Text.DrawText(to.Plot, kTitleX + to.Text.TextWidth(name), 5, kTitleEllipsis, f.TextColour);
}

void DrawOverlays(const ViewFrame& f, const FrameTargets& to) {
    for (std::size_t k = 0; k < f.Overlays.size(); ++k) {
        const OverlayTrace& overlay = f.Overlays[k];
        if (!overlay.On) continue;
        // k also indexes kOverlayColours, which has kWorkMemories entries. The column count never
        // runs past the plot's width.
        DrawOverlay(to.Plot, overlay.Top, overlay.Bottom, std::min(overlay.Columns, to.Plot.Width()),
                    kOverlayColours[k]);
    }
}

}  // namespace

void DrawFrame(const ViewFrame& f, const FrameTargets& to) {
    const int w = f.Geometry.W;
    // A frame that is not full skips all of this and only draws the cursor marker on the plot as
    // it already stands.
    if (f.Full) {
        // Starting from the background copy wipes the previous frame's trace and labels.
        to.Plot.CopyFrom(to.Background);
        // Read-outs and ROI marks appear only in PHA modes.
        if (f.Pha) DrawReadouts(f.Readouts, to);
        DrawScaleLabels(f, to);
        DrawTitle(f, to);
        // A range without channels shows no ROI marks and no trace.
        if (f.Mapping.Valid) {
            if (f.Pha) to.Rois.DrawMarks(to.Plot, to.Text, f.Columns, f.Geometry, f.StartCh);
            if (f.Dots)
                DrawDotTrace(to.Plot, f.Columns, f.Mapping, f.StartCh, w, f.MemoryChannels, f.Scale.Log,
                             f.DataColour);
            else
                DrawLineTrace(to.Plot, f.Columns, f.Mapping, w, f.DataColour);
        }
        // Overlays are drawn even when the range has no channels.
        DrawOverlays(f, to);
        // Other presenters draw after the trace and overlays, so their marks lie on top.
        if (f.Mapping.Valid && f.Pha)
            to.Overlay.DrawOverTrace(to.Plot, to.Text,
                                     {f.Columns, f.Mapping, f.Scale, f.StartCh, f.EndCh, w, f.TextColour});
    }
    // Drawn last, on every frame, so the cursor stays above everything else.
    DrawCursorMarker(to.Plot, f.Columns, f.Cursor, kCursorColour);
}

}  // namespace ztmca
