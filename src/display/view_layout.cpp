// The two layouts of the spectrum area: a 512 x 300 plot, and 1024 x 600 while maximized.
#include <array>

#include "app/main_controls.h"
#include "display/view_part.h"

namespace ztmca {
namespace {

struct LabelPlace {
    ControlId Name;
    int NormalLeft;
    int LargeLeft;
};

// The read-out line under the plot, left to right.
constexpr std::array<LabelPlace, 9> kLabels = {{
    {ctl::Label1, 20, 40},
    {ctl::Label3, 98, 200},
    {ctl::Label5, 144, 300},
    {ctl::Label8, 168, 340},
    {ctl::Label9, 200, 400},
    {ctl::Label6, 236, 470},
    {ctl::Label7, 256, 500},
    {ctl::Label10, 312, 600},
    {ctl::Label2, 490, 1020},
}};

struct Layout {
    const char* StatusText;
    int PaintBoxWidth, PaintBoxHeight;
    int PlotWidth, PlotHeight;
    int StripWidth;
    int PlotX0, AxisStripY;
    int LabelTop;
    bool Large;
};

constexpr Layout kNormal{"Normal", 530, 320, 512, 300, 15, 18, 300, 385, false};
constexpr Layout kLarge{"Maximized", 1050, 620, 1024, 600, 26, 26, 600, 685, true};
constexpr int kChannelStripHeight = 20;

void ApplyLayout(Form& form, ViewPart& view, const Layout& layout) {
    form.SetText(ctl::Edit1, layout.StatusText);
    Control& paintBox = form[ctl::PaintBox1];
    paintBox.Width = layout.PaintBoxWidth;
    paintBox.Height = layout.PaintBoxHeight;
    DisplayBitmaps& b = view.Bitmaps;
    for (Bitmap* plot : {&b.PlotBitmap, &b.PlotBackground, &b.PlotBlank}) plot->Resize(layout.PlotWidth, layout.PlotHeight);
    b.ScaleStrip.Resize(layout.StripWidth, layout.PlotHeight);
    b.ScaleStripBlank.Resize(layout.StripWidth, layout.PlotHeight);
    b.ChannelStrip.Resize(layout.PlotWidth, kChannelStripHeight);
    b.ChannelStripBlank.Resize(layout.PlotWidth, kChannelStripHeight);
    const Bitmap& fill = layout.Large ? b.BackFillLarge : b.BackFillNormal;
    for (Bitmap* plot : {&b.PlotBitmap, &b.PlotBackground, &b.PlotBlank}) plot->CopyFrom(fill);
    for (const LabelPlace& label : kLabels) {
        Control& c = form[label.Name];
        c.Left = layout.Large ? label.LargeLeft : label.NormalLeft;
        c.Top = layout.LabelTop;
    }
    view.Display.PlotX0 = layout.PlotX0;
    view.Display.PlotY0 = 0;
    view.Display.AxisStripY = layout.AxisStripY;
    // The model row sits below the large plot's place: hidden there, back once the model is known.
    const bool modelRow = !layout.Large && !form[ctl::Edit3].Text.empty();
    form[ctl::DevID1].Visible = modelRow;
    form[ctl::Edit3].Visible = modelRow;
    // The window shows the paint box picture at the paint box's size.
    b.PaintBox.Resize(layout.PaintBoxWidth, layout.PaintBoxHeight);
    b.PaintBox.Fill(colours::kButtonFace);
}

}  // namespace

void ViewPart::WindowResized(WindowState previous) {
    // The first resize is the window opening in the layout set up at start-up.
    if (!resizedBefore_) {
        resizedBefore_ = true;
        form_.SetText(ctl::Edit1, "Normal");
        return;
    }
    if (previous == WindowState::Normal || previous == WindowState::Maximized) {
        const Layout& layout = previous == WindowState::Normal ? kLarge : kNormal;
        ApplyLayout(form_, *this, layout);
        largeLayout_ = layout.Large;
    }

    DisplayBitmaps& b = Bitmaps;
    b.ScaleStripBlank.Fill(colours::kButtonFace);
    b.ScaleStrip.Fill(colours::kButtonFace);
    // The strips' top rows take the plot background, so the colour scheme survives the change.
    for (Bitmap* strip : {&b.ChannelStripBlank, &b.ChannelStrip}) {
        strip->Fill(colours::kButtonFace);
        strip->FillRow(0, Display.BackColor);
        strip->FillRow(1, Display.BackColor);
    }
    DrawCurrentAxis();
    // The strips and the plot go where the start-up put them, so no column of the other layout's
    // scale stays beside the new one.
    ComposePlot();
    RequestRedraw(true);
}

}  // namespace ztmca
