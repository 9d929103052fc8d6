#include "main_form/operator_comforts.h"

#include <cstdlib>
#include <string>

#include "app/main_controls.h"

namespace ztmca {
namespace {

constexpr char kLastSaveKey[] = "LastSave";
constexpr std::string_view kRecoverTitle = "Recover";

bool HasCounts(const SpectrumMemory& m) {
    const int n = ChannelsInUse(m.MemorySize);
    for (int ch = 0; ch < n; ++ch)
        if (m.MainCounts[static_cast<std::size_t>(ch)] != 0) return true;
    return false;
}

}  // namespace

OperatorComforts::OperatorComforts(Form& form, ztmca::Session& session, DeviceLink& link, ComfortLinks links)
    : form_(form), session_(session), link_(link), links_(std::move(links)), recovery_(DefaultRecoveryFolder()) {
    session_.AddObserver(*this);
    OfferRecoveryCopy();
}

void OperatorComforts::OfferRecoveryCopy() {
    LocalDateTime runStart;
    std::int64_t written = 0;
    if (!recovery_.Newest(runStart, written)) return;
    const std::string lastSave = form_.Host().Remembered(kLastSaveKey);
    if (!lastSave.empty() && std::strtoll(lastSave.c_str(), nullptr, 10) >= written) return;
    offer_ = "Unsaved spectrum from " + form_.Host().FormatDateTime(runStart) + ": File -> Recover...";
    status_.NoteFile(offer_);
}

OperatorComforts::~OperatorComforts() { session_.RemoveObserver(*this); }

void OperatorComforts::BeforeEvent() { ++depth_; }

void OperatorComforts::SpectrumClearing() {
    if (!HasCounts(session_.State().Memory)) return;
    if (!wasAcquiring_) recovery_.BeginRun(form_.Host().Now());
    WriteCopy();
}

void OperatorComforts::AcquisitionEnded(AcquisitionEnd reason) { status_.Ended(reason); }

void OperatorComforts::Saved(const std::string& path, SaveKind kind) {
    status_.NoteFile(path);
    if (kind == SaveKind::SpectrumFile || kind == SaveKind::Export)
        form_.Host().Remember(kLastSaveKey, std::to_string(FileClockTicksNow()));
}

void OperatorComforts::AfterEvent(Event event) {
    if (--depth_ != 0) return;
    // The window's only timer is the poll's.
    const bool tick = event == Event::Timer;
    // Asking the transport builds a text: done outside the poll tick, after any other event, so
    // a source chosen for the simulated instrument shows with the next action.
    if (!tick) status_.SetInstrument(link_.Transport().Describe());

    const bool acquiring = session_.State().Acq.Acquiring == 1;
    const auto now = link_.Clock().Now();
    if (acquiring && !wasAcquiring_) {
        // A new run makes the start-up offer old news; its copy stays under File -> Recover...
        if (!offer_.empty() && status_.Texts().File == offer_) status_.NoteFile("");
        offer_.clear();
        if (!recovery_.BeginRun(form_.Host().Now())) status_.NoteFile("Recovery folder not available");
        lastCopy_ = now;
    } else if (acquiring && now - lastCopy_ >= interval_) {
        WriteCopy();
        lastCopy_ = now;
    } else if (!acquiring && wasAcquiring_) {
        WriteCopy();
    }
    wasAcquiring_ = acquiring;
    status_.AfterEvent(session_.State(), form_[ctl::Edit1].Text);
    if (!tick) PruneIfDue();
}

void OperatorComforts::PruneIfDue() {
    if (!pruneDue_) return;
    recovery_.Prune();
    pruneDue_ = false;
}

void OperatorComforts::WriteCopy() {
    // A copy that cannot be written is told in the status bar; the acquisition goes on.
    if (recovery_.Write(links_.Snapshot())) {
        pruneDue_ = true;
        return;
    }
    status_.NoteFile("Recovery copy not written");
}

void OperatorComforts::Recover1Click() { links_.ReadFile(kRecoverTitle, recovery_.Folder()); }

}  // namespace ztmca
