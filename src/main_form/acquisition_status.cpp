#include "main_form/acquisition_status.h"

#include <algorithm>
#include <cstdio>

namespace ztmca {

std::string_view RunStateText(RunState state) {
    switch (state) {
        case RunState::Idle: return "Idle";
        case RunState::Acquiring: return "Acquiring";
        case RunState::EndedAtPresetTime: return "Ended at preset time";
        case RunState::EndedAtPresetCount: return "Ended at preset count";
        case RunState::Stopped: return "Stopped";
        case RunState::NotResponding: return "Instrument not responding";
    }
    return {};
}

namespace {

// A count stop is chosen in the set-up (or reported by the instrument's mode); MCS runs end at
// their sweep count.
bool EndsAtCount(const AppState& state) {
    return state.Acq.AcquisitionMode > 1 || state.Status.I16(status::kMode) == 1 || state.Pha.StopCondition == 1;
}

}  // namespace

AcquisitionStatus::AcquisitionStatus() {
    // The texts keep their room, so the poll tick's updates allocate nothing.
    texts_.State.reserve(32);
    texts_.Progress.reserve(96);
    texts_.File.reserve(kMaxNameLength + 32);
}

void AcquisitionStatus::Ended(AcquisitionEnd reason) {
    switch (reason) {
        case AcquisitionEnd::Stopped: state_ = RunState::Stopped; break;
        case AcquisitionEnd::PresetTime: state_ = RunState::EndedAtPresetTime; break;
        case AcquisitionEnd::PresetCount: state_ = RunState::EndedAtPresetCount; break;
        // The status line says so; the state follows it after the event.
        case AcquisitionEnd::LinkLost: break;
    }
}

void AcquisitionStatus::AfterEvent(const AppState& state, std::string_view edit1) {
    if (edit1 == kNoResponseText)
        state_ = RunState::NotResponding;
    else if (state.Acq.Acquiring == 1)
        state_ = RunState::Acquiring;
    else if (state_ == RunState::NotResponding)
        state_ = RunState::Idle;  // the instrument answers again
    texts_.State.assign(RunStateText(state_));
    UpdateProgress(state);
}

void AcquisitionStatus::UpdateProgress(const AppState& state) {
    char text[96];
    text[0] = '\0';
    if (state_ == RunState::Idle || state.Acq.AcquisitionMode > 1) {
        texts_.Progress.clear();
        return;
    }
    if (EndsAtCount(state)) {
        // The presets the instrument took with its last set-up, not values a Cancel stored.
        const std::int64_t preset = state.Acq.PresetCountsShown;
        const double percent = preset > 0 ? 100.0 * static_cast<double>(state.Memory.CountsSoFar) / preset : 0.0;
        std::snprintf(text, sizeof text, "%llu of %lld counts (%.0f %%)",
                      static_cast<unsigned long long>(state.Memory.CountsSoFar), static_cast<long long>(preset),
                      std::min(percent, 100.0));
    } else {
        // Real time and preset time are in units of 0.1 s.
        const std::int32_t elapsed = std::max(0, state.Acq.RealTime);
        const std::int32_t preset = std::max(0, state.Acq.PresetTimeShown);
        const double percent = preset > 0 ? std::min(100.0, 100.0 * elapsed / preset) : 0.0;
        const std::int32_t left = std::max(0, preset - elapsed);
        std::snprintf(text, sizeof text, "%.1f s of %.1f s (%.0f %%), %.1f s left", elapsed / 10.0, preset / 10.0,
                      percent, left / 10.0);
    }
    texts_.Progress.assign(text);
}

}  // namespace ztmca
