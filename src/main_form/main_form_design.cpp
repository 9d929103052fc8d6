// The main window's design: every control with its design name, caption and position.
#include <cstdio>
#include <string>

#include "main_form/main_form.h"
#include "app/standard_colours.h"

namespace ztmca {
namespace {

// The page controls are 176 wide, so each page is 8 narrower; the page heights 83 and 75 are
// likewise 28 less than their controls' 111 and 103.
constexpr int kPageWidth = 168;  // client area of a page of the two page controls

}  // namespace

// Each Add names a kind, a design name, the parent's design name (empty for the window itself), a
// caption and left, top, width and height, and returns the control so properties can be set on the
// same line; menus and the timer take zeros for position, and every parent here is added before
// its children.
void MainForm::BuildDesign() {
    using K = ControlKind;
    // The largest size the window may take, in pixels.
    MaxWidth = 1270;
    MaxHeight = 780;

    // Menu.
    Add(K::Menu, "File1", "", "&File", 0, 0, 0, 0);
    // New session, ROI saving and loading, and picture saving are bound in BindWorkbenchHandlers.
    Add(K::MenuItem, "NewSession1", "File1", "&New session", 0, 0, 0, 0);
    Add(K::MenuItem, "Read1", "File1", "&Read1", 0, 0, 0, 0);
    Add(K::MenuItem, "Write1", "File1", "&Write1", 0, 0, 0, 0);
    Add(K::MenuItem, "Write2", "File1", "&Write2", 0, 0, 0, 0);
    Add(K::MenuItem, "Import1", "File1", "&Import...", 0, 0, 0, 0);
    Add(K::MenuItem, "Export1", "File1", "&Export...", 0, 0, 0, 0);
    Add(K::MenuItem, "Recover1", "File1", "&Recover...", 0, 0, 0, 0);
    Add(K::MenuItem, "SaveRois1", "File1", "Save R&OIs...", 0, 0, 0, 0);
    Add(K::MenuItem, "LoadRois1", "File1", "&Load ROIs...", 0, 0, 0, 0);
    Add(K::MenuItem, "SavePicture1", "File1", "Save &picture...", 0, 0, 0, 0);
    Add(K::MenuItem, "SetupPrint", "File1", "&SetUp Print", 0, 0, 0, 0);
    // A separator is an entry with caption "-" that only divides the menu.
    Add(K::Separator, "N1", "File1", "-", 0, 0, 0, 0);
    Add(K::MenuItem, "Exit1", "File1", "&Exit", 0, 0, 0, 0);
    Add(K::Menu, "Config1", "", "&System", 0, 0, 0, 0);
    // Items without an action are shown disabled rather than doing nothing when chosen.
    Add(K::MenuItem, "Utility", "Config1", "&Utility", 0, 0, 0, 0).Enabled = false;
    Add(K::MenuItem, "DefaultVal1", "Config1", "&DefaultParam.", 0, 0, 0, 0).Enabled = false;
    Add(K::MenuItem, "Option1", "Config1", "&Option", 0, 0, 0, 0);
    Add(K::Menu, "Connect1", "", "&Connect", 0, 0, 0, 0);
    Add(K::MenuItem, "Open1", "Connect1", "&OpenMca", 0, 0, 0, 0);
    Add(K::MenuItem, "Scan1", "Connect1", "&ScanMca", 0, 0, 0, 0).Enabled = false;
    Add(K::Menu, "Quant", "", "&Quant", 0, 0, 0, 0);
    // The caption comes from AddStdCaption, which is given 0 here.
    Add(K::MenuItem, "AddStd", "Quant", AddStdCaption(0), 0, 0, 0, 0);
    Add(K::MenuItem, "LoadStd", "Quant", "Load Standards...", 0, 0, 0, 0);
    Add(K::MenuItem, "EditStd", "Quant", "Edit Standards...", 0, 0, 0, 0);
    Add(K::MenuItem, "MLSQfit", "Quant", "MLSQ Fit", 0, 0, 0, 0);
    Add(K::Menu, "Analysis1", "", "&Analysis", 0, 0, 0, 0);
    Add(K::MenuItem, "Calibration1", "Analysis1", "&Calibration...", 0, 0, 0, 0);
    // Checkable, because EnergyAxis1Click reads this item's Checked state.
    Add(K::MenuItem, "EnergyAxis1", "Analysis1", "&Energy axis", 0, 0, 0, 0).Checkable = true;
    Add(K::MenuItem, "RoiTable1", "Analysis1", "&ROI table...", 0, 0, 0, 0);
    Add(K::Separator, "N2", "Analysis1", "-", 0, 0, 0, 0);
    // The peak items, from search to fit all, are bound in BindPeakHandlers.
    Add(K::MenuItem, "PeakSearch1", "Analysis1", "Peak &search", 0, 0, 0, 0);
    Add(K::MenuItem, "PeakSearchSettings1", "Analysis1", "Search settings...", 0, 0, 0, 0);
    Add(K::MenuItem, "PeakFit1", "Analysis1", "Fit peak at cursor", 0, 0, 0, 0);
    Add(K::MenuItem, "PeakFitAll1", "Analysis1", "Fit all found peaks", 0, 0, 0, 0);
    Add(K::MenuItem, "Lines1", "Analysis1", "&Lines...", 0, 0, 0, 0);
    Add(K::MenuItem, "SubtractBg1", "Analysis1", "&Subtract background...", 0, 0, 0, 0);
    Add(K::MenuItem, "AddSpectra1", "Analysis1", "A&dd spectra...", 0, 0, 0, 0);
    // NumberedAxis1Click reads this item's Checked state in the same way.
    Add(K::MenuItem, "NumberedAxis1", "Analysis1", "&Numbered count axis", 0, 0, 0, 0).Checkable = true;
    Add(K::Menu, "Help1", "", "&Help", 0, 0, 0, 0);
    Add(K::MenuItem, "About1", "Help1", "&About", 0, 0, 0, 0);

    // "View Bank".
    Add(K::GroupBox, "GroupBox3", "", "View Bank", 0, 0, 78, 57);
    // The group box is the parent of both radios; PHA(ROI) starts checked.
    Add(K::RadioButton, "MemBank0", "GroupBox3", "PHA(ROI)", 6, 16, 70, 17).Checked = true;
    Add(K::RadioButton, "MemBank1", "GroupBox3", "ROIMCS", 6, 35, 70, 17);

    // "Disp Mem".
    Add(K::GroupBox, "GroupBox5", "", "Disp Mem", 80, 0, 104, 57);
    // MCA starts checked; SaveMcaSpectrum clicks this radio to bring the MCA spectrum back on
    // display before writing it.
    Add(K::RadioButton, "MCA1Spec", "GroupBox5", "MCA", 6, 16, 46, 17).Checked = true;
    Add(K::RadioButton, "Mem1Spec", "GroupBox5", "WK1", 54, 16, 46, 17);
    Add(K::RadioButton, "Mem2Spec", "GroupBox5", "WK2", 6, 35, 46, 17);
    Add(K::RadioButton, "Mem3Spec", "GroupBox5", "WK3", 54, 35, 46, 17);

    // "Meas. Inf".
    Add(K::GroupBox, "GroupBox4", "", "Meas. Inf", 184, 0, 530, 57);
    Add(K::Label, "Label11", "GroupBox4", "Acqmode", 4, 15, 48, 13);
    // The measurement fields are read-only read-outs; their captions are only starting texts.
    Add(K::Edit, "Edit8", "GroupBox4", "MCA", 53, 12, 48, 19).ReadOnly = true;
    Add(K::Label, "Label12", "GroupBox4", "MemSize", 105, 15, 48, 13);
    Add(K::Edit, "Edit9", "GroupBox4", "1024", 154, 12, 48, 19).ReadOnly = true;
    Add(K::Label, "Label13", "GroupBox4", "Start:", 208, 15, 30, 13);
    Add(K::Edit, "Edit10", "GroupBox4", "", 240, 12, 200, 19).ReadOnly = true;
    Add(K::Label, "Label14", "GroupBox4", "Tunit", 4, 37, 48, 13);
    Add(K::Edit, "Edit11", "GroupBox4", "0.1sec", 53, 34, 48, 19).ReadOnly = true;
    Add(K::Label, "Label15", "GroupBox4", "PT:", 105, 37, 22, 13);
    Add(K::Edit, "Edit12", "GroupBox4", "", 130, 34, 72, 19).ReadOnly = true;
    Add(K::Label, "Label16", "GroupBox4", "Loop", 208, 37, 30, 13);
    Add(K::Edit, "Edit13", "GroupBox4", "0", 240, 34, 40, 19).ReadOnly = true;
    // The comment is the one editable field in this group, beside the button that saves the
    // measurement information.
    Add(K::Edit, "Edit14", "GroupBox4", "Comment", 286, 34, 154, 19);
    Add(K::Button, "SaveAcqInf", "GroupBox4", "SaveMcainf", 446, 12, 78, 40);

    // The plot and its read-out line (normal layout).
    Add(K::PaintBox, "PaintBox1", "", "", 0, 60, 530, 320);
    // The read-outs sit at y 385, five pixels below the plot's bottom edge at 380.
    Add(K::Label, "Label1", "", "0ch", 20, 385, 60, 13);
    Add(K::Label, "Label3", "", "512", 98, 385, 44, 13);
    Add(K::Label, "Label5", "", "[", 144, 385, 8, 13);
    Add(K::Label, "Label8", "", "0.00", 168, 385, 30, 13);
    Add(K::Label, "Label9", "", "Ch", 200, 385, 34, 13);
    Add(K::Label, "Label6", "", "]", 236, 385, 8, 13);
    Add(K::Label, "Label7", "", "12345678", 256, 385, 54, 13);
    Add(K::Label, "Label10", "", "Counts", 312, 385, 40, 13);
    Add(K::Label, "Label2", "", "1023ch", 490, 385, 40, 13);
    // Long read-outs may push the ones on their right along the line, by at most 40 px.
    for (const char* readout : {"Label1", "Label3", "Label5", "Label8", "Label9", "Label6", "Label7", "Label10", "Label2"})
        (*this)[readout].SlideRight = 40;

    // Acquisition pages.
    Add(K::PageControl, "AXFM", "", "", 536, 60, 176, 111).AnchorRight = true;
    (*this)["AXFM"].ItemIndex = 1;
    // All three sheets share the page control's client area.
    Add(K::TabSheet, "SXFM", "AXFM", " MCS ", 0, 0, kPageWidth, 83);
    Add(K::TabSheet, "VOZE", "AXFM", " PHA", 0, 0, kPageWidth, 83);
    Add(K::TabSheet, "ROISet", "AXFM", "  ROI    ", 0, 0, kPageWidth, 83);

    // Start, Stop and Clear begin disabled and Pause enabled; MayClose clicks SxfmStop when the
    // acquisition mode is above 1.
    Add(K::Button, "SxfmStart", "SXFM", "Start", 4, 4, 48, 22).Enabled = false;
    Add(K::Button, "SxfmStop", "SXFM", "Stop", 4, 30, 48, 22).Enabled = false;
    Add(K::Button, "SxfmPause", "SXFM", "Pause", 56, 4, 48, 22);
    Add(K::Button, "SxfmClear", "SXFM", "Clear", 56, 30, 48, 22).Enabled = false;
    Add(K::Button, "Button7", "SXFM", "SetUp", 108, 4, 56, 22);
    Add(K::Edit, "Edit4", "SXFM", "SweepCts", 108, 31, 56, 19).ReadOnly = true;

    // PHA page: opening the instrument, its device number, setup, and the run buttons that
    // MayClose's McaStop click reaches.
    Add(K::Button, "McaOpen", "VOZE", "OpenMCA", 4, 4, 60, 22);
    Add(K::Edit, "Edit2", "VOZE", "Dev#", 4, 30, 60, 19).ReadOnly = true;
    Add(K::Button, "Button10", "VOZE", "SetUp", 4, 55, 60, 22);
    Add(K::Button, "McaStart", "VOZE", "Start", 70, 4, 56, 22).Enabled = false;
    Add(K::Button, "McaStop", "VOZE", "Stop", 70, 29, 56, 22).Enabled = false;
    Add(K::Button, "McaClear", "VOZE", "Clear", 70, 55, 56, 22).Enabled = false;

    {
        // The ROI chooser fills before its selection is set.
        Control& list = Add(K::ComboBox, "ROINoSelect", "ROISet", "", 4, 2, 80, 21);
        for (int i = 0; i < 16; ++i) {
            char item[16];
            // "%2d" pads single digits, giving "ROI # 0" up to "ROI #15"; the longest text is 7
            // characters, well inside the 16-byte buffer.
            std::snprintf(item, sizeof item, "ROI #%2d", i);
            list.Items.emplace_back(item);
        }
        // An empty entry follows, at index 16.
        list.Items.emplace_back("");
        // The first ROI is selected at start.
        list.ItemIndex = 0;
    }
    Add(K::CheckBox, "ROIOnCheck", "ROISet", "ON", 92, 4, 44, 17);
    // The colour list is filled with the standard colours and starts on blue.
    FillStandardColours(Add(K::ColorBox, "ROIColor", "ROISet", "", 4, 25, 80, 21), colours::kBlue);
    Add(K::Edit, "Element", "ROISet", "Element", 92, 26, 72, 19);
    Add(K::Label, "Label17", "ROISet", "RoiLch", 22, 47, 50, 13);
    Add(K::Label, "Label18", "ROISet", "RoiHch", 102, 47, 50, 13);
    // Each channel edit has a check box to its left, on the same row.
    Add(K::CheckBox, "ROILowCh", "ROISet", "", 4, 61, 16, 17);
    Add(K::Edit, "EditROILow", "ROISet", "RoiLch", 22, 60, 60, 19);
    Add(K::CheckBox, "ROIHighCh", "ROISet", "", 84, 61, 16, 17);
    Add(K::Edit, "EditROIHigh", "ROISet", "RoiHch", 102, 60, 60, 19);

    // Scale and view buttons.
    Add(K::Panel, "Panel1", "", "", 538, 180, 176, 110).AnchorRight = true;
    // Three buttons a row at tops 4, 30, 56 and 82: each 24-high row is followed by a 2-pixel gap.
    Add(K::Button, "LogDisp", "Panel1", "Log.Disp", 4, 4, 54, 24);
    Add(K::Button, "AutoVfs", "Panel1", "LinerDisp", 60, 4, 54, 24);
    Add(K::Button, "LinDot", "Panel1", "Line/Dot", 116, 4, 56, 24);
    Add(K::Button, "VfcUp", "Panel1", "\u25B3 VfsUp", 4, 30, 54, 24);
    Add(K::Button, "VfcDn", "Panel1", "\u25BD VfsDn", 60, 30, 54, 24);
    Add(K::Button, "VfsOfset", "Panel1", "VFS Ofset", 116, 30, 56, 24);
    Add(K::Button, "Expand", "Panel1", "<exp>", 4, 56, 54, 24);
    Add(K::Button, "Compres", "Panel1", "> cmp <", 60, 56, 54, 24);
    // Two pixels wider than drawn, into the free edge of the panel, so the caption clears its frame.
    Add(K::Button, "SnapPeak", "Panel1", "Snap Peak", 116, 56, 58, 24);
    // The offset arrows are narrow, leaving room on their row for OverLapON and the normalisation
    // box.
    Add(K::Button, "VfsOfsetUp", "Panel1", " \u25B3", 4, 82, 26, 24);
    Add(K::Button, "VfsOfsetDn", "Panel1", "\u25BD", 32, 82, 26, 24);
    Add(K::Button, "OverLapON", "Panel1", "OverLapON", 60, 82, 68, 24);
    // The overlays scaled to the live time of the spectrum on display.
    Add(K::CheckBox, "OverlayNormalise", "Panel1", "Norm", 130, 85, 44, 17);

    // Evaluation, printing and configuration pages.
    Add(K::PageControl, "MISC", "", "", 536, 295, 176, 103).AnchorRight = true;
    (*this)["MISC"].ItemIndex = 1;
    Add(K::TabSheet, "ECAL", "MISC", "ECalib ", 0, 0, kPageWidth, 75);
    Add(K::TabSheet, "PRTX", "MISC", " Print", 0, 0, kPageWidth, 75);
    Add(K::TabSheet, "CONF", "MISC", " Config..", 0, 0, kPageWidth, 75);

    // Calibration page: a check box, a channel and an energy for each of the two points, a unit,
    // and "Exec Calib".
    Add(K::CheckBox, "LengCh", "ECAL", "L_Ch.", 2, 3, 50, 17);
    Add(K::Edit, "LowCh", "ECAL", "Low Ch", 54, 2, 54, 19);
    Add(K::Edit, "LoEng", "ECAL", "Low Energy", 110, 2, 56, 19);
    Add(K::CheckBox, "HengCh", "ECAL", "H_Ch.", 2, 25, 50, 17);
    Add(K::Edit, "HiCh", "ECAL", "High Ch", 54, 24, 54, 19);
    Add(K::Edit, "HiEng", "ECAL", "Hi Energy", 110, 24, 56, 19);
    Add(K::Label, "Label19", "ECAL", "Unit:", 2, 51, 28, 13);
    // The unit field starts as "Ch".
    Add(K::Edit, "ChKev", "ECAL", "Ch", 32, 48, 44, 19);
    Add(K::Button, "EngCalib", "ECAL", "Exec Calib", 82, 46, 84, 24);

    Add(K::Button, "PlotLpt", "PRTX", "PlotLpt", 4, 4, 78, 24);
    Add(K::Button, "PrintSpec", "PRTX", "H.Copy", 86, 4, 78, 24);
    Add(K::Button, "FWHM", "PRTX", "FWHM Calic.", 4, 34, 78, 24);
    Add(K::Edit, "FwhmVal", "PRTX", "Ch [ keV ]", 86, 36, 78, 19).ReadOnly = true;
    // When checked, FillReport adds the ROI table page to the printout.
    Add(K::CheckBox, "PrintRoiTable", "PRTX", "ROI table page", 4, 58, 160, 17);

    // The log-offset radios take two rows, so each shows its whole caption: the colour rows
    // are a little lower than a list's usual height to make room.
    Add(K::Label, "Label20", "CONF", "Data Color", 2, 3, 51, 13);
    // Data starts green and background black.
    FillStandardColours(Add(K::ColorBox, "ColorBox1", "CONF", "", 54, 0, 64, 19), colours::kGreen);
    Add(K::Label, "Label21", "CONF", "Back Color", 2, 23, 51, 13);
    FillStandardColours(Add(K::ColorBox, "ColorBox2", "CONF", "", 54, 20, 64, 19), colours::kBlack);
    // "ColorSet" is 39 high, spanning both 19-high colour rows with the 1-pixel gap between them;
    // ShowPaperScheme presses it through View.Button2Click.
    Add(K::Button, "Button2", "CONF", "ColorSet", 118, 0, 48, 39);
    // Offset 0 starts checked; the third radio wraps to a second row at y 57.
    Add(K::RadioButton, "LogOfset0", "CONF", "LogOfset  0", 0, 40, 80, 17).Checked = true;
    Add(K::RadioButton, "LogOfset10", "CONF", "LogOfset 10", 84, 40, 80, 17);
    Add(K::RadioButton, "LogOfset100", "CONF", "LogOfset100", 0, 57, 80, 17);

    // Model name, shown once an instrument has identified itself.
    Add(K::Label, "DevID1", "", "Model", 24, 408, 40, 13).Visible = false;
    // The model field is hidden, like its label, until shown.
    Add(K::Edit, "Edit3", "", "", 72, 405, 80, 19).Visible = false;
    (*this)["Edit3"].ReadOnly = true;

    // Status line.
    Add(K::Edit, "Edit1", "", "", 536, 405, 175, 18).ReadOnly = true;
    (*this)["Edit1"].AnchorRight = true;

    // The window's only timer; OperatorComforts treats each Timer event as the poll tick.
    Add(K::Timer, "Timer1", "", "", 0, 0, 0, 0).Interval = 100;
}

}  // namespace ztmca
