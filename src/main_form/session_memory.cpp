/*
 * Takes the remembered parts of the main form (set-up records, memory size, display settings,
 * colours, ROI table, calibration) into a RememberedSession, encodes it and hands it to the host
 * under one key. It can also apply such a record back through the form's own handlers. Restore has
 * to run once before Save does anything: it first notes the start values and the read-out texts
 * that New session shows again, then applies the remembered session. Save compares the encoding
 * with the last one written, so an unchanged session is not written again. A layout change is only
 * requested, and the window takes it through TakeLayoutRequest.
 */
#include "main_form/session_memory.h"

#include "app/main_controls.h"
#include "main_form/main_form.h"

namespace ztmca {
namespace {

constexpr std::string_view kSessionKey = "Session";

// The read-outs and boxes a remembered session changes that keep no record of their own.
constexpr ControlId kTextsShown[] = {ctl::Edit8, ctl::Edit9, ctl::Edit12, ctl::Label8,  ctl::Label9,
                                     ctl::LowCh, ctl::LoEng, ctl::HiCh,   ctl::HiEng,   ctl::ChKev,
                                     ctl::Element, ctl::EditROILow, ctl::EditROIHigh};

}  // namespace

RememberedSession SessionMemory::Capture() const {
    MainForm& f = form_;
    RememberedSession s;
    s.Pha = f.Setup.ConfirmedPha();
    s.Mcs = f.Setup.ConfirmedMcs();
    s.Confirmed = f.Setup.LastConfirmed();
    s.MemorySize = f.State().Memory.MemorySize;
    s.LogScale = f.Display().LogScale;
    s.VfsIndex = f.Display().VfsIndex;
    s.LargeLayout = f.View.LargeLayout();
    s.EnergyAxis = f.Display().EnergyAxisOn;
    s.BackColor = f.Display().BackColor;
    s.DataColor = f.Display().DataColor;
    s.Rois.Entries = f.Rois().Entries;
    s.Calibration = f.Calibration();
    return s;
}

void SessionMemory::Restore() {
    start_ = Capture();
    // Taken before Apply changes them, so NewSession1Click can put back the texts as start-up left
    // them.
    for (const ControlId name : kTextsShown) startTexts_.emplace_back(name, form_[name].Text);
    startListedRoi_ = form_[ctl::ROINoSelect].ItemIndex;
    // The remembered text is decoded into a copy of the start values, so anything the decode does
    // not set stays as at start-up.
    RememberedSession remembered = start_;
    DecodeRememberedSession(form_.Host().Remembered(kSessionKey), remembered);
    Apply(remembered);
    // The encoding of what was just applied, so the first Save writes only once something has
    // changed since start-up.
    saved_ = EncodeRememberedSession(Capture());
    restored_ = true;
}

void SessionMemory::Save() {
    // Before Restore has run, the start-up values would overwrite the remembered session.
    if (!restored_) return;
    std::string now = EncodeRememberedSession(Capture());
    // An unchanged encoding skips the write, so calling Save after every event is cheap.
    if (now == saved_) return;
    form_.Host().Remember(kSessionKey, now);
    saved_ = std::move(now);
}

void SessionMemory::NewSession1Click() {
    Apply(start_);
    // The selection goes back to a default-constructed table's choice, since start_ holds only the
    // entries.
    form_.Rois().SelectedRoi = RoiTable{}.SelectedRoi;
    form_.SelectItem(ctl::ROINoSelect, startListedRoi_);
    for (const auto& [name, text] : startTexts_) form_.SetText(name, text);
    form_[ctl::LengCh].Checked = false;
    form_[ctl::HengCh].Checked = false;
    // The status line as a start leaves it: the layout's name.
    form_.SetText(ctl::Edit1, form_.View.LargeLayout() ? "Maximized" : "Normal");
}

void SessionMemory::Apply(const RememberedSession& s) {
    MainForm& f = form_;
    f.Setup.TakeConfirmed(s.Confirmed, s.Pha, s.Mcs);
    f.View.TakeMemorySize(s.MemorySize);
    f.Display().LogScale = s.LogScale;
    f.Display().VfsIndex = s.VfsIndex;
    f[ctl::EnergyAxis1].Checked = s.EnergyAxis;
    // The handler is called directly so that the view follows the check set on the line above.
    f.EnergyAxis1Click();
    f.SetColour(ctl::ColorBox1, s.DataColor);
    f.View.ColorBox1Change();
    f.SetColour(ctl::ColorBox2, s.BackColor);
    f.View.ColorBox2Change();
    f.Rois().Entries = s.Rois.Entries;
    f.Session().NotifyRoisChanged();
    // The ROI page shows a restored ROI; an empty entry keeps the boxes' texts.
    const int listed = f.Roi.ListedRoi();
    // A negative index means no ROI is listed; an entry whose Defined is not 1 keeps the boxes'
    // texts.
    if (listed >= 0 && f.Rois().Entries[static_cast<std::size_t>(listed)].Defined == 1) f.Roi.ShowListedRoi();
    f.ApplyCalibration(s.Calibration);
    // Requested only when the layout differs from the current one; the window takes it once
    // through TakeLayoutRequest.
    if (s.LargeLayout != f.View.LargeLayout()) layoutRequest_ = s.LargeLayout;
    f.View.DrawCurrentAxis();
    f.View.RequestRedraw(true);
}

}  // namespace ztmca
