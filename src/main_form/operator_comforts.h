#pragma once
// What the main window does around the classic design for the operator: the status bar's
// texts and the recovery copies of a running acquisition. It watches every event of the form
// (MainForm::Fire) and changes nothing on display.
#include <chrono>
#include <string_view>

#include "app/form.h"
#include "comfort/acquisition_status.h"
#include "comfort/recovery_copies.h"

namespace ztmca {

class MainForm;

enum class CursorKey { Left, Right, Home, End };

class OperatorComforts {
public:
    explicit OperatorComforts(MainForm& form);

    AcquisitionStatus Status;
    RecoveryCopies Recovery;
    // Acquisition time between two recovery copies.
    std::chrono::steady_clock::duration Interval = std::chrono::seconds(60);

    void BeforeEvent(std::string_view name, Event event);
    void AfterEvent(std::string_view name, Event event);
    // Pruning the recovery folder is left for after the poll tick: any other event does it, and
    // the window calls this once the tick is over.
    bool PruneDue() const { return pruneDue_; }
    void PruneIfDue();
    // The files written and the refusals' reasons since the last look, into the status bar; also
    // while a dialog of the running event is still open.
    void TakeNotes();
    // "File → Recover...": the read dialog, opened in the recovery folder.
    void Recover1Click();
    // The arrow keys move the cursor as the wheel does (ten channels with shift); Home and End
    // put it on the first and last channel on display.
    void CursorKeyDown(CursorKey key, bool shift);

private:
    void WriteCopy();

    MainForm& form_;
    int depth_ = 0;
    bool wasAcquiring_ = false;
    bool pruneDue_ = false;
    unsigned savesSeen_ = 0;
    unsigned exportsSeen_ = 0;
    unsigned whySeen_ = 0;
    std::chrono::steady_clock::time_point lastCopy_{};
};

// One event seen by the comforts, before and after its handler.
class ComfortRun {
public:
    ComfortRun(OperatorComforts& comforts, std::string_view name, Event event)
        : comforts_(comforts), name_(name), event_(event) {
        comforts_.BeforeEvent(name_, event_);
    }
    ~ComfortRun() { comforts_.AfterEvent(name_, event_); }
    ComfortRun(const ComfortRun&) = delete;
    ComfortRun& operator=(const ComfortRun&) = delete;

private:
    OperatorComforts& comforts_;
    std::string_view name_;
    Event event_;
};

}  // namespace ztmca
