// The paint handler: the frame worked out, what it settles taken into the window's state, then
// drawn and composed. A second paint finds the same state and gives the same picture.
#include "app/main_controls.h"
#include "display/view_part.h"

namespace ztmca {

void ViewPart::PaintBox1Paint() {
    const Bitmap& plot = Bitmaps.PlotBitmap;
    ComputeFrame({state_, Display, session_.Calibration(), links_.Decorations(), form_.Host(), plot.Width(),
                  plot.Height()},
                 frame_);
    TakeFrame();
    DrawFrame(frame_, {Bitmaps.PlotBitmap, Bitmaps.PlotBackground, form_.Host(), links_.Decorations(),
                       links_.Overlay()});
    ComposePlot();
    ++framesDrawn_;
}

void ViewPart::TakeFrame() {
    const ViewFrame& f = frame_;
    if (f.Full) {
        Display.RedrawNeeded = 0;
        if (f.RateCleared) state_.Memory.CountRate = 0.0f;
        links_.Decorations().TakeSums(f.RoiSums);
        const std::string& name = state_.Memory.CurrentName;
        std::string& hint = form_[ctl::PaintBox1].Hint;
        if (f.Title.Cut ? hint != name : !hint.empty()) hint = f.Title.Cut ? name : std::string();
    }
    if (f.CursorInMemory)
        form_.SetNumber(ctl::Label7, f.CursorCounts);
    else
        form_.SetText(ctl::Label7, "-");
    if (f.CursorEnergyShown) {
        char energy[64];
        std::snprintf(energy, sizeof energy, "%8.2f", static_cast<double>(f.CursorEnergy));
        form_.SetText(ctl::Label8, energy);
        form_.SetText(ctl::Label9, FieldText(session_.Calibration().Unit));
    }
}

}  // namespace ztmca
