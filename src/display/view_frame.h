#pragma once
// One paint of the plot in two steps: ComputeFrame works out what the plot shows from the
// session's spectrum and the view, changing neither; DrawFrame makes the pixels from the frame
// alone. The frame is kept between paints: a paint that only moves the cursor reuses the columns
// of the last full redraw.
#include <array>
#include <cstddef>
#include <cstdint>

#include "app/app_state.h"
#include "app/energy_calibration.h"
#include "app/plot_decorations.h"
#include "display/display_state.h"
#include "display/plot_mapping.h"
#include "display/plot_overlay.h"
#include "display/plot_trace.h"
#include "graphics/plot_columns.h"
#include "graphics/text_renderer.h"

namespace ztmca {

struct OverlayTrace {
    bool On = false;
    int Columns = 0;  // worked out at the last full redraw
    std::array<std::int32_t, kPlotArrayLength> Top{};
    std::array<std::int32_t, kPlotArrayLength> Bottom{};
};

// The read-outs drawn on the plot in PHA modes, in the units shown.
struct PlotReadouts {
    double PresetTime = 0.0;  // seconds
    double RealTime = 0.0;
    double DeadTime = 0.0;  // percent
    double LiveTime = 0.0;
    double CountRate = 0.0;  // thousands
    double TotalCounts = 0.0;
};

// The spectrum's name as the title shows it: whole, or cut before "..." with the whole name in
// the plot's tooltip. Fixed room, so a paint never allocates.
struct PlotTitle {
    bool Acquiring = false;  // "  * ACQ *" in place of the name
    bool Cut = false;
    std::size_t Bytes = 0;
    std::array<char, 1024> Text{};
};

struct ViewFrame {
    // Worked out at every paint.
    bool Full = false;  // the whole plot, not only the cursor marker
    bool Pha = false;
    ColumnMapping Mapping;
    CountScale Scale;
    PlotGeometry Geometry;
    CursorMarker Cursor;
    std::int32_t CursorCh = 0;
    bool CursorInMemory = false;
    std::int32_t CursorCounts = 0;
    bool CursorEnergyShown = false;  // while the calibration is valid
    float CursorEnergy = 0.0f;

    // Worked out at a full redraw, kept for the paints between.
    bool Dots = false;
    std::int32_t StartCh = 0, EndCh = 0;
    int MemoryChannels = 0;
    std::int32_t VfsIndex = 1;  // within the full-scale table
    bool NumberedAxis = false;
    bool VfsOffsetOn = false;
    std::int32_t VfsOffset = 0;
    Colour TextColour = colours::kWhite;
    Colour DataColour = colours::kGreen;
    PlotArrays Columns;
    std::array<OverlayTrace, kWorkMemories> Overlays{};
    PlotReadouts Readouts;
    // A PHA plot of an idle instrument shows no count rate, and the memory's rate goes to 0 with it.
    bool RateCleared = false;
    PlotTitle Title;
    RoiFrameSums RoiSums;

    // Room for working out an overlay: its columns and its counts scaled to the live time shown.
    PlotArrays OverlayWork;
    ChannelArray NormalisedCounts{};
};

struct FrameInputs {
    const AppState& State;
    const DisplayState& Display;
    const EnergyCalibration& Calibration;
    const PlotDecorations& Rois;
    TextRenderer& Text;  // measures the title
    int Width = 0, Height = 0;
};

void ComputeFrame(const FrameInputs& in, ViewFrame& frame);

struct FrameTargets {
    Bitmap& Plot;
    const Bitmap& Background;
    TextRenderer& Text;
    PlotDecorations& Rois;
    PlotOverlay& Overlay;
};

void DrawFrame(const ViewFrame& frame, const FrameTargets& to);

}  // namespace ztmca
