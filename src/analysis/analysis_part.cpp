// Energy calibration, peak snap and FWHM on the main window.
#include "analysis/analysis_part.h"

#include <span>

#include "analysis/fwhm.h"
#include "analysis/peak_snap.h"
#include "app/spectrum_header.h"
#include "app/text_convert.h"

namespace ztmca {
namespace {

constexpr const char* kNoPeak = "Error ! No Peak";

std::span<const std::int32_t> CountsInUse(const SpectrumMemory& memory) {
    return {memory.MainCounts.data(), static_cast<std::size_t>(ChannelsInUse(memory.MemorySize))};
}

}  // namespace

AnalysisPart::AnalysisPart(Form& form, Session& session, Mca& instrument, ViewRequests plot)
    : form_(form), state_(session.State()), calibration_(session.Calibration()), instrument_(instrument), plot_(std::move(plot)) {}

// The calibration boxes work as push buttons: after filling the edit the box is unchecked, which
// runs its click handler again; that second run finds the box unchecked and does nothing.
void AnalysisPart::TakeCursorChannel(ControlId box, ControlId edit) {
    if (!form_[box].Checked) return;
    const float peak = SnappedPeak;
    const std::int32_t cursor = plot_.Position().CursorCh;
    // The snapped centroid is taken as long as the cursor still stands on it.
    form_.SetText(edit, ChannelOf(peak) == cursor ? Format("%8.2f", static_cast<double>(peak)) : Format("%d", cursor));
    form_.SetChecked(box, false);
}

void AnalysisPart::CheckChannelText(ControlId edit, const char* message) {
    float value = 0.0f;
    if (!TryStrToSingle(form_[edit].Text, value)) form_.SetText(ctl::Edit1, message);
}

void AnalysisPart::LengChClick() { TakeCursorChannel(ctl::LengCh, ctl::LowCh); }

void AnalysisPart::HengChClick() { TakeCursorChannel(ctl::HengCh, ctl::HiCh); }

void AnalysisPart::LowChChange() { CheckChannelText(ctl::LowCh, "Error ! EngCalib LowCh"); }

void AnalysisPart::HiChChange() { CheckChannelText(ctl::HiCh, "Error ! EngCalib HiCh"); }

void AnalysisPart::EngCalibClick() {
    struct Input {
        ControlId Edit;
        const char* Message;
        float Value;
    };
    Input inputs[] = {
        {ctl::LowCh, "Error ! Energy Calib LowCh", 0.0f},
        {ctl::HiCh, "Error ! Energy Calib HighCh", 0.0f},
        {ctl::LoEng, "Error ! Energy Calib LowEng", 0.0f},
        {ctl::HiEng, "Error ! Energy Calib HighEng", 0.0f},
    };
    for (Input& input : inputs) {
        if (!TryStrToSingle(form_[input.Edit].Text, input.Value)) {
            form_.SetText(ctl::Edit1, input.Message);
            return;
        }
    }
    float gain = 0.0f, offset = 0.0f;
    switch (ComputeCalibration(inputs[0].Value, inputs[1].Value, inputs[2].Value, inputs[3].Value, gain, offset)) {
        case CalibrationOutcome::EqualChannels:
            form_.SetText(ctl::Edit1, "Error ! Energy Calib Channels");
            return;
        case CalibrationOutcome::OutOfRange:
            form_.SetText(ctl::Edit1, "Error ! Energy Calib Range");
            return;
        case CalibrationOutcome::Done:
            break;
    }
    SetFieldText(calibration_.Unit, form_[ctl::ChKev].Text);
    calibration_.Gain = gain;
    calibration_.Offset = offset;
    calibration_.Fitted = false;
    calibration_.Valid = 1;
    // The energy read-out follows the new calibration at once.
    plot_.RequestRedraw(false);
}

void AnalysisPart::SnapPeakClick() {
    SnapResult snap;
    if (!SnapPeak(CountsInUse(state_.Memory), plot_.Position().CursorCh, snap)) {
        form_.SetText(ctl::Edit1, kNoPeak);
        return;
    }
    SnappedPeak = snap.Position;
    form_.SetText(ctl::Edit1, Format("%8.2f", static_cast<double>(snap.Position)));
    form_.SetText(ctl::Label3, Format("%d", snap.Channel));
    plot_.MoveCursorTo(snap.Channel);
    // The centroid never leaves the memory, so the channel always fits four digits.
    if (state_.Acq.DeviceCount != 0) instrument_.SetCursor(snap.Channel);
    plot_.RequestRedraw(false);
}

void AnalysisPart::FWHMClick() {
    FwhmResult fwhm;
    const ViewPosition view = plot_.Position();
    if (!MeasureFwhm(CountsInUse(state_.Memory), view.CursorCh, view.DispStartCh, view.DispEndCh, fwhm)) {
        form_.SetText(ctl::Edit1, kNoPeak);
        return;
    }
    form_.SetText(ctl::Edit1, Format("Peak %8.2f Ch.", static_cast<double>(fwhm.Centroid)));
    if (view.EnergyAxis && calibration_.Valid != 0) {
        // In energy mode the width is the difference of the edges' energies, in the calibration's unit.
        const double width = EnergyAt(calibration_, fwhm.RightCrossing) - EnergyAt(calibration_, fwhm.LeftCrossing);
        form_.SetText(ctl::FwhmVal, Format("%8.2f %s", width, FieldText(calibration_.Unit).c_str()));
        return;
    }
    form_.SetText(ctl::FwhmVal, Format("%8.2f ch", static_cast<double>(fwhm.Width)));
}

}  // namespace ztmca
