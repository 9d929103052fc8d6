#pragma once
// The session kept between runs: the set-up, memory size, view, colour scheme, ROI table and last
// calibration are remembered through the host after every event and restored at start-up; "File
// -> New session" returns them to the start values, leaving the spectra in memory.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "main_form/remembered_session.h"

namespace ztmca {

class MainForm;

class SessionMemory {
public:
    explicit SessionMemory(MainForm& form) : form_(form) {}
    SessionMemory(const SessionMemory&) = delete;
    SessionMemory& operator=(const SessionMemory&) = delete;

    // At the end of start-up: notes the start values, then shows the remembered session.
    void Restore();
    // Remembers the session when it differs from what was remembered last.
    void Save();
    void NewSession1Click();
    // The layout a restored or new session asks the window for, once: the window has to
    // maximize or restore itself to get it.
    std::optional<bool> TakeLayoutRequest() { return std::exchange(layoutRequest_, std::nullopt); }

private:
    RememberedSession Capture() const;
    void Apply(const RememberedSession& session);

    MainForm& form_;
    RememberedSession start_;
    // The controls' texts at start-up, for the read-outs a new session shows again.
    std::vector<std::pair<std::string, std::string>> startTexts_;
    int startListedRoi_ = 0;
    std::string saved_;
    bool restored_ = false;
    std::optional<bool> layoutRequest_;
};

}  // namespace ztmca
