#pragma once
// TForm1: the main window as plain data. It keeps the design, composes the subsystem parts that
// own the run's state, and binds each control event to its handler by the design's names.
#include <string>

#include "analysis/analysis_part.h"
#include "analysis/peak_part.h"
#include "app/form.h"
#include "app/main_controls.h"
#include "display/view_controls.h"
#include "display/view_part.h"
#include "files/files_part.h"
#include "formats/exchange_part.h"
#include "link/acquisition_control.h"
#include "link/acquisition_part.h"
#include "link/mca_driver.h"
#include "main_form/calibration_dialog.h"
#include "main_form/peak_table_window.h"
#include "main_form/operator_comforts.h"
#include "main_form/roi_set_files.h"
#include "main_form/roi_table_window.h"
#include "main_form/work_memory_arithmetic.h"
#include "print/print_part.h"
#include "quant/quant_part.h"
#include "roi/roi_part.h"
#include "main_form/session_memory.h"
#include "main_form/setup_part.h"
#include "session/session.h"

namespace ztmca {

class MainForm : public Form {
    // The spectra, ROIs and calibration the parts work on: made before them, gone after them.
    ztmca::Session session_;
    // The instrument's driver and the acquisition control over it: services the parts share.
    McaDriver driver_;
    AcquisitionControl control_;

public:
    MainForm(FormHost& host, UsbTransport& transport, LinkClock& clock = SteadyLinkClock());

    ztmca::Session& Session() { return session_; }
    AcquisitionControl& InstrumentControl() { return control_; }

    const Bitmap* Canvas(std::string_view paintBox) const override;
    bool PictureCurrent(std::string_view paintBox) const override;

    AcquisitionPart Acquisition;
    ViewPart View;
    RoiPart Roi;
    // The view's buttons, wheel, keys and pointer.
    ViewControls ViewControl{*this, session_, control_, View, [this]() -> PlotDecorations& { return Roi; }};
    AnalysisPart Analysis;
    FilesPart Files;
    SetupPart Setup;
    QuantPart Quant;
    PrintPart Print{Host(), {[this](ReportInput& input) { FillReport(input); },
                             [this](PaperScheme scheme) { ShowPaperScheme(scheme); }}};
    ExchangePart Exchange{
        Host(), session_, [this] { return Files.Snapshot(); },
        [this](const DecodedSpectrum& decoded, const std::string& name) { TakeImportedSpectrum(decoded, name); },
        {[this](std::string_view action, std::string_view why) {
             // The error field is narrow: it names the action; the status bar holds the reason.
             SetText(ctl::Edit1, "Error ! " + std::string(action));
             SayWhy(why);
         },
         [this](std::string_view notice) { SayWhy(notice); }}};

    // The status bar and the recovery copies, around every event.
    OperatorComforts Comforts{*this, session_, driver_.Link,
                              {[this] { return Files.Snapshot(); },
                               [this](std::string_view title, const std::string& folder) { Files.Read1Click(title, folder); }}};

    // The windows of the "&Analysis" menu, open beside this one.
    CalibrationDialog CalibDialog{Host(), CalibrationLinks()};
    // Found peaks, fits and chosen lines; drawn over the trace.
    PeakPart Peaks{session_, ViewRequestsOf(), PeakLinksOf()};
    RoiTableWindow RoiWindow{Host(), RoiTableLinksOf()};
    PeakTableWindow PeakWindow{Host(), {Peaks.Peaks(), session_.Calibration(), Peaks.Lines()}};

    // The operator's workbench: ROI sets in files, spectrum arithmetic, pictures of the plot.
    RoiSetFiles RoiSets{*this, session_, {[this] { Roi.SendRoiWindow(); }, [this] { Roi.ShowListedRoi(); }},
                        ViewRequestsOf()};
    WorkMemoryArithmetic Arithmetic{*this, session_, ViewRequestsOf()};
    // The set-up, view, ROIs and calibration kept between runs.
    SessionMemory Remembering{*this};
    void SavePicture1Click();
    void NumberedAxis1Click();
    void OverlayNormaliseClick();

    // The records by their design names, reached through their owners so none is bound before
    // its owner is made.
    AppState& State() { return session_.State(); }
    const AppState& State() const { return session_.State(); }
    DeviceLink& Link() { return driver_.Link; }
    DisplayState& Display() { return View.Display; }
    const DisplayState& Display() const { return View.Display; }
    PlotArrays& Plot() { return View.LastFrame().Columns; }
    PlotGeometry& Geometry() { return View.LastFrame().Geometry; }
    DisplayBitmaps& Bitmaps() { return View.Bitmaps; }
    const DisplayBitmaps& Bitmaps() const { return View.Bitmaps; }
    RoiTable& Rois() { return session_.Rois(); }
    const RoiTable& Rois() const { return session_.Rois(); }
    EnergyCalibration& Calibration() { return session_.Calibration(); }
    const EnergyCalibration& Calibration() const { return session_.Calibration(); }

    // A cursor key: one event of the window, as a wheel turn is.
    void CursorKeyDown(CursorKey key, bool shift);
    void Exit1Click();
    // Closing with an unsaved MCA spectrum asks to save it; with a run going, whether to stop it.
    bool MayClose() override;
    // Asks about an unsaved MCA spectrum before it is replaced; true when the caller may go on.
    bool MayReplaceMcaSpectrum();
    // "OpenMCA" and its menu item: the open procedure, then the set-up confirmed before it.
    void OpenInstrument();
    // The print commands' view of the window: the displayed spectrum, and the scheme for paper.
    void FillReport(ReportInput& input);
    // The report's second page: the calibration with its points and residuals, and the ROI table.
    void FillRoiTablePage(ReportInput& input);
    void ShowPaperScheme(PaperScheme scheme);
    // An imported spectrum goes where a read spectrum file goes, named after its file.
    void TakeImportedSpectrum(const DecodedSpectrum& decoded, const std::string& fileName);
    void About1Click();
    void Calibration1Click();
    void EnergyAxis1Click();
    void RoiTable1Click();
    void PeakSearch1Click();
    void PeakSearchSettings1Click();
    void PeakFit1Click();
    void PeakFitAll1Click();
    void Lines1Click();
    // A calibration set from the dialog, the energy axis and the ROI table follow it.
    void ApplyCalibration(const EnergyCalibration& calibration);

protected:
    // Every event's handler runs its exchanges with the instrument as one bounded run.
    void Fire(std::string_view name, Event event, const EventArgs& args = {}) override;
    // A refusal's reason goes to the status bar beside the status line.
    void WhySaid(const std::string& why) override { Comforts.NoteFile(why); }

private:
    bool McaSpectrumUnsaved();
    bool SettleUnsavedSpectrum();
    // "&Write1" with the MCA memory on display; true when its counts are in a file.
    bool SaveMcaSpectrum();
    void BuildDesign();
    void BindHandlers();
    void BindAnalysisHandlers();
    void BindWorkbenchHandlers();
    CalibrationDialogLinks CalibrationLinks();
    RoiTableLinks RoiTableLinksOf();
    PeakLinks PeakLinksOf();
    // The presenters' requests of the view, bound to it.
    ViewRequests ViewRequestsOf();
    void BindPeakHandlers();
    // The width of a peak measured on the spectrum: at the snapped peak, else at a point of the
    // calibration dialog; none when neither gives one.
    FwhmHint MeasuredWidth();
    // The result into the status line and the status bar.
    void ShowPeakStatus(std::string_view text);
    void ShowPeakTable();
    // After every event: the energy axis redrawn when the calibration changed, the ROI table
    // measured again while it is open.
    void FollowAnalysis();
    Coefficients axisCalibration_;
    bool axisCalibrated_ = false;
    std::uint64_t framesAtEvent_ = 0;  // frames drawn when the latest event began
};

}  // namespace ztmca
