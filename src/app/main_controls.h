/*
 * Gives each of the main window's design control names a typed constant. Form's operator[], Has,
 * Click, SetText and its other calls take these constants wherever they take a std::string_view.
 * kAll lists the constants together so one loop can visit them all.
 */
#pragma once
// The main window's control names as constants: a handler that names a control misspelt does not
// compile. Written by scripts/control-names from the design; a test holds the two together.
#include <string_view>

namespace ztmca {

// A thin wrapper whose only state is the name. It gives the constants a type of their own while
// keeping them usable wherever a name is taken.
struct ControlId {
    // The views point at string literals, which have static storage, so they never dangle.
    std::string_view Name;
    // The conversion is implicit and constexpr, so a constant can be passed straight to Form's
    // lookups and used in constant expressions.
    constexpr operator std::string_view() const { return Name; }
};

namespace ctl {
// Being inline constexpr, each constant has a single definition shared by every translation unit
// that includes this header.
inline constexpr ControlId File1{"File1"};
inline constexpr ControlId NewSession1{"NewSession1"};
inline constexpr ControlId Read1{"Read1"};
inline constexpr ControlId Write1{"Write1"};
inline constexpr ControlId Write2{"Write2"};
inline constexpr ControlId Import1{"Import1"};
inline constexpr ControlId Export1{"Export1"};
inline constexpr ControlId Recover1{"Recover1"};
inline constexpr ControlId SaveRois1{"SaveRois1"};
inline constexpr ControlId LoadRois1{"LoadRois1"};
inline constexpr ControlId SavePicture1{"SavePicture1"};
inline constexpr ControlId SetupPrint{"SetupPrint"};
inline constexpr ControlId N1{"N1"};
inline constexpr ControlId Exit1{"Exit1"};
inline constexpr ControlId Config1{"Config1"};
inline constexpr ControlId Utility{"Utility"};
inline constexpr ControlId DefaultVal1{"DefaultVal1"};
inline constexpr ControlId Option1{"Option1"};
inline constexpr ControlId Connect1{"Connect1"};
inline constexpr ControlId Open1{"Open1"};
inline constexpr ControlId Scan1{"Scan1"};
inline constexpr ControlId Quant{"Quant"};
inline constexpr ControlId AddStd{"AddStd"};
inline constexpr ControlId LoadStd{"LoadStd"};
inline constexpr ControlId EditStd{"EditStd"};
inline constexpr ControlId MLSQfit{"MLSQfit"};
inline constexpr ControlId Analysis1{"Analysis1"};
inline constexpr ControlId Calibration1{"Calibration1"};
inline constexpr ControlId EnergyAxis1{"EnergyAxis1"};
inline constexpr ControlId RoiTable1{"RoiTable1"};
inline constexpr ControlId N2{"N2"};
inline constexpr ControlId PeakSearch1{"PeakSearch1"};
inline constexpr ControlId PeakSearchSettings1{"PeakSearchSettings1"};
inline constexpr ControlId PeakFit1{"PeakFit1"};
inline constexpr ControlId PeakFitAll1{"PeakFitAll1"};
inline constexpr ControlId Lines1{"Lines1"};
inline constexpr ControlId SubtractBg1{"SubtractBg1"};
inline constexpr ControlId AddSpectra1{"AddSpectra1"};
inline constexpr ControlId NumberedAxis1{"NumberedAxis1"};
inline constexpr ControlId Help1{"Help1"};
inline constexpr ControlId About1{"About1"};
// A misspelt identifier fails to compile. A constant whose text differs from the design's name
// still compiles, and Form::operator[] then throws std::out_of_range when it is used.
inline constexpr ControlId GroupBox3{"GroupBox3"};
inline constexpr ControlId MemBank0{"MemBank0"};
inline constexpr ControlId MemBank1{"MemBank1"};
inline constexpr ControlId GroupBox5{"GroupBox5"};
inline constexpr ControlId MCA1Spec{"MCA1Spec"};
inline constexpr ControlId Mem1Spec{"Mem1Spec"};
inline constexpr ControlId Mem2Spec{"Mem2Spec"};
inline constexpr ControlId Mem3Spec{"Mem3Spec"};
inline constexpr ControlId GroupBox4{"GroupBox4"};
inline constexpr ControlId Label11{"Label11"};
inline constexpr ControlId Edit8{"Edit8"};
inline constexpr ControlId Label12{"Label12"};
inline constexpr ControlId Edit9{"Edit9"};
inline constexpr ControlId Label13{"Label13"};
inline constexpr ControlId Edit10{"Edit10"};
inline constexpr ControlId Label14{"Label14"};
inline constexpr ControlId Edit11{"Edit11"};
inline constexpr ControlId Label15{"Label15"};
inline constexpr ControlId Edit12{"Edit12"};
inline constexpr ControlId Label16{"Label16"};
inline constexpr ControlId Edit13{"Edit13"};
inline constexpr ControlId Edit14{"Edit14"};
inline constexpr ControlId SaveAcqInf{"SaveAcqInf"};
// The names keep the design's spelling as it stands, including unusual capitalisation. Renaming
// one here without renaming the control in the design breaks the lookup.
inline constexpr ControlId PaintBox1{"PaintBox1"};
inline constexpr ControlId Label1{"Label1"};
inline constexpr ControlId Label3{"Label3"};
inline constexpr ControlId Label5{"Label5"};
inline constexpr ControlId Label8{"Label8"};
inline constexpr ControlId Label9{"Label9"};
inline constexpr ControlId Label6{"Label6"};
inline constexpr ControlId Label7{"Label7"};
inline constexpr ControlId Label10{"Label10"};
inline constexpr ControlId Label2{"Label2"};
inline constexpr ControlId AXFM{"AXFM"};
inline constexpr ControlId SXFM{"SXFM"};
inline constexpr ControlId VOZE{"VOZE"};
inline constexpr ControlId ROISet{"ROISet"};
inline constexpr ControlId SxfmStart{"SxfmStart"};
inline constexpr ControlId SxfmStop{"SxfmStop"};
inline constexpr ControlId SxfmPause{"SxfmPause"};
inline constexpr ControlId SxfmClear{"SxfmClear"};
inline constexpr ControlId Button7{"Button7"};
inline constexpr ControlId Edit4{"Edit4"};
inline constexpr ControlId McaOpen{"McaOpen"};
inline constexpr ControlId Edit2{"Edit2"};
inline constexpr ControlId Button10{"Button10"};
inline constexpr ControlId McaStart{"McaStart"};
inline constexpr ControlId McaStop{"McaStop"};
inline constexpr ControlId McaClear{"McaClear"};
inline constexpr ControlId ROINoSelect{"ROINoSelect"};
inline constexpr ControlId ROIOnCheck{"ROIOnCheck"};
inline constexpr ControlId ROIColor{"ROIColor"};
inline constexpr ControlId Element{"Element"};
inline constexpr ControlId Label17{"Label17"};
inline constexpr ControlId Label18{"Label18"};
inline constexpr ControlId ROILowCh{"ROILowCh"};
inline constexpr ControlId EditROILow{"EditROILow"};
inline constexpr ControlId ROIHighCh{"ROIHighCh"};
inline constexpr ControlId EditROIHigh{"EditROIHigh"};
inline constexpr ControlId Panel1{"Panel1"};
inline constexpr ControlId LogDisp{"LogDisp"};
inline constexpr ControlId AutoVfs{"AutoVfs"};
inline constexpr ControlId LinDot{"LinDot"};
inline constexpr ControlId VfcUp{"VfcUp"};
inline constexpr ControlId VfcDn{"VfcDn"};
inline constexpr ControlId VfsOfset{"VfsOfset"};
inline constexpr ControlId Expand{"Expand"};
inline constexpr ControlId Compres{"Compres"};
inline constexpr ControlId SnapPeak{"SnapPeak"};
inline constexpr ControlId VfsOfsetUp{"VfsOfsetUp"};
inline constexpr ControlId VfsOfsetDn{"VfsOfsetDn"};
inline constexpr ControlId OverLapON{"OverLapON"};
inline constexpr ControlId OverlayNormalise{"OverlayNormalise"};
inline constexpr ControlId MISC{"MISC"};
inline constexpr ControlId ECAL{"ECAL"};
inline constexpr ControlId PRTX{"PRTX"};
inline constexpr ControlId CONF{"CONF"};
inline constexpr ControlId LengCh{"LengCh"};
inline constexpr ControlId LowCh{"LowCh"};
inline constexpr ControlId LoEng{"LoEng"};
inline constexpr ControlId HengCh{"HengCh"};
inline constexpr ControlId HiCh{"HiCh"};
inline constexpr ControlId HiEng{"HiEng"};
inline constexpr ControlId Label19{"Label19"};
inline constexpr ControlId ChKev{"ChKev"};
inline constexpr ControlId EngCalib{"EngCalib"};
inline constexpr ControlId PlotLpt{"PlotLpt"};
inline constexpr ControlId PrintSpec{"PrintSpec"};
inline constexpr ControlId FWHM{"FWHM"};
inline constexpr ControlId FwhmVal{"FwhmVal"};
inline constexpr ControlId PrintRoiTable{"PrintRoiTable"};
inline constexpr ControlId Label20{"Label20"};
inline constexpr ControlId ColorBox1{"ColorBox1"};
inline constexpr ControlId Label21{"Label21"};
inline constexpr ControlId ColorBox2{"ColorBox2"};
inline constexpr ControlId Button2{"Button2"};
inline constexpr ControlId LogOfset0{"LogOfset0"};
inline constexpr ControlId LogOfset10{"LogOfset10"};
inline constexpr ControlId LogOfset100{"LogOfset100"};
inline constexpr ControlId DevID1{"DevID1"};
inline constexpr ControlId Edit3{"Edit3"};
// The status line: Form::SayWhy's reason is shown in the status bar beside it.
inline constexpr ControlId Edit1{"Edit1"};
inline constexpr ControlId Timer1{"Timer1"};

// Lists all 144 constants declared above, each once and in the same order. The array's type is
// deduced, so adding a constant here changes its size without further edits.
inline constexpr ControlId kAll[] = {
    File1, NewSession1, Read1, Write1, Write2, Import1, Export1, Recover1, SaveRois1, LoadRois1, SavePicture1,
    SetupPrint, N1, Exit1, Config1, Utility, DefaultVal1, Option1, Connect1, Open1, Scan1, Quant, AddStd,
    LoadStd, EditStd, MLSQfit, Analysis1, Calibration1, EnergyAxis1, RoiTable1, N2, PeakSearch1,
    PeakSearchSettings1, PeakFit1, PeakFitAll1, Lines1, SubtractBg1, AddSpectra1, NumberedAxis1, Help1,
    About1, GroupBox3, MemBank0, MemBank1, GroupBox5, MCA1Spec, Mem1Spec, Mem2Spec, Mem3Spec, GroupBox4,
    Label11, Edit8, Label12, Edit9, Label13, Edit10, Label14, Edit11, Label15, Edit12, Label16, Edit13,
    Edit14, SaveAcqInf, PaintBox1, Label1, Label3, Label5, Label8, Label9, Label6, Label7, Label10, Label2,
    AXFM, SXFM, VOZE, ROISet, SxfmStart, SxfmStop, SxfmPause, SxfmClear, Button7, Edit4, McaOpen, Edit2,
    Button10, McaStart, McaStop, McaClear, ROINoSelect, ROIOnCheck, ROIColor, Element, Label17, Label18,
    ROILowCh, EditROILow, ROIHighCh, EditROIHigh, Panel1, LogDisp, AutoVfs, LinDot, VfcUp, VfcDn, VfsOfset,
    Expand, Compres, SnapPeak, VfsOfsetUp, VfsOfsetDn, OverLapON, OverlayNormalise, MISC, ECAL, PRTX, CONF,
    LengCh, LowCh, LoEng, HengCh, HiCh, HiEng, Label19, ChKev, EngCalib, PlotLpt, PrintSpec, FWHM, FwhmVal,
    PrintRoiTable, Label20, ColorBox1, Label21, ColorBox2, Button2, LogOfset0, LogOfset10, LogOfset100,
    DevID1, Edit3, Edit1, Timer1,
};
}  // namespace ctl

}  // namespace ztmca
