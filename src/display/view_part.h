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
    bool ResizedBefore = false;
    bool LargeLayout = false;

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

    void LogDispClick();
    void AutoVfsClick();
    void VfcUpClick();
    void VfcDnClick();
    void ExpandClick();
    void CompresClick();
    void LinDotClick();
    void VfsOfsetClick();
    void VfsOfsetUpClick();
    void VfsOfsetDnClick();
    void PaintBox1MouseDown(MouseButton button, int x, int y);
    // The mouse on the plot itself: Shift + left drag sets the selected ROI's window on release,
    // Ctrl + click on a shaded ROI selects it, a right drag zooms into the channels dragged over
    // and a right double click ends the zoom. Anything else is the click above.
    void PlotMouseDown(const EventArgs& e);
    void PlotMouseMove(int x, int y);
    void PlotMouseUp(MouseButton button, int x, int y);
    void PlotDoubleClick(MouseButton button);
    // While zoomed the range is the operator's own: nothing is sent, and the instrument's view
    // does not replace it until the zoom ends.
    bool Zoomed() const { return zoomed_; }
    void EndZoom();
    void FormMouseWheelDown();
    void FormMouseWheelUp();
    // The wheel's move by any number of channels (the cursor keys), with its command and read-outs.
    void MoveCursorBy(int delta);
    void ShowWorkMemory(int k);
    void ShowMcaMemory();
    void OverLapONClick();
    void Button2Click();
    void AXFMChange();
    void MISCChange();
    // The form's resize event, under the design's name: switches the layouts.
    void Edit1Click(WindowState previous);
    void ColorBox1Change();
    void ColorBox2Change();
    void LogOfsetClick(std::int32_t offset);

    // Shared steps.
    int MemoryChannels() const;
    std::int32_t LimitToMemory(std::int64_t channel) const;
    void ShowRangeLabels();
    void DrawCurrentAxis();
    bool SendCursorCommand();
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
    std::int32_t LargestCount(std::int64_t first, std::int64_t last) const;
    void LinearRedraw();
    void ShowNewRange();
    void TakeRangeFromInstrument();
    void ChangeRange(bool expand);
    void ApplyScheme(Colour back);

    enum class PlotDrag { None, RoiWindow, Zoom };
    bool PointerChannel(int x, std::int32_t& channel) const;
    // During a drag the read-outs follow the pointer, and the status line shows the channels.
    void FollowDrag(std::int32_t channel);

    Form& form_;
    Session& session_;
    AcquisitionControl& control_;
    // The status block, its size shown in the loop read-out, as the poll shows it.
    bool ReadStatus();
    AppState& state_;
    ViewLinks links_;
    ViewFrame frame_;
    PlotDrag drag_ = PlotDrag::None;
    std::int32_t dragAnchor_ = 0;
    bool zoomed_ = false;
    std::int32_t zoomStart_ = 0, zoomEnd_ = 0;  // the range before the zoom
    std::uint64_t framesDrawn_ = 0;
};

}  // namespace ztmca
