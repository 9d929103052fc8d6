#pragma once
// One measurement session: the spectrum memories (MCA and WK1 to WK3 with their headers and
// names), the ROI table, the energy calibration, the acquisition figures and whether the MCA
// spectrum is saved. The window and the command-line programs hold one each; the parts change
// it through the operations below, which tell the observers what changed.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "app/energy_calibration.h"
#include "app/roi_table.h"
#include "session/session_events.h"

namespace ztmca {

// One read-out of the instrument's memory, block by block, before the session takes it: a block
// that failed takes no channels, so its channels keep what they held.
struct Readout {
    static constexpr int kBlocks = kMaxChannels / kReadoutBlockChannels;
    ChannelArray Counts{};
    std::array<std::int16_t, kBlocks> ChannelsTaken{};  // per block: 0 (failed) .. 128
    int Blocks = 0;         // the blocks the memory size asked for
    bool Complete = false;  // every block was asked for (none ended the read-out early)
};

class Session {
public:
    Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The records, for reading by their design names; changes go through the operations below
    // wherever someone else needs to hear of them.
    AppState& State() { return state_; }
    const AppState& State() const { return state_; }
    RoiTable& Rois() { return rois_; }
    const RoiTable& Rois() const { return rois_; }
    EnergyCalibration& Calibration() { return calibration_; }
    const EnergyCalibration& Calibration() const { return calibration_; }

    void AddObserver(SessionObserver& observer);
    void RemoveObserver(SessionObserver& observer);

    // The channels of a read-out, then the peak and total over the blocks read when it ran to
    // its end (channels below 10 are left out, as the instrument's own total does).
    void TakeReadout(const Readout& readout);
    // A spectrum from a file or an import into the MCA memory, and into work memory `shown`
    // (1..3) when one is checked.
    void TakeSpectrum(const SpectrumHeader& header, std::span<const std::int32_t> counts);
    // An accepted clear: the MCA memory's channels in use, the total and the live time's count.
    void ClearSpectrum();
    // 0: the MCA memory; 1..3: the work memory last selected.
    void SelectShownMemory(std::int32_t memory) { shownMemory_ = memory; }
    std::int32_t ShownMemory() const { return shownMemory_; }
    // Times, calibration and ROI windows that a shown or loaded spectrum's header brings; a header
    // that nothing filled leaves the operator's own values.
    void TakeHeaderFacts(const SpectrumHeader& header);
    void SetRoi(int k, const RoiEntry& entry);
    void SetCalibration(const EnergyCalibration& calibration);
    // A save, dump, information file or export of the spectrum on display was written.
    void MarkSaved(const std::string& path, SaveKind kind);
    // Whether the MCA spectrum's counts are in a file since they last changed.
    bool McaSaved() const { return mcaSaved_; }
    void EndAcquisition(AcquisitionEnd reason);
    void LoseLink();

    // Tells the observers about changes made to the records directly.
    void NotifySpectrumChanged();
    void NotifyRoisChanged();
    void NotifyCalibrationChanged();

private:
    template <typename Call>
    void Notify(Call call) {
        for (SessionObserver* o : observers_) call(*o);
    }

    AppState state_;
    RoiTable rois_;
    EnergyCalibration calibration_;
    std::int32_t shownMemory_ = 0;
    bool mcaSaved_ = true;
    std::vector<SessionObserver*> observers_;
};

}  // namespace ztmca
