/*
 * Builds the main window from the shared session, the instrument driver and the acquisition
 * control, then composes the parts around them. The constructor builds the design, binds every
 * control event to a part's handler and resets state to defaults. The remembered session is
 * restored last. Fire brackets each event's handler in a device-link run and a comfort run, then
 * follows the analysis and saves the remembered settings. Parts reach the view through lambdas
 * built by ViewRequestsOf, which call into View only when used.
 */
#include "main_form/main_form.h"

#include "app/about_form.h"
#include "app/main_controls.h"

namespace ztmca {

// Members are built in declaration order, so session_, driver_ and control_ exist before any part.
// View's getters for Roi and Peaks are lambdas and reach those members, which are declared after
// View, only when called.
MainForm::MainForm(FormHost& host, UsbTransport& transport, LinkClock& clock)
    : Form(host, "Form1", "TForm1", "ZT-520 Ver 2.0", 729, 441),
      driver_(transport, clock),
      control_(driver_, session_),
      Acquisition(*this, session_, control_, ViewRequestsOf()),
      View(*this, session_, control_,
           {[this]() -> PlotDecorations& { return Roi; }, [this]() -> PlotOverlay& { return Peaks; }}),
      Roi(*this, session_,
          [this](std::int32_t low, std::int32_t high) { return driver_.Instrument.SetRoiWindow(low, high); },
          ViewRequestsOf()),
      Analysis(*this, session_, driver_.Instrument, ViewRequestsOf()),
      Files(*this, session_, ViewRequestsOf(), driver_.Link.ModelName),
      Setup(*this, session_, control_, ViewRequestsOf()),
      Quant(host,
            QuantSpectrum{session_.State().Memory.MainCounts, session_.State().Memory.MemorySize,
                          session_.State().Memory.CurrentName, session_.State().Acq.LiveTime},
            session_.Rois(),
            QuantWindow{[this](std::string_view text) { SetText(ctl::Edit1, text); },
                        [this](std::string_view text) { (*this)[ctl::AddStd].Text = text; },
                        [this] { View.RequestRedraw(true); }, [this](std::string_view why) { SayWhy(why); }}) {
    // Construction order of the window: design, information file name, defaults, timer off,
    // then the start-up steps of the display, the ROI table and the energy calibration.
    BuildDesign();
    BindHandlers();
    Files.AcqInfoFileName = "untitled.ini";
    ResetToDefaults(State());
    (*this)[ctl::Timer1].Enabled = false;
    View.DisplayStartup();
    // The ROI table, the calibration and the snapped peak start empty. Restore runs after them, so
    // what it brings back replaces these defaults.
    Rois() = RoiTable{};
    Calibration() = EnergyCalibration{};
    Analysis.SnappedPeak = 0.0f;
    Remembering.Restore();
}

ViewRequests MainForm::ViewRequestsOf() {
    // Each call builds a fresh set of callbacks bound to this window; their order must follow the
    // fields of ViewRequests.
    return {[this](bool full) { View.DrawLogAxis(full); },
            [this] { View.NeedFullRedraw(); },
            [this](bool redrawNeeded) { View.RequestRedraw(redrawNeeded); },
            [this] { View.MarkMcaMemoryShown(); },
            [this](const DeviceStatus& status) { View.TakeStatusView(status); },
            [this](int n) { View.ResetViewTo(n); },
            [this] {
                // A copy of the cursor and the displayed channel window at the moment of the call.
                const DisplayState& d = View.Display;
                return ViewPosition{d.CursorCh, d.DispStartCh, d.DispEndCh, d.EnergyAxisOn};
            },
            [this](std::int32_t channel) { View.Display.CursorCh = channel; },
            [this](int k) { View.ShowWorkMemory(k); }};
}

const Bitmap* MainForm::Canvas(std::string_view paintBox) const {
    // Only "PaintBox1" has a canvas; every other name gets nullptr.
    return paintBox == "PaintBox1" ? &Bitmaps().PaintBox : nullptr;
}

bool MainForm::PictureCurrent(std::string_view paintBox) const {
    // For example, 10 frames drawn when the event began and 11 now means the handler already
    // painted, so the host's repaint only shows the bitmap.
    return paintBox == "PaintBox1" && View.FramesDrawn() != framesAtEvent_;
}

void MainForm::Fire(std::string_view name, Event event, const EventArgs& args) {
    // A tick or a click that redraws is painted once: the window's repaint after it only shows it.
    framesAtEvent_ = View.FramesDrawn();
    // Both guards live through the handler and FollowAnalysis; as locals they are destroyed in
    // reverse order, the comfort run first.
    const LinkRun run(Link());
    const ComfortRun comforts(Comforts, event);
    Form::Fire(name, event, args);
    // Runs after the handler so it sees any calibration change the handler made.
    FollowAnalysis();
    // The poll tick, the redraw and the pointer's moves change nothing remembered, and the first
    // two allocate nothing.
    if (event != Event::Timer && event != Event::Paint && event != Event::MouseMove) Remembering.Save();
}

void MainForm::CursorKeyDown(CursorKey key, bool shift) {
    const LinkRun run(Link());
    // Unlike Fire, no follow-up of the analysis and no saving of remembered settings happen here.
    const ComfortRun comforts(Comforts, Event::MouseWheelDown);
    ViewControl.CursorKeyDown(key, shift);
}

void MainForm::Exit1Click() { Host().CloseMainWindow(); }

void MainForm::OpenInstrument() {
    Acquisition.McaOpenClick();
    // The open procedure runs first, then the confirmed set-up is sent.
    Setup.SendConfirmedSetup();
}

void MainForm::About1Click() {
    // The dialog is local and modal, so it lives until RunModal returns.
    AboutForm about(Host());
    Host().RunModal(about);
}

void MainForm::BindHandlers() {
    // The form's own name, used to bind the window-level mouse, wheel and resize events.
    const std::string& self = Name();
    On(ctl::Exit1, Event::Click, [this] { Exit1Click(); });
    On(ctl::About1, Event::Click, [this] { About1Click(); });
    On(ctl::Open1, Event::Click, [this] { OpenInstrument(); });  // as the "OpenMCA" button

    On(ctl::McaOpen, Event::Click, [this] { OpenInstrument(); });
    On(ctl::McaStart, Event::Click, [this] { Acquisition.McaStartClick(); });
    On(ctl::McaStop, Event::Click, [this] { Acquisition.McaStopClick(); });
    On(ctl::McaClear, Event::Click, [this] { Acquisition.McaClearClick(); });
    On(ctl::SxfmStart, Event::Click, [this] { Acquisition.SxfmStartClick(); });
    On(ctl::SxfmStop, Event::Click, [this] { Acquisition.SxfmStopClick(); });
    On(ctl::SxfmPause, Event::Click, [this] { Acquisition.SxfmPauseClick(); });
    On(ctl::SxfmClear, Event::Click, [this] { Acquisition.SxfmClearClick(); });
    On(ctl::Timer1, Event::Timer, [this] { Acquisition.Timer1Timer(); });
    On(ctl::Button10, Event::Click, [this] { Setup.Button10Click(); });
    On(ctl::Button7, Event::Click, [this] { Setup.Button7Click(); });

    On(ctl::PaintBox1, Event::Paint, [this] { View.PaintBox1Paint(); });
    On(ctl::LogDisp, Event::Click, [this] { ViewControl.LogDispClick(); });
    On(ctl::AutoVfs, Event::Click, [this] { ViewControl.AutoVfsClick(); });
    On(ctl::VfcUp, Event::Click, [this] { ViewControl.VfcUpClick(); });
    On(ctl::VfcDn, Event::Click, [this] { ViewControl.VfcDnClick(); });
    On(ctl::Expand, Event::Click, [this] { ViewControl.ExpandClick(); });
    On(ctl::Compres, Event::Click, [this] { ViewControl.CompresClick(); });
    On(ctl::LinDot, Event::Click, [this] { ViewControl.LinDotClick(); });
    On(ctl::VfsOfset, Event::Click, [this] { ViewControl.VfsOfsetClick(); });
    On(ctl::VfsOfsetUp, Event::Click, [this] { ViewControl.VfsOfsetUpClick(); });
    On(ctl::VfsOfsetDn, Event::Click, [this] { ViewControl.VfsOfsetDnClick(); });
    // Bound later to the form itself; a press on PaintBox1 goes to PlotMouseDown instead.
    const Handler mouseDown = [this](const EventArgs& e) { ViewControl.PaintBox1MouseDown(e.Button, e.X, e.Y); };
    // Lambdas that read EventArgs are wrapped in Handler; those with no arguments are passed as
    // they are.
    On(ctl::PaintBox1, Event::MouseDown, Handler([this](const EventArgs& e) { ViewControl.PlotMouseDown(e); }));
    On(ctl::PaintBox1, Event::MouseMove, Handler([this](const EventArgs& e) { ViewControl.PlotMouseMove(e.X, e.Y); }));
    On(ctl::PaintBox1, Event::MouseUp, Handler([this](const EventArgs& e) { ViewControl.PlotMouseUp(e.Button, e.X, e.Y); }));
    On(ctl::PaintBox1, Event::DoubleClick, Handler([this](const EventArgs& e) { ViewControl.PlotDoubleClick(e.Button); }));
    On(self, Event::MouseDown, mouseDown);
    On(self, Event::MouseWheelDown, [this] { ViewControl.FormMouseWheelDown(); });
    On(self, Event::MouseWheelUp, [this] { ViewControl.FormMouseWheelUp(); });
    // The window size before the resize goes to View.
    On(self, Event::Resize, Handler([this](const EventArgs& e) { View.WindowResized(e.Previous); }));
    On(ctl::MCA1Spec, Event::Click, [this] { View.ShowMcaMemory(); });
    On(ctl::Mem1Spec, Event::Click, [this] { View.ShowWorkMemory(1); });
    On(ctl::Mem2Spec, Event::Click, [this] { View.ShowWorkMemory(2); });
    On(ctl::Mem3Spec, Event::Click, [this] { View.ShowWorkMemory(3); });
    On(ctl::OverLapON, Event::Click, [this] { View.OverLapONClick(); });
    On(ctl::Button2, Event::Click, [this] { View.Button2Click(); });
    On(ctl::AXFM, Event::Change, [this] { View.AXFMChange(); });
    On(ctl::MISC, Event::Change, [this] { View.MISCChange(); });
    On(ctl::ColorBox1, Event::Change, [this] { View.ColorBox1Change(); });
    On(ctl::ColorBox2, Event::Change, [this] { View.ColorBox2Change(); });
    // The three buttons share one handler and differ only in the offset passed: 0, 10 or 100.
    On(ctl::LogOfset0, Event::Click, [this] { ViewControl.LogOfsetClick(0); });
    On(ctl::LogOfset10, Event::Click, [this] { ViewControl.LogOfsetClick(10); });
    On(ctl::LogOfset100, Event::Click, [this] { ViewControl.LogOfsetClick(100); });

    On(ctl::ROINoSelect, Event::Change, [this] {
        // Roi acts first, then Quant shows the ROI as it now stands.
        Roi.ROINoSelectChange();
        Quant.ShowSelectedRoi();
    });
    On(ctl::ROIOnCheck, Event::Click, [this] {
        Roi.ROIOnCheckClick();
        Quant.ShowSelectedRoi();
    });
    On(ctl::ROILowCh, Event::Click, [this] { Roi.ROILowChClick(); });
    On(ctl::ROIHighCh, Event::Click, [this] { Roi.ROIHighChClick(); });
    On(ctl::EditROILow, Event::Change, [this] { Roi.EditROILowChange(); });
    On(ctl::EditROIHigh, Event::Change, [this] { Roi.EditROIHighChange(); });
    On(ctl::ROIColor, Event::Change, [] {});  // read when the ROI is switched on

    On(ctl::LengCh, Event::Click, [this] { Analysis.LengChClick(); });
    On(ctl::HengCh, Event::Click, [this] { Analysis.HengChClick(); });
    On(ctl::LowCh, Event::Change, [this] { Analysis.LowChChange(); });
    On(ctl::HiCh, Event::Change, [this] { Analysis.HiChChange(); });
    On(ctl::EngCalib, Event::Click, [this] { Analysis.EngCalibClick(); });
    On(ctl::SnapPeak, Event::Click, [this] { Analysis.SnapPeakClick(); });
    On(ctl::FWHM, Event::Click, [this] { Analysis.FWHMClick(); });

    On(ctl::Write1, Event::Click, [this] { Files.Write1Click(); });
    On(ctl::Read1, Event::Click, [this] {
        // Read, Recover and Import each ask first; a refusal leaves the MCA spectrum as it is.
        if (MayReplaceMcaSpectrum()) Files.Read1Click();
    });
    On(ctl::Recover1, Event::Click, [this] {
        if (MayReplaceMcaSpectrum()) Comforts.Recover1Click();
    });
    On(ctl::Write2, Event::Click, [this] { Files.Write2Click(); });
    On(ctl::SaveAcqInf, Event::Click, [this] { Files.SaveAcqInfClick(); });
    On(ctl::AddStd, Event::Click, [this] { Quant.AddStdClick(); });
    On(ctl::LoadStd, Event::Click, [this] {
        // The list shows the ROI the load set last, the one "Add Standard" names.
        if (Quant.LoadStdClick() > 0) SelectItem(ctl::ROINoSelect, Rois().SelectedRoi);
    });
    On(ctl::EditStd, Event::Click, [this] { Quant.EditStdClick(); });
    On(ctl::MLSQfit, Event::Click, [this] { Quant.MLSQfitClick(); });
    On(ctl::Export1, Event::Click, [this] { Exchange.ExportClick(); });
    On(ctl::Import1, Event::Click, [this] {
        if (MayReplaceMcaSpectrum()) Exchange.ImportClick();
    });
    On(ctl::PlotLpt, Event::Click, [this] { Print.PlotLptClick(); });
    On(ctl::PrintSpec, Event::Click, [this] { Print.PrintSpecClick(); });
    On(ctl::SetupPrint, Event::Click, [this] { Print.SetupPrintClick(); });
    // The analysis, peak and workbench events are bound in their own helpers, after the bindings
    // above.
    BindAnalysisHandlers();
    BindPeakHandlers();
    BindWorkbenchHandlers();
}

}  // namespace ztmca
