#pragma once
// What the main window does around the classic design for the operator: the status bar's
// texts and the recovery copies of a running acquisition. It watches every event of the form
// (MainForm::Fire) and what the session reports, and changes nothing on display.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "app/form.h"
#include "app/spectrum_snapshot.h"
#include "files/recovery_copies.h"
#include "main_form/acquisition_status.h"
#include "link/device_link.h"
#include "session/session.h"
#include "session/session_events.h"

namespace ztmca {

// What the comforts ask of the files: the spectrum on display as a recovery copy holds it, and
// the read dialog opened in a folder.
struct ComfortLinks {
    std::function<SpectrumSnapshot()> Snapshot;
    std::function<void(std::string_view title, const std::string& folder)> ReadFile;
};

class OperatorComforts final : public SessionObserver {
public:
    OperatorComforts(Form& form, Session& session, DeviceLink& link, ComfortLinks links);
    ~OperatorComforts();
    OperatorComforts(const OperatorComforts&) = delete;
    OperatorComforts& operator=(const OperatorComforts&) = delete;

    const AcquisitionStatus& Status() const { return status_; }
    const RecoveryCopies& Recovery() const { return recovery_; }
    // The status bar's file field: a file written, or why one was refused.
    void NoteFile(std::string_view text) { status_.NoteFile(text); }
    // Acquisition time between two recovery copies.
    void SetCopyInterval(std::chrono::steady_clock::duration interval) { interval_ = interval; }

    void BeforeEvent();
    void AfterEvent(Event event);

    // A clear loses what the memory held: it goes to a copy before the clear takes effect.
    void SpectrumClearing() override;
    void AcquisitionEnded(AcquisitionEnd reason) override;
    // A save names its file; its errors are the status line's.
    void Saved(const std::string& path, SaveKind kind) override;
    // Pruning the recovery folder is left for after the poll tick: any other event does it, and
    // the window calls this once the tick is over.
    bool PruneDue() const { return pruneDue_; }
    void PruneIfDue();
    // The files written and the refusals' reasons since the last look, into the status bar; also
    // "File → Recover...": the read dialog, opened in the recovery folder.
    void Recover1Click();

private:
    // At start-up: a recovery copy newer than the last save is offered in the status bar.
    void OfferRecoveryCopy();
    void WriteCopy();

    Form& form_;
    Session& session_;
    DeviceLink& link_;
    ComfortLinks links_;
    AcquisitionStatus status_;
    RecoveryCopies recovery_;
    std::chrono::steady_clock::duration interval_ = std::chrono::seconds(60);
    int depth_ = 0;
    bool wasAcquiring_ = false;
    std::string offer_;  // the start-up offer of a recovery copy, while nothing has replaced it
    bool pruneDue_ = false;
    std::chrono::steady_clock::time_point lastCopy_{};
};

// One event seen by the comforts, before and after its handler.
class ComfortRun {
public:
    ComfortRun(OperatorComforts& comforts, Event event) : comforts_(comforts), event_(event) { comforts_.BeforeEvent(); }
    ~ComfortRun() { comforts_.AfterEvent(event_); }
    ComfortRun(const ComfortRun&) = delete;
    ComfortRun& operator=(const ComfortRun&) = delete;

private:
    OperatorComforts& comforts_;
    Event event_;
};

}  // namespace ztmca
