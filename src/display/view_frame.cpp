// What a paint shows: the columns of the trace and overlays, the read-outs, the title, the ROI
// sums and the cursor, from the spectrum and the view as they stand.
#include <algorithm>
#include <cstdio>
#include <span>
#include <string_view>

#include "display/count_labels.h"
#include "display/view_frame.h"
#include "display/view_readouts.h"

namespace ztmca {
namespace {

bool PhaMode(const AppState& s) { return s.Acq.AcquisitionMode == 0 || s.Acq.AcquisitionMode == 1; }

// Decade is a sixth of the height, so a 300-pixel plot gives 50 pixels per decade. Subtract adds
// VfsOffset when the offset is on and LogOffset when in log scale; an offset of 1000 in linear
// scale subtracts 1000. Reduce is set only when the offset is on or a positive log offset applies.
CountScale ScaleOf(const DisplayState& d, std::int32_t vfsIndex, int height) {
    CountScale scale;
    scale.Log = d.LogScale == 1;
    scale.Height = height;
    scale.Decade = height / 6;
    scale.FullScale = FullScaleTable[static_cast<std::size_t>(vfsIndex)];
    scale.Reduce = d.VfsOffsetOn == 1 || (scale.Log && d.LogOffset > 0);
    scale.Subtract =
        (d.VfsOffsetOn == 1 ? static_cast<std::int64_t>(d.VfsOffset) : 0) + (scale.Log ? d.LogOffset : 0);
    return scale;
}

void FitTitle(const FrameInputs& in, PlotTitle& title) {
    const std::string_view name = in.State.Memory.CurrentName;
    TextRenderer& text = in.Text;
    title.Acquiring = in.State.Acq.Acquiring == 1;
    // The title ends before the preset time's read-out, or, without read-outs, before the plot's end.
    int right = in.Width - 8;
    if (PhaMode(in.State)) {
        char buffer[64];
        right = kPresetReadoutEnd -
                text.TextWidth(FormatReadout(buffer, "%8.1f", in.State.Acq.PresetTimeShown * 0.1)) - 6;
    }
    const int room = right - kTitleX;
    std::size_t bytes = name.size();
    title.Cut = text.TextWidth(name) > room;
    if (title.Cut) {
        const int dots = text.TextWidth(kTitleEllipsis);
        bytes = 0;
        // Walks the prefixes that end on a UTF-8 character start, skipping continuation bytes
        // (10xxxxxx), and keeps the longest one whose width plus the ellipsis fits. If none fits,
        // Bytes stays 0.
        for (std::size_t end = 1; end <= name.size(); ++end) {
            if (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) continue;
            if (text.TextWidth(name.substr(0, end)) + dots > room) break;
            bytes = end;
        }
    }
    // A name longer than the room kept is cut there, at a character's start.
    if (bytes > title.Text.size()) {
        title.Cut = true;
        bytes = title.Text.size();
        while (bytes > 0 && (static_cast<unsigned char>(name[bytes]) & 0xC0) == 0x80) --bytes;
    }
    title.Bytes = bytes;
    std::copy_n(name.begin(), bytes, title.Text.begin());
}

void FillOverlays(const FrameInputs& in, ViewFrame& frame) {
    const DisplayState& d = in.Display;
    const SpectrumMemory& m = in.State.Memory;
    const int columns = std::min(in.Width, kPlotArrayLength);
    for (std::size_t k = 0; k < frame.Overlays.size(); ++k) {
        OverlayTrace& overlay = frame.Overlays[k];
        overlay.On = d.OverlapOn[k] == 1;
        if (!overlay.On) continue;
        // With an invalid mapping the overlay stays marked on but has 0 columns, and its arrays
        // keep their old contents.
        overlay.Columns = frame.Mapping.Valid ? columns : 0;
        if (!frame.Mapping.Valid) continue;
        std::span<const std::int32_t> counts(m.WorkCounts[k].data(),
                                             static_cast<std::size_t>(ChannelsInUse(m.WorkHeaders[k].MemorySize)));
        // Normalised to the live time on display; without both live times the overlay is drawn as measured.
        if (d.OverlayNormalised && in.State.Acq.LiveTime > 0 && m.WorkHeaders[k].LiveTime > 0) {
            ScaleCounts(counts, static_cast<double>(in.State.Acq.LiveTime) / m.WorkHeaders[k].LiveTime,
                        frame.NormalisedCounts);
            counts = std::span<const std::int32_t>(frame.NormalisedCounts.data(), counts.size());
        }
        FillColumns(counts, d.DispStartCh, in.Width, frame.Mapping, frame.Scale, false, frame.OverlayWork);
        std::copy_n(frame.OverlayWork.ColumnTop.begin(), columns, overlay.Top.begin());
        std::copy_n(frame.OverlayWork.ColumnBottom.begin(), columns, overlay.Bottom.begin());
    }
}

void FillFull(const FrameInputs& in, ViewFrame& frame) {
    const DisplayState& d = in.Display;
    const AppState& s = in.State;
    const int w = in.Width, h = in.Height;
    frame.StartCh = d.DispStartCh;
    frame.EndCh = d.DispEndCh;
    frame.NumberedAxis = d.NumberedAxisOn;
    frame.VfsOffsetOn = d.VfsOffsetOn == 1;
    frame.VfsOffset = d.VfsOffset;
    frame.TextColour = d.TextColor;
    frame.DataColour = d.DataColor;
    const std::span<const std::int32_t> counts(s.Memory.MainCounts.data(),
                                               static_cast<std::size_t>(frame.MemoryChannels));
    if (frame.Mapping.Valid) {
        FillColumns(counts, d.DispStartCh, w, frame.Mapping, frame.Scale, frame.Dots, frame.Columns);
    } else {
        // Without a valid mapping, every column is flat on the bottom row, h − 1.
        std::fill_n(frame.Columns.ColumnTop.begin(), std::min(w, kPlotArrayLength), h - 1);
        std::fill_n(frame.Columns.ColumnBottom.begin(), std::min(w, kPlotArrayLength), h - 1);
    }
    FillOverlays(in, frame);
    FitTitle(in, frame.Title);
    frame.RateCleared = frame.Pha && s.Acq.Acquiring == 0;
    // Times held in tenths become seconds and the rate becomes thousands; a RealTime of 125 shows
    // as 12.5.
    frame.Readouts = {s.Acq.PresetTimeShown * 0.1,
                      s.Acq.RealTime * 0.1,
                      s.Acq.DeadTimeShown * 0.1,
                      s.Acq.LiveTime * 0.1,
                      frame.RateCleared ? 0.0 : s.Memory.CountRate * 0.001,
                      s.Memory.TotalCounts * 0.001};
    frame.RoiSums = {};
    // ROI sums are worked out only for PHA frames with a valid mapping; otherwise they stay
    // cleared.
    if (frame.Mapping.Valid && frame.Pha) in.Rois.WorkOutSums(counts, frame.RoiSums);
}

}  // namespace

void ComputeFrame(const FrameInputs& in, ViewFrame& frame) {
    const DisplayState& d = in.Display;
    const AppState& s = in.State;
    // Only a paint with RedrawNeeded set rebuilds the columns, overlays, title, read-outs and
    // sums. Other paints refresh the scale, mapping and cursor fields and reuse the rest.
    frame.Full = d.RedrawNeeded == 1;
    frame.Pha = PhaMode(s);
    frame.MemoryChannels = ChannelsInUse(s.Memory.MemorySize);
    // Indices outside the table (a status block may carry any value) are kept to its ends.
    frame.VfsIndex = std::clamp(d.VfsIndex, 1, kFullScaleEntries - 1);
    frame.Mapping = MapColumns(d.DispStartCh, d.DispEndCh, in.Width);
    frame.Geometry.W = in.Width;
    frame.Geometry.H = in.Height;
    // With an invalid mapping, Step and Ppc keep the values from an earlier paint.
    if (frame.Mapping.Valid) {
        frame.Geometry.Step = frame.Mapping.Step;
        frame.Geometry.Ppc = frame.Mapping.Ppc;
    }
    frame.Scale = ScaleOf(d, frame.VfsIndex, in.Height);
    frame.Dots = d.LineMode == 0;
    if (frame.Full) FillFull(in, frame);

    frame.CursorCh = d.CursorCh;
    frame.Cursor = CursorMarkerAt(frame.Mapping, d.CursorCh, d.DispStartCh, in.Width);
    frame.CursorInMemory = d.CursorCh >= 0 && d.CursorCh < frame.MemoryChannels;
    // A cursor outside the memory shows 0 counts instead of reading past MainCounts. The energy is
    // still computed for its channel whenever the calibration is valid.
    frame.CursorCounts = frame.CursorInMemory ? s.Memory.MainCounts[static_cast<std::size_t>(d.CursorCh)] : 0;
    frame.CursorEnergyShown = in.Calibration.Valid == 1;
    frame.CursorEnergy = frame.CursorEnergyShown ? EnergyOf(in.Calibration, d.CursorCh) : 0.0f;
}

}  // namespace ztmca
