/*
 * Keeps the session's records and turns each change into observer calls: an operation writes
 * counts or header facts into state_, rois_ or calibration_, adjusts mcaSaved_, then hands a
 * lambda to Notify, which calls every observer in the order they were added. mcaSaved_ turns false
 * only when a read-out asked for at least one block, and turns true on a file load, a clear or a
 * spectrum save while the MCA memory is shown. Observers are held as raw pointers, so each must be
 * removed before it is destroyed.
 */
#include "session/session.h"

#include <algorithm>

#include "app/header_colour.h"

namespace ztmca {
namespace {

// A header that nothing filled (a work memory never loaded, the live memory's) is zero in these
// fields.
bool HoldsTimes(const SpectrumHeader& h) { return h.LiveTime != 0 || h.RealTime != 0 || h.PresetTime != 0; }

// Any nonzero low, high or colour in any slot counts as filled; a header that is zero in all three
// arrays leaves the operator's ROIs untouched.
bool HoldsRois(const SpectrumHeader& h) {
    for (std::size_t i = 0; i < h.RoiLch.size(); ++i)
        if (h.RoiLch[i] != 0 || h.RoiHch[i] != 0 || h.RoiColor[i] != 0) return true;
    return false;
}

}  // namespace

Session::Session() {
    // The defaults are set before any observer can be added, so they go out with no notification.
    ResetToDefaults(state_);
    // Observers come and go rarely; their room is made once so a tick never allocates.
    observers_.reserve(8);
}

// Duplicates are not checked: an observer added twice is called twice for each event.
void Session::AddObserver(SessionObserver& observer) { observers_.push_back(&observer); }

void Session::RemoveObserver(SessionObserver& observer) {
    // Erase-remove drops every copy of this observer, so one removal undoes a double add; an
    // observer that was never added leaves the list unchanged.
    observers_.erase(std::remove(observers_.begin(), observers_.end(), &observer), observers_.end());
}

void Session::TakeReadout(const Readout& readout) {
    SpectrumMemory& m = state_.Memory;
    // Clamping keeps a malformed block count from reading past Counts or ChannelsTaken.
    const int blocks = std::clamp(readout.Blocks, 0, Readout::kBlocks);
    for (int k = 0; k < blocks; ++k) {
        // Block k starts at k * kReadoutBlockChannels in both arrays, so block 3 fills the same
        // channels it was read into.
        const auto first = static_cast<std::size_t>(k) * kReadoutBlockChannels;
        // A failed block (0) copies nothing and its channels keep their old counts; a short block
        // fills only its first channels.
        const int taken = std::clamp<int>(readout.ChannelsTaken[static_cast<std::size_t>(k)], 0, kReadoutBlockChannels);
        std::copy_n(readout.Counts.begin() + static_cast<std::ptrdiff_t>(first), taken,
                    m.MainCounts.begin() + static_cast<std::ptrdiff_t>(first));
    }
    // Asking for any block marks the counts unsaved, even when every block failed.
    if (blocks > 0) mcaSaved_ = false;
    // An unfinished read-out leaves PeakCount and the totals as they were and sends no
    // SpectrumChanged, although channels may already have been copied.
    if (!readout.Complete) return;
    std::int32_t peak = 0;
    std::uint64_t total = 0;
    const int n = blocks * kReadoutBlockChannels;
    // Only channels inside the blocks read are counted, so channels beyond blocks *
    // kReadoutBlockChannels do not affect the peak or the total.
    for (int ch = 10; ch < n; ++ch) {
        peak = std::max(peak, m.MainCounts[static_cast<std::size_t>(ch)]);
        total += static_cast<std::uint32_t>(m.MainCounts[static_cast<std::size_t>(ch)]);
    }
    m.PeakCount = peak;
    m.CountsSoFar = total;
    m.TotalCounts = static_cast<float>(static_cast<std::uint32_t>(total));  // wraps modulo 2^32 by design
    NotifySpectrumChanged();
}

void Session::TakeSpectrum(const SpectrumHeader& header, std::span<const std::int32_t> counts) {
    SpectrumMemory& m = state_.Memory;
    // Counts past kMaxChannels are dropped, and MemorySize becomes the number copied; channels
    // above n keep their old values.
    const auto n = std::min<std::size_t>(counts.size(), kMaxChannels);
    m.CurrentHeader = header;
    std::copy_n(counts.begin(), n, m.MainCounts.begin());
    m.MemorySize = static_cast<std::int32_t>(n);
    // With the MCA memory shown (0), only the main counts change. The work copy takes CurrentName,
    // which this method never sets, so it gets whatever name was set before the call.
    if (shownMemory_ >= 1 && shownMemory_ <= kWorkMemories) {
        const auto k = static_cast<std::size_t>(shownMemory_ - 1);
        std::copy_n(m.MainCounts.begin(), n, m.WorkCounts[k].begin());
        m.WorkHeaders[k] = m.CurrentHeader;
        m.WorkNames[k] = m.CurrentName;
    }
    // What came from a file is in that file.
    mcaSaved_ = true;
    NotifySpectrumChanged();
}

void Session::ClearSpectrum() {
    // SpectrumClearing goes out before the wipe, so observers can still read the counts.
    Notify([](SessionObserver& o) { o.SpectrumClearing(); });
    ClearMainCounts(state_.Memory);
    // The "kcts" read-out and the live time start again from nothing.
    state_.Memory.TotalCounts = 0.0f;
    state_.Memory.CountsSoFar = 0;
    // After a clear there are no counts left to lose.
    mcaSaved_ = true;
    NotifySpectrumChanged();
}

void Session::TakeHeaderFacts(const SpectrumHeader& header) {
    // All three times are taken together or not at all; a header that is zero in all three keeps
    // the acquisition figures.
    if (HoldsTimes(header)) {
        state_.Acq.LiveTime = header.LiveTime;
        state_.Acq.RealTime = header.RealTime;
        state_.Acq.PresetTimeShown = header.PresetTime;
    }
    // The calibration is taken whatever the header holds, and this method sends no
    // CalibrationChanged.
    TakeHeaderCalibration(calibration_, header);
    if (!HoldsRois(header)) return;
    // Every entry is overwritten, so slots that the header leaves at zero become zero windows.
    for (std::size_t i = 0; i < rois_.Entries.size(); ++i) {
        RoiEntry& roi = rois_.Entries[i];
        roi.RoiLch = header.RoiLch[i];
        roi.RoiHch = header.RoiHch[i];
        roi.Color = RoiColourFromHeader(header.RoiColor[i]);
    }
    NotifyRoisChanged();
}

void Session::SetRoi(int k, const RoiEntry& entry) {
    // An index out of range is ignored and nobody is notified.
    if (k < 0 || k >= kRoiCount) return;
    rois_.Entries[static_cast<std::size_t>(k)] = entry;
    NotifyRoisChanged();
}

void Session::SetCalibration(const EnergyCalibration& calibration) {
    calibration_ = calibration;
    NotifyCalibrationChanged();
}

void Session::MarkSaved(const std::string& path, SaveKind kind) {
    // Only a file of the MCA memory keeps its counts; a work memory's file does not.
    if ((kind == SaveKind::SpectrumFile || kind == SaveKind::Export) && shownMemory_ == 0) mcaSaved_ = true;
    // Observers hear of every save, of any kind and from any memory, including saves that do not
    // mark the MCA counts as saved.
    Notify([&](SessionObserver& o) { o.Saved(path, kind); });
}

void Session::EndAcquisition(AcquisitionEnd reason) {
    state_.Acq.Acquiring = 0;
    // RealTimeIsPreset is true only when the preset time ended the run.
    state_.Acq.RealTimeIsPreset = reason == AcquisitionEnd::PresetTime;
    Notify([reason](SessionObserver& o) { o.AcquisitionEnded(reason); });
}

void Session::LoseLink() {
    state_.Acq.Acquiring = 0;
    state_.Acq.RealTimeIsPreset = false;
    // Observers get LinkLost and then AcquisitionEnded(LinkLost), in that order, even when no
    // acquisition was running.
    Notify([](SessionObserver& o) { o.LinkLost(); });
    Notify([](SessionObserver& o) { o.AcquisitionEnded(AcquisitionEnd::LinkLost); });
}

void Session::NotifySpectrumChanged() {
    Notify([](SessionObserver& o) { o.SpectrumChanged(); });
}

void Session::NotifyRoisChanged() {
    Notify([](SessionObserver& o) { o.RoisChanged(); });
}

void Session::NotifyCalibrationChanged() {
    Notify([](SessionObserver& o) { o.CalibrationChanged(); });
}

}  // namespace ztmca
