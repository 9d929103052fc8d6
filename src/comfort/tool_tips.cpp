/*
 * Looks up the tool-tip text of a control by the class name of its form and the control's own
 * name, in one constant table kept in this file. ToolTipFor first asks for the exact pair. Only
 * when that finds nothing does it fold each run of digits in the control name into a single '#'
 * and ask again, so one row can serve a numbered family of controls such as Std1Kratio, Std2Kratio
 * and so on. Every text returned is a view into a string literal, so it stays valid for the whole
 * run of the program and needs no freeing. A pair that matches no row, exactly or folded, yields
 * an empty view.
 */
#include "comfort/tool_tips.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>

namespace ztmca {
namespace {

// One row of the table: the pair that keys it and the text shown. All three fields view string
// literals, which have static storage, so a Tip can be copied and its views handed out freely.
struct Tip {
    // Class name of the window the control lives on, such as TForm1 or TEditStd. It must match in
    // full, because the same control name (Label1, Panel1, OkButton) recurs on several forms with
    // different texts.
    std::string_view Form;
    // The control's own name. A '#' here stands for a run of digits. Such a row is reached through
    // the folded second lookup in ToolTipFor, or directly when the control's name itself contains
    // the '#'.
    std::string_view Control;
    // What the tip shows. Every row has non-empty text, which matters because Find reports a miss
    // with an empty view and ToolTipFor reads an empty result as not found.
    std::string_view Text;
};

// The table, grouped by form. It is searched linearly from the top and the first row whose pair
// matches wins, so a second row with the same form and control would never be shown. Being
// constexpr, it is built at compile time, and no lookup allocates. Rows for numbered controls
// (Std#Kratio, StdNo#, Std#Cf) carry their name already folded the way ToolTipFor folds it. A
// control such as Label17 on TForm1 has its own exact row and never needs folding.
constexpr Tip kTips[] = {
    // The main window: menus.
    {"TForm1", "File1", "&File: spectrum files, dumps, exchange formats, printing"},
    {"TForm1", "Read1", "&Read1: load a spectrum file (.dat) into the MCA or the checked work memory"},
    {"TForm1", "Write1", "&Write1: save the displayed spectrum as a spectrum file (.dat)"},
    {"TForm1", "Write2", "&Write2: save the displayed spectrum as an ASCII dump (.txt), one count per channel"},
    {"TForm1", "Import1", "&Import...: load a spectrum from an exchange format (N42, SPE, CHN, EMSA, CSV)"},
    {"TForm1", "Export1", "&Export...: save the displayed spectrum in an exchange format (N42, SPE, CHN, EMSA, CSV)"},
    {"TForm1", "Recover1", "Recover...: open a recovery copy that the program kept while acquiring"},
    {"TForm1", "SetupPrint", "&SetUp Print: choose the printer, or a PDF file"},
    {"TForm1", "Exit1", "&Exit: close the program (the instrument keeps acquiring)"},
    {"TForm1", "Config1", "&System: utility and default parameters"},
    {"TForm1", "Utility", "&Utility: not available"},
    {"TForm1", "DefaultVal1", "&DefaultParam.: not available"},
    {"TForm1", "Option1", "&Option: options"},
    {"TForm1", "Connect1", "&Connect: the instrument connection"},
    {"TForm1", "Open1", "&OpenMca: open the instrument"},
    {"TForm1", "Scan1", "&ScanMca: not available"},
    {"TForm1", "Quant", "&Quant: quantification against a standards table"},
    {"TForm1", "AddStd", "Add the displayed spectrum's ROIs to the standards table as a standard"},
    {"TForm1", "LoadStd", "Load Standards...: read a standards table file"},
    {"TForm1", "EditStd", "Edit Standards...: K-ratios, wt% and CF of each standard"},
    {"TForm1", "MLSQfit", "MLSQ Fit: least-squares fit of the standards to the displayed spectrum"},
    {"TForm1", "Help1", "&Help: about the program"},
    {"TForm1", "About1", "&About: program name and version"},
    {"TForm1", "Analysis1", "&Analysis: multi-point calibration, energy axis, ROI table"},
    {"TForm1", "Calibration1", "Calibration from several peaks, linear or quadratic, with residuals"},
    {"TForm1", "EnergyAxis1", "Label the channel axis in energy (with a calibration)"},
    {"TForm1", "RoiTable1", "Net areas of the ROIs with their uncertainties"},
    // Memories and measurement information.
    {"TForm1", "GroupBox3", "View Bank: which bank of the instrument is shown"},
    {"TForm1", "MemBank0", "PHA(ROI): show the pulse-height spectrum bank"},
    {"TForm1", "MemBank1", "ROIMCS: show the ROI multichannel-scaling bank"},
    {"TForm1", "GroupBox5", "Disp Mem: the memory on display"},
    {"TForm1", "MCA1Spec", "MCA: show the instrument's memory"},
    {"TForm1", "Mem1Spec", "WK1: show work memory 1 (a read file goes there when it is checked)"},
    {"TForm1", "Mem2Spec", "WK2: show work memory 2 (a read file goes there when it is checked)"},
    {"TForm1", "Mem3Spec", "WK3: show work memory 3 (a read file goes there when it is checked)"},
    {"TForm1", "GroupBox4", "Meas. Inf: facts of the displayed spectrum"},
    {"TForm1", "Label11", "Acqmode: acquisition mode of the displayed spectrum"},
    {"TForm1", "Edit8", "Acqmode: PHA, MCS or ROIMCS"},
    {"TForm1", "Label12", "MemSize: channels in use"},
    {"TForm1", "Edit9", "MemSize: channels in use (ch)"},
    {"TForm1", "Label13", "Start: date and time the acquisition started"},
    {"TForm1", "Edit10", "Start: date and time the acquisition started"},
    {"TForm1", "Label14", "Tunit: unit of the preset and elapsed times"},
    {"TForm1", "Edit11", "Tunit: unit of the preset and elapsed times"},
    {"TForm1", "Label15", "PT: preset time in units of 0.1 s"},
    {"TForm1", "Edit12", "PT: preset time in units of 0.1 s (preset counts for MCS)"},
    {"TForm1", "Label16", "Loop: bytes of the last status read-out"},
    {"TForm1", "Edit13", "Loop: bytes of the last status read-out"},
    {"TForm1", "Edit14", "Comment: stored with the spectrum file"},
    {"TForm1", "SaveAcqInf", "SaveMcainf: save the acquisition information file (.ini)"},
    // Plot and read-outs.
    {"TForm1", "PaintBox1", "Spectrum: click to put the cursor; wheel or arrow keys move it (ch)"},
    {"TForm1", "Label1", "First channel on display (ch)"},
    {"TForm1", "Label3", "Cursor channel (ch)"},
    {"TForm1", "Label5", "Cursor energy in the calibration's unit"},
    {"TForm1", "Label8", "Cursor energy in the calibration's unit"},
    {"TForm1", "Label9", "Unit of the cursor energy (Ch when not calibrated)"},
    {"TForm1", "Label6", "Cursor energy in the calibration's unit"},
    {"TForm1", "Label7", "Counts in the cursor channel"},
    {"TForm1", "Label10", "Counts in the cursor channel"},
    {"TForm1", "Label2", "Last channel on display (ch)"},
    // Acquisition pages.
    {"TForm1", "AXFM", "Acquisition: MCS, PHA and ROI pages"},
    {"TForm1", "SXFM", "MCS: multichannel-scaling acquisition"},
    {"TForm1", "VOZE", "PHA: pulse-height acquisition"},
    {"TForm1", "ROISet", "ROI: regions of interest"},
    {"TForm1", "SxfmStart", "Start: start an MCS acquisition"},
    {"TForm1", "SxfmStop", "Stop: stop the MCS acquisition"},
    {"TForm1", "SxfmPause", "Pause: stop the MCS acquisition, keeping its memory"},
    {"TForm1", "SxfmClear", "Clear: clear the instrument's memory (a recovery copy is kept)"},
    {"TForm1", "Button7", "SetUp: MCS memory size, mode, dwell time and sweeps"},
    {"TForm1", "Edit4", "SweepCts: sweeps done"},
    {"TForm1", "McaOpen", "OpenMCA: open the instrument"},
    {"TForm1", "Edit2", "Dev#: instruments found"},
    {"TForm1", "Button10", "SetUp: PHA memory size, preset time or counts, dead time"},
    {"TForm1", "McaStart", "Start: start a PHA acquisition"},
    {"TForm1", "McaStop", "Stop: stop the PHA acquisition"},
    {"TForm1", "McaClear", "Clear: clear the instrument's memory (a recovery copy is kept)"},
    {"TForm1", "ROINoSelect", "ROI number to set"},
    {"TForm1", "ROIOnCheck", "ON: show and integrate this ROI"},
    {"TForm1", "ROIColor", "Colour of this ROI"},
    {"TForm1", "Element", "Element: label of this ROI, e.g. Cu-Ka"},
    {"TForm1", "Label17", "RoiLch: lower channel of the ROI (ch)"},
    {"TForm1", "Label18", "RoiHch: upper channel of the ROI (ch)"},
    {"TForm1", "ROILowCh", "Take the cursor channel as the ROI's lower channel"},
    {"TForm1", "EditROILow", "RoiLch: lower channel of the ROI (ch)"},
    {"TForm1", "ROIHighCh", "Take the cursor channel as the ROI's upper channel"},
    {"TForm1", "EditROIHigh", "RoiHch: upper channel of the ROI (ch)"},
    // Display buttons.
    {"TForm1", "Panel1", "Display: scale, range and trace"},
    {"TForm1", "LogDisp", "Log.Disp: logarithmic count scale"},
    {"TForm1", "AutoVfs", "LinerDisp: linear count scale, full scale fitted to the peak"},
    {"TForm1", "LinDot", "Line/Dot: draw the spectrum as a line or as dots"},
    {"TForm1", "VfcUp", "VfsUp: lower the full scale (counts), so the trace stands taller"},
    {"TForm1", "VfcDn", "VfsDn: raise the full scale (counts), so high peaks fit"},
    {"TForm1", "VfsOfset", "VFS Ofset: switch the scale's offset on or off"},
    {"TForm1", "Expand", "<exp>: show fewer channels around the cursor"},
    {"TForm1", "Compres", "> cmp <: show more channels around the cursor"},
    {"TForm1", "SnapPeak", "Snap Peak: move the cursor to the nearest peak's centre"},
    {"TForm1", "VfsOfsetUp", "Raise the scale's offset (counts)"},
    {"TForm1", "VfsOfsetDn", "Lower the scale's offset (counts)"},
    {"TForm1", "OverLapON", "OverLapON: draw the work memories over the spectrum"},
    // Calibration, print and configuration pages.
    {"TForm1", "MISC", "Energy calibration, printing and colours"},
    {"TForm1", "ECAL", "ECalib: energy calibration from two channels"},
    {"TForm1", "PRTX", "Print: report, hard copy and FWHM"},
    {"TForm1", "CONF", "Config: colours and log offset"},
    {"TForm1", "LengCh", "L_Ch.: take the cursor channel as the low calibration channel"},
    {"TForm1", "LowCh", "Low Ch: low calibration channel (ch)"},
    {"TForm1", "LoEng", "Low Energy: energy of the low calibration channel (in Unit)"},
    {"TForm1", "HengCh", "H_Ch.: take the cursor channel as the high calibration channel"},
    {"TForm1", "HiCh", "High Ch: high calibration channel (ch)"},
    {"TForm1", "HiEng", "Hi Energy: energy of the high calibration channel (in Unit)"},
    {"TForm1", "Label19", "Unit: unit of the calibrated energy"},
    {"TForm1", "ChKev", "Unit: unit of the calibrated energy, e.g. keV"},
    {"TForm1", "EngCalib", "Exec Calib: calibrate energy = channel x gain + offset"},
    {"TForm1", "PlotLpt", "PlotLpt: print the report plot of the displayed spectrum"},
    {"TForm1", "PrintSpec", "H.Copy: print an image of the window"},
    {"TForm1", "FWHM", "FWHM Calic.: full width at half maximum of the peak at the cursor"},
    {"TForm1", "FwhmVal", "FWHM of the peak at the cursor (ch and keV)"},
    {"TForm1", "PrintRoiTable", "Print a second page with the calibration and the ROI table"},
    {"TForm1", "Label20", "Data Color: colour of the spectrum"},
    {"TForm1", "ColorBox1", "Data Color: colour of the spectrum"},
    {"TForm1", "Label21", "Back Color: colour of the plot's background"},
    {"TForm1", "ColorBox2", "Back Color: colour of the plot's background"},
    {"TForm1", "Button2", "ColorSet: switch between the two colour schemes"},
    {"TForm1", "LogOfset0", "LogOfset 0: log scale starts at 1 count"},
    {"TForm1", "LogOfset10", "LogOfset 10: log scale starts at 10 counts"},
    {"TForm1", "LogOfset100", "LogOfset100: log scale starts at 100 counts"},
    {"TForm1", "DevID1", "Model: the instrument's model"},
    {"TForm1", "Edit3", "Model: the instrument's model"},
    {"TForm1", "Edit1", "Status line: counts read, errors and file names"},
    // PHA set-up.
    {"TXMCA1SetUp", "McaMemory", "McaMemory: channels of the PHA memory (ch)"},
    {"TXMCA1SetUp", "Label1", "Preset Time: acquisition time (s)"},
    {"TXMCA1SetUp", "PresetRT", "Preset Time: acquisition time (s, 0.1 s steps)"},
    {"TXMCA1SetUp", "Label2", "Unit of the preset time (s)"},
    {"TXMCA1SetUp", "Label3", "Preset Counts: counts at which the acquisition stops"},
    {"TXMCA1SetUp", "PresetSC", "Preset Counts: counts at which the acquisition stops"},
    {"TXMCA1SetUp", "Label4", "Dead Time per Event: for the live time (us)"},
    {"TXMCA1SetUp", "DeadTime", "Dead Time per Event: for the live time (us)"},
    {"TXMCA1SetUp", "Label5", "Unit of the dead time per event (us)"},
    {"TXMCA1SetUp", "AcqStop", "AcqStop: stop at the preset time or at the preset counts"},
    {"TXMCA1SetUp", "Label6", "Comment: stored in the spectrum's header"},
    {"TXMCA1SetUp", "SpcLabel1", "Comment: stored in the spectrum's header"},
    {"TXMCA1SetUp", "OkButton", "Ok: send the set-up to the instrument"},
    {"TXMCA1SetUp", "CancelButton", "Cancel: keep the set-up as it was"},
    // MCS set-up.
    {"TSXFMSetUp", "GroupBox1", "MCS Mem Size: channels of the MCS memory (ch)"},
    {"TSXFMSetUp", "MemSize512", "512 channels"},
    {"TSXFMSetUp", "MemSize1024", "1024 channels"},
    {"TSXFMSetUp", "MemSize2048", "2048 channels"},
    {"TSXFMSetUp", "MemSize4096", "4096 channels"},
    {"TSXFMSetUp", "MemSize8192", "8192 channels"},
    {"TSXFMSetUp", "Dual512ch", "Two memories of 512 channels"},
    {"TSXFMSetUp", "Dual1024ch", "Two memories of 1024 channels"},
    {"TSXFMSetUp", "Dual2048ch", "Two memories of 2048 channels"},
    {"TSXFMSetUp", "McsMode", "McsMode: how sweeps start and channels advance"},
    {"TSXFMSetUp", "McsMode1", "McsMode1: started and advanced by the program"},
    {"TSXFMSetUp", "McsMode2", "McsMode2: started by the external input"},
    {"TSXFMSetUp", "McsMode3", "McsMode3: started and advanced by the external inputs"},
    {"TSXFMSetUp", "McsMode4", "McsMode4: counts of ROI #1 per dwell time"},
    {"TSXFMSetUp", "McsMode5", "McsMode5: Mossbauer, ROI counts per velocity channel"},
    {"TSXFMSetUp", "Label1", "McsMode1: started and advanced by the program"},
    {"TSXFMSetUp", "Label2", "McsMode2: started by the external input"},
    {"TSXFMSetUp", "Label3", "McsMode3: started and advanced by the external inputs"},
    {"TSXFMSetUp", "Label4", "McsMode4: counts of ROI #1 per dwell time"},
    {"TSXFMSetUp", "Label5", "McsMode5: Mossbauer, ROI counts per velocity channel"},
    {"TSXFMSetUp", "DwTimeUnit", "DwTimeUnit: unit of the dwell time per channel"},
    {"TSXFMSetUp", "DwUnit1us", "Dwell unit 1 us"},
    {"TSXFMSetUp", "DwUnit10us", "Dwell unit 10 us"},
    {"TSXFMSetUp", "DwUnit100us", "Dwell unit 100 us"},
    {"TSXFMSetUp", "DwUnit1ms", "Dwell unit 1 ms"},
    {"TSXFMSetUp", "DwUnit10ms", "Dwell unit 10 ms"},
    {"TSXFMSetUp", "DwUnit100ms", "Dwell unit 100 ms"},
    {"TSXFMSetUp", "Label6", "DwTime: dwell time per channel, N x dwell units"},
    {"TSXFMSetUp", "DwTset", "DwTime: N, the dwell time in dwell units"},
    {"TSXFMSetUp", "Label7", "SweepCounts: sweeps before the acquisition stops (32 bit)"},
    {"TSXFMSetUp", "Nsweep", "SweepCounts: sweeps before the acquisition stops (32 bit)"},
    {"TSXFMSetUp", "OkButton", "OK: send the set-up to the instrument"},
    {"TSXFMSetUp", "CancelButton", "Cancel: keep the set-up as it was"},
    // Standards editor.
    {"TEditStd", "StdElemName", "Std Element: the standard's element (check to use it in the fit)"},
    {"TEditStd", "Kratio", "K-Ratio: the standard's K-ratio"},
    {"TEditStd", "ChemiVal", "Chemi. wt%: the standard's chemical concentration (wt%)"},
    {"TEditStd", "CfValue", "CF: correction factor, wt% per K-ratio"},
    {"TEditStd", "StdSpecFile", "Std Spec. Filename: spectrum file of the standard"},
    {"TEditStd", "StdTableFile", "StdTable Filename: the standards table file"},
    {"TEditStd", "Bevel1", "Standards table"},
    {"TEditStd", "Panel1", "Standards table commands"},
    {"TEditStd", "InitRef", "Initialize: empty the standards table"},
    {"TEditStd", "UpDateRef", "Up Date: take the edited values into the table"},
    {"TEditStd", "SaveRef", "Save Table: save the standards table file"},
    {"TEditStd", "ExportRes", "Export Results...: save the fit results as CSV"},
    {"TEditStd", "WtperON", "wt% Disp.: show the results in wt%"},
    {"TEditStd", "XrayHV", "XrayHV: tube high voltage (kV)"},
    {"TEditStd", "HVinKV", "XrayHV: tube high voltage (kV)"},
    {"TEditStd", "XrayCurrent", "XrayCurrent: tube current (uA)"},
    {"TEditStd", "TubeuA", "XrayCurrent: tube current (uA)"},
    {"TEditStd", "EditOk", "Ok: keep the edits"},
    {"TEditStd", "EditCancel", "Cancel: drop the edits"},
    {"TEditStd", "StdNo#", "Std No.: use this standard in the fit"},
    {"TEditStd", "Std#Kratio", "K-ratio of this standard"},
    {"TEditStd", "Std#Wtper", "Chemical concentration of this standard (wt%)"},
    {"TEditStd", "Std#Cf", "CF of this standard, wt% per K-ratio"},
    {"TEditStd", "Std#FileName", "Spectrum file of this standard"},
    // About box.
    {"TMcaAbout", "Panel1", "About the program"},
    {"TMcaAbout", "ProgramIcon", "The program's icon"},
    {"TMcaAbout", "ProductName", "The program's name"},
    {"TMcaAbout", "Version", "The program's version"},
    {"TMcaAbout", "Comments", "The instruments the program works with"},
    {"TMcaAbout", "OKButton", "OK: close"},
    // Calibration dialog.
    {"TCalibrationDialog", "CalibPoints", "Calibration points: channel, energy and residuals of the fit"},
    {"TCalibrationDialog", "CalibEnergyLabel", "Energy of the next point"},
    {"TCalibrationDialog", "CalibEnergy", "Energy of the next point, typed or taken from the line list"},
    {"TCalibrationDialog", "CalibLine", "Gamma and X-ray lines (keV)"},
    {"TCalibrationDialog", "CalibAddCursor", "Add the snapped peak (else the cursor channel) with this energy"},
    {"TCalibrationDialog", "CalibRemove", "Remove the selected point (else the last)"},
    {"TCalibrationDialog", "CalibUnitLabel", "Unit of the energies"},
    {"TCalibrationDialog", "CalibUnit", "Unit of the energies"},
    {"TCalibrationDialog", "CalibModel", "Linear or quadratic calibration"},
    {"TCalibrationDialog", "CalibResult", "Coefficients, RMS and largest residual of the fit"},
    {"TCalibrationDialog", "CalibApply", "Apply: make the fit the calibration"},
    {"TCalibrationDialog", "CalibCancel", "Cancel: close, the calibration unchanged"},
    // ROI table window.
    {"TRoiTableWindow", "RoiTableView", "One row per ROI that is on"},
    {"TRoiTableWindow", "RoiTableExport", "Export the table as CSV"},
    {"TRoiTableWindow", "RoiTableCopy", "Copy the table as tab-separated text"},
};

// Linear search of kTips for the row whose form and control both equal the arguments, compared as
// whole, case-sensitive strings. Returns that row's text, or an empty view when no row matches. A
// miss compares every row in the table.
std::string_view Find(std::string_view formClass, std::string_view control) {
    // The lambda captures the arguments by reference. string_view equality compares length and
    // bytes, so a prefix of a name, or a name in different case, does not match.
    const auto it = std::find_if(std::begin(kTips), std::end(kTips),
                                 [&](const Tip& t) { return t.Form == formClass && t.Control == control; });
    return it == std::end(kTips) ? std::string_view{} : it->Text;
}

}  // namespace

// Public lookup. The exact pair is tried first so that a control whose name holds digits of its
// own, such as MemBank0 or Label17, keeps its specific text; the name is folded only on a miss.
// Example: on TEditStd the name Std12Kratio has no exact row, folds to Std#Kratio and gets
// "K-ratio of this standard". On TForm1 the name Edit99 folds to Edit#, and with no such row the
// result is an empty view.
std::string_view ToolTipFor(std::string_view formClass, std::string_view control) {
    // The if-with-initializer keeps the exact result scoped to this test. An empty result means a
    // miss and falls through to the folded search.
    if (const std::string_view exact = Find(formClass, control); !exact.empty()) return exact;
    // A numbered row: its digits become one '#'.
    std::array<char, 64> row{};
    // Characters written to row so far. The folded name is row[0..n) and needs no terminating NUL,
    // because it is passed on as a sized view.
    std::size_t n = 0;
    // Whether the previous character was a digit, so that only the first digit of a run emits '#'.
    bool digits = false;
    // Trace for Std12Kratio: S, t and d are copied; '1' opens a run and writes '#'; '2' continues
    // the run and writes nothing; K, r, a, t, i and o are copied. The result is Std#Kratio with n
    // = 10. Two separate runs, as in A1B22, give A#B#.
    for (const char c : control) {
        // The fixed 64-byte buffer avoids allocation. The check runs before every input character,
        // digit or not. Once 63 characters have been written and any input remains, the lookup
        // gives up with an empty view instead of writing past the array, so a folded name never
        // exceeds 63 characters.
        if (n + 1 >= row.size()) return {};
        // std::isdigit takes an int that must be representable as unsigned char or be EOF. Casting
        // first keeps bytes above 127 from reaching it as negative values. Only the decimal digits
        // 0 to 9 count.
        const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
        // A digit after a non-digit, or at the start of the name, opens a run, and one '#' stands
        // for the whole run however long it is.
        if (digit && !digits) row[n++] = '#';
        // Non-digits are copied unchanged, including any '#' already in the name.
        if (!digit) row[n++] = c;
        // Remembered so that the next digit knows whether it continues a run.
        digits = digit;
    }
    // Second and last attempt, with the folded name. If it misses too, the empty view from Find is
    // the result.
    return Find(formClass, std::string_view(row.data(), n));
}

}  // namespace ztmca
