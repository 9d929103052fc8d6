#pragma once
// The status bar's texts: which instrument, what the acquisition is doing in words, how far it
// is towards its preset, and the file a save wrote last. Worked out from the run's records after
// every event, so the bar never shows a state the window does not have.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "session/session_events.h"

namespace ztmca {

enum class RunState { Idle, Acquiring, EndedAtPresetTime, EndedAtPresetCount, Stopped, NotResponding };

std::string_view RunStateText(RunState state);

// The status line's text when the instrument stops answering a poll.
inline constexpr std::string_view kNoResponseText = "MCA No Response !";

struct StatusTexts {
    std::string Instrument;
    std::string State;
    std::string Progress;
    std::string File;  // the file written last, or why a recovery copy failed
};

class AcquisitionStatus {
public:
    AcquisitionStatus();
    // How an acquisition ended, as the session tells it.
    void Ended(AcquisitionEnd reason);
    // After every event of the window: the run's records and what the status line Edit1 says.
    void AfterEvent(const AppState& state, std::string_view edit1);
    void SetInstrument(std::string_view description) { texts_.Instrument.assign(description); }
    void NoteFile(std::string_view text) { texts_.File.assign(text); }

    RunState State() const { return state_; }
    const StatusTexts& Texts() const { return texts_; }

private:
    void UpdateProgress(const AppState& state);

    RunState state_ = RunState::Idle;
    StatusTexts texts_;
};

}  // namespace ztmca
