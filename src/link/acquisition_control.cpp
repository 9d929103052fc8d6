#include "link/acquisition_control.h"

#include "link/acquisition_figures.h"

namespace ztmca {

AcquisitionControl::AcquisitionControl(McaDriver& driver, Session& session) : session_(session), driver_(driver) {}

bool AcquisitionControl::InstrumentOpen() const { return session_.State().Acq.DeviceOpened == 1; }

OpenOutcome AcquisitionControl::Open() {
    AcquisitionState& acq = session_.State().Acq;
    if (linkLost_) {
        driver_.CloseAfterLoss();
        acq.DeviceCount = 0;
        acq.DeviceOpened = 0;
        failedStatusReads_ = 0;
        linkLost_ = false;
    }
    const OpenOutcome outcome = driver_.Open();
    if (outcome.Listed) acq.DeviceCount = outcome.DeviceCount;
    if (outcome.Opened) acq.DeviceOpened = 1;
    return outcome;
}

bool AcquisitionControl::ReadStatus(std::size_t& received) {
    if (linkLost_) return false;
    if (!driver_.ReadStatus(status_, received)) return false;
    // An impossible block changes nothing: it counts as a failed read.
    if (!StatusPossible(status_)) {
        driver_.Link.Unsettle();
        return false;
    }
    session_.State().Status = status_;
    return true;
}

bool AcquisitionControl::ReadSpectrum() {
    if (linkLost_) return false;
    const bool complete = driver_.ReadSpectrum(session_.State().Memory.MemorySize, readout_);
    session_.TakeReadout(readout_);
    return complete;
}

bool AcquisitionControl::SendMode(std::int32_t mode) {
    if (linkLost_) return false;
    if (!driver_.Instrument.SetMode(mode)) return false;
    session_.State().Acq.AcquisitionMode = mode;
    return true;
}

bool AcquisitionControl::SendStart() {
    if (linkLost_) return false;
    const bool accepted = driver_.Instrument.Start();
    AcquisitionState& acq = session_.State().Acq;
    acq.Acquiring = accepted ? 1 : 0;
    if (accepted) acq.RealTimeIsPreset = false;
    return accepted;
}

bool AcquisitionControl::SendStop() {
    if (linkLost_) return false;
    if (!driver_.Instrument.Stop()) return false;
    session_.State().Acq.Acquiring = 0;
    return true;
}

bool AcquisitionControl::SendClear() {
    if (linkLost_) return false;
    if (!driver_.Instrument.Clear()) return false;
    session_.ClearSpectrum();
    return true;
}

bool AcquisitionControl::SendMemorySize(std::int32_t memorySize) {
    if (linkLost_) return false;
    if (!driver_.Instrument.SetMemorySize(memorySize)) return false;
    session_.State().Memory.MemorySize = memorySize;
    return true;
}

SetupTransfer AcquisitionControl::TransferPha() {
    AppState& state = session_.State();
    if (linkLost_) return {};
    const std::int32_t oldSize = state.Memory.MemorySize;
    const SetupTransfer t = driver_.TransferPha(state.Pha);
    if (t.MemoryAccepted) state.Memory.MemorySize = state.Pha.MemorySize;
    state.Acq.PresetTimeShown = state.Pha.PresetTime;
    if (state.Pha.StopCondition == 1) state.Acq.PresetCountsShown = state.Pha.PresetCounts;
    if (t.ModeAccepted) state.Acq.AcquisitionMode = t.Mode;
    ReadOutAfterResize(oldSize);
    return t;
}

SetupTransfer AcquisitionControl::TransferMcs() {
    AppState& state = session_.State();
    if (linkLost_) return {};
    const std::int32_t oldSize = state.Memory.MemorySize;
    const SetupTransfer t = driver_.TransferMcs(state.Mcs);
    if (t.MemoryAccepted) state.Memory.MemorySize = state.Mcs.MemorySize;
    if (t.ModeAccepted) state.Acq.AcquisitionMode = t.Mode;
    ReadOutAfterResize(oldSize);
    return t;
}

void AcquisitionControl::ReadOutAfterResize(std::int32_t oldSize) {
    // Channels beyond the old size would otherwise show what the memory held before, on the
    // screen and in a recovery copy, until the next poll.
    if (session_.State().Memory.MemorySize != oldSize) ReadSpectrum();
}

TickReport AcquisitionControl::Tick() {
    TickReport report;
    // A lost link is not spoken to again until the operator opens it afresh.
    if (linkLost_) return report;
    AppState& state = session_.State();
    if (!ReadStatus(report.StatusBytes)) {
        // One failure just ends the tick: a hiccup must not end a long run.
        if (++failedStatusReads_ >= 3) {
            linkLost_ = true;
            report.LinkLost = true;
            session_.LoseLink();
        }
        return report;
    }
    report.StatusRead = true;
    failedStatusReads_ = 0;
    const DeviceStatus& s = state.Status;
    const std::int16_t mode = s.I16(status::kMode);
    report.Mcs = mode > 1;
    // Offset 276 sizes every read-out, MCS ones included. A garbled size is held to the channel
    // memory and to whole blocks here, so no later scan, copy or file write can be led past the
    // channels read.
    state.Memory.MemorySize = StatusMemorySize(s);
    report.ReadoutComplete = ReadSpectrum();

    AcquisitionState& acq = state.Acq;
    const float deadTimePerEvent = state.Pha.DeadTimePerEvent;
    state.Memory.CountRate = static_cast<float>(s.I16(status::kCountRate)) * 10.0f;
    acq.RealTime = RealTimeFromStatus(s.I32(status::kRealTime));
    acq.LiveTime = LiveTimeOf(acq.RealTime, state.Memory.CountsSoFar, deadTimePerEvent);
    acq.DeadTimeShown = DeadTimeShownOf(state.Memory.CountRate, deadTimePerEvent);
    if (s.I16(status::kRunning) != 0) return report;

    // The acquisition has ended: a last read-out, stop the instrument.
    report.Ended = true;
    ReadSpectrum();
    SendStop();
    // A count stop is known from the instrument's mode or, as the start's mode 0 follows the
    // set-up's mode 1, from the set-up that chose it; an MCS set-up ends at its sweeps.
    const bool countStop = mode == 1 || state.Pha.StopCondition == 1;
    if (!report.Mcs) {
        acq.RealTime = RealTimeFromStatus(s.I32(status::kRealTime));
        acq.LiveTime = LiveTimeOf(acq.RealTime, state.Memory.CountsSoFar, deadTimePerEvent);
        // A stop at the preset time shows the preset; a stop at the preset count keeps the time
        // that was really measured, which the preset time would misstate.
        if (!countStop) acq.RealTime = state.Pha.PresetTime;
    }
    const bool endsAtCount = acq.AcquisitionMode > 1 || countStop;
    session_.EndAcquisition(endsAtCount ? AcquisitionEnd::PresetCount : AcquisitionEnd::PresetTime);
    return report;
}

}  // namespace ztmca
