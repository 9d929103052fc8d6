#include "main_form/operator_comforts.h"

#include "app/main_controls.h"
#include "comfort/folder_kind.h"
#include "main_form/main_form.h"

namespace ztmca {
namespace {

bool IsClear(std::string_view name) { return name == ctl::McaClear.Name || name == ctl::SxfmClear.Name; }

bool HasCounts(const SpectrumMemory& m) {
    const int n = ChannelsInUse(m.MemorySize);
    for (int ch = 0; ch < n; ++ch)
        if (m.MainCounts[static_cast<std::size_t>(ch)] != 0) return true;
    return false;
}

}  // namespace

OperatorComforts::OperatorComforts(MainForm& form) : Recovery(DefaultRecoveryFolder()), form_(form) {}

void OperatorComforts::BeforeEvent(std::string_view name, Event event) {
    if (depth_++ != 0) return;
    // A clear loses what the memory held: it goes to a copy before the clear takes effect.
    if (event == Event::Click && IsClear(name) && form_.Acquisition.State.Acq.DeviceOpened == 1 && HasCounts(form_.Acquisition.State.Memory)) {
        if (!wasAcquiring_) Recovery.BeginRun(form_.Host().Now());
        WriteCopy();
    }
}

void OperatorComforts::AfterEvent(std::string_view name, Event event) {
    if (--depth_ != 0) return;
    const bool tick = name == ctl::Timer1.Name && event == Event::Timer;
    // Asking the transport builds a text: done outside the poll tick, after any other event, so
    // a source chosen for the simulated instrument shows with the next action.
    if (!tick) Status.SetInstrument(form_.Acquisition.Link.Transport().Describe());
    TakeNotes();

    const bool acquiring = form_.Acquisition.State.Acq.Acquiring == 1;
    const auto now = form_.Acquisition.Link.Clock().Now();
    if (acquiring && !wasAcquiring_) {
        if (!Recovery.BeginRun(form_.Host().Now())) Status.NoteFile("Recovery folder not available");
        lastCopy_ = now;
    } else if (acquiring && now - lastCopy_ >= Interval) {
        WriteCopy();
        lastCopy_ = now;
    } else if (!acquiring && wasAcquiring_) {
        WriteCopy();
    }
    wasAcquiring_ = acquiring;
    Status.AfterEvent(name, form_.Acquisition.State, form_[ctl::Edit1].Text);
    if (!tick) PruneIfDue();
}

void OperatorComforts::TakeNotes() {
    // A save names its file; its errors are the status line's.
    if (form_.Files.SaveCount != savesSeen_) {
        savesSeen_ = form_.Files.SaveCount;
        Status.NoteFile(form_.Files.LastSaved);
    }
    if (form_.Exchange.WriteCount() != exportsSeen_) {
        exportsSeen_ = form_.Exchange.WriteCount();
        Status.NoteFile(form_.Exchange.LastWritten());
    }
    if (form_.WhyCount() != whySeen_) {
        whySeen_ = form_.WhyCount();
        Status.NoteFile(form_.Why());
    }
}

void OperatorComforts::PruneIfDue() {
    if (!pruneDue_) return;
    Recovery.Prune();
    pruneDue_ = false;
}

void OperatorComforts::WriteCopy() {
    // A copy that cannot be written is told in the status bar; the acquisition goes on.
    if (Recovery.Write(form_.Files.Snapshot())) {
        pruneDue_ = true;
        return;
    }
    Status.NoteFile("Recovery copy not written");
}

void OperatorComforts::Recover1Click() { form_.Files.Read1Click(kRecoverTitle, Recovery.Folder()); }

}  // namespace ztmca

namespace ztmca {

void OperatorComforts::CursorKeyDown(CursorKey key, bool shift) {
    // One event of the window, as a wheel turn is: one bounded run of exchanges.
    const LinkRun run(form_.Acquisition.Link);
    const ComfortRun comforts(*this, form_.Name(), Event::MouseWheelDown);
    const int step = shift ? 10 : 1;
    const DisplayState& d = form_.View.Display;
    switch (key) {
        case CursorKey::Left: form_.View.MoveCursorBy(-step); break;
        case CursorKey::Right: form_.View.MoveCursorBy(step); break;
        case CursorKey::Home: form_.View.MoveCursorBy(d.DispStartCh - d.CursorCh); break;
        case CursorKey::End: form_.View.MoveCursorBy(d.DispEndCh - d.CursorCh); break;
    }
}

}  // namespace ztmca
