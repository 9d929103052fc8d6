#pragma once
// The spectrum display: view state, axes, the plot redraw, the view buttons, the pointer, which
// memory is shown, the colour scheme and the two layouts.
#include <cstdint>
#include <functional>

#include "app/energy_calibration.h"
#include "app/form.h"
#include "display/display_state.h"
#include "app/plot_decorations.h"
#include "display/plot_mapping.h"
#include "display/plot_overlay.h"
#include "display/view_frame.h"
#include "link/acquisition_control.h"
#include "app/roi_table.h"
#include "session/session.h"

namespace ztmca {

// What the main form lends the view: the ROI marks and what is drawn over the trace, held by
// other presenters and reached only through these.
struct ViewLinks {
    std::function<PlotDecorations&()> Decorations;
    std::function<PlotOverlay&()> Overlay;
};

class ViewPart final {
public:
    ViewPart(Form& form, Session& session, AcquisitionControl& control, ViewLinks links);
    ViewPart(const ViewPart&) = delete;
    ViewPart& operator=(const ViewPart&) = delete;

    DisplayState Display;
    DisplayBitmaps Bitmaps;
    // What the last paint showed: its columns and geometry are what the pointer and marks map by.
    const ViewFrame& LastFrame() const { return frame_; }
    ViewFrame& LastFrame() { return frame_; }
    bool LargeLayout() const { return largeLayout_; }

    // Start-up step: bitmaps, start values, the full log axis, the first compose and paint.
    void DisplayStartup();
    void DrawLogAxis(bool full);
    void DrawLinearAxis(bool full);
    void DrawChannelAxis();
    void ComposePlot();
    // The paint handler: works out what the frame shows, then draws it.
    void PaintBox1Paint();
    // Frames drawn so far: the window tells from it whether the picture is current.
    std::uint64_t FramesDrawn() const { return framesDrawn_; }
    void RequestRedraw(bool redrawNeeded);
    void NeedFullRedraw();
    void TakeStatusView(const DeviceStatus& status);

    // While zoomed the range is the operator's own: nothing is sent, and the instrument's view
    // does not replace it until the zoom ends.
    bool Zoomed() const { return zoomed_; }
    void ZoomTo(std::int32_t low, std::int32_t high);
    void EndZoom();
    // The instrument's halving and doubling start from the zoomed range and end the zoom.
    void ForgetZoom() { zoomed_ = false; }
    void ShowWorkMemory(int k);
    void ShowMcaMemory();
    void OverLapONClick();
    void Button2Click();
    void AXFMChange();
    void MISCChange();
    // The window was resized from `previous`: maximised shows the large layout, normal the other.
    void WindowResized(WindowState previous);
    void ColorBox1Change();
    void ColorBox2Change();

    // Shared steps.
    int MemoryChannels() const;
    std::int32_t LimitToMemory(std::int64_t channel) const;
    void ShowRangeLabels();
    void DrawCurrentAxis();
    bool SendCursorCommand();
    // The status block, its size shown in the loop read-out, as the poll shows it.
    bool ReadStatus();
    // Acquisition modes 0 and 1 are PHA; the read-outs and ROIs belong to them.
    bool PhaMode() const;
    // Puts the plot background and the channel strips' top rows to a colour; the plot texts take
    // the text colour. The background fills keep it for the next layout change.
    void SetPlotColours(Colour back, Colour text);
    // MemorySize, Edit9 and the full view of a memory of that many channels (more than 0).
    void TakeMemorySize(std::int32_t size);
    void MarkMcaMemoryShown();
    // Full view of a memory of n channels with the cursor in its middle.
    void ResetViewTo(int n);

private:
    // What a full frame settles (the redraw done, an idle rate, the ROI sums, the title's
    // tooltip) and the cursor's read-outs under the plot.
    void TakeFrame();
    void ApplyScheme(Colour back);

    Form& form_;
    Session& session_;
    AcquisitionControl& control_;
    AppState& state_;
    ViewLinks links_;
    ViewFrame frame_;
    bool zoomed_ = false;
    std::int32_t zoomStart_ = 0, zoomEnd_ = 0;  // the range before the zoom
    std::uint64_t framesDrawn_ = 0;
    bool resizedBefore_ = false;
    bool largeLayout_ = false;
};

}  // namespace ztmca
