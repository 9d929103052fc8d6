// The workbench's menu items and the overlay's normalisation box.
#include "app/main_controls.h"
#include "main_form/main_form.h"
#include "main_form/plot_picture.h"

namespace ztmca {

void MainForm::BindWorkbenchHandlers() {
    On(ctl::NewSession1, Event::Click, [this] { Remembering.NewSession1Click(); });
    On(ctl::SaveRois1, Event::Click, [this] { RoiSets.SaveRois1Click(); });
    On(ctl::LoadRois1, Event::Click, [this] { RoiSets.LoadRois1Click(); });
    On(ctl::SavePicture1, Event::Click, [this] { SavePicture1Click(); });
    On(ctl::SubtractBg1, Event::Click, [this] { Arithmetic.SubtractBg1Click(); });
    On(ctl::AddSpectra1, Event::Click, [this] { Arithmetic.AddSpectra1Click(); });
    On(ctl::NumberedAxis1, Event::Click, [this] { NumberedAxis1Click(); });
    On(ctl::OverlayNormalise, Event::Click, [this] { OverlayNormaliseClick(); });
}

void MainForm::SavePicture1Click() {
    std::string path;
    // PNG or SVG, starting in the pictures folder; cancelling leaves without any message.
    if (!Host().AskSaveFile({"Save picture", "PNG picture(*.png)|*.png|SVG picture(*.svg)|*.svg", "png", "", nullptr,
                             folders::kPictures},
                            path))
        return;
    std::string why;
    // On failure the status line shows the error, SayWhy gives the reason, and the success text is
    // skipped.
    if (!SavePlotPicture(Host(), Bitmaps().PaintBox, path, why)) {
        SetText(ctl::Edit1, "File Write Error !");
        SayWhy(why);
        return;
    }
    SetText(ctl::Edit1, "Picture saved");
}

void MainForm::NumberedAxis1Click() {
    // Copies the check mark into the display state, then asks for a full redraw.
    View.Display.NumberedAxisOn = (*this)[ctl::NumberedAxis1].Checked;
    View.RequestRedraw(true);
}

void MainForm::OverlayNormaliseClick() {
    // Normalisation, like the numbered axis, changes only drawing, so a redraw is all it needs.
    View.Display.OverlayNormalised = (*this)[ctl::OverlayNormalise].Checked;
    View.RequestRedraw(true);
}

}  // namespace ztmca
