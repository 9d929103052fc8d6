/*
 * Holds the state helpers: typed access to the raw status block through the byte-order readers,
 * the reset to start-up values, and bounded updates of channel counts, names and the comment text.
 */
#include "app/app_state.h"

#include <algorithm>

#include "graphics/byte_order.h"

namespace ztmca {

std::int16_t DeviceStatus::I16(std::size_t offset) const { return ReadI16(Bytes, offset); }
std::int32_t DeviceStatus::I32(std::size_t offset) const { return ReadI32(Bytes, offset); }
void DeviceStatus::SetI16(std::size_t offset, std::int16_t value) { WriteI16(Bytes, offset, value); }
void DeviceStatus::SetI32(std::size_t offset, std::int32_t value) { WriteI32(Bytes, offset, value); }

void ResetToDefaults(AppState& state) {
    SpectrumMemory& m = state.Memory;
    m.MainCounts.fill(0);
    for (auto& work : m.WorkCounts) work.fill(0);
    // The start-up ramp: channel i holds i, and the upper half of the MCA memory repeats it.
    for (int i = 0; i < 4096; ++i) {
        m.MainCounts[i] = i;
        m.MainCounts[4096 + i] = i;
        for (auto& work : m.WorkCounts) work[i] = i;
    }
    // 1024 matches the default MemorySize of PhaSetup and McsSetup, although all 8192 main
    // channels hold the ramp.
    m.MemorySize = 1024;
    m.OwnChannels = 0;
    m.CurrentHeader = SpectrumHeader{};
    m.LiveHeader = SpectrumHeader{};
    for (auto& h : m.WorkHeaders) h = SpectrumHeader{};
    m.CurrentName.clear();
    for (auto& n : m.WorkNames) n.clear();
    m.PeakCount = 0;
    m.TotalCounts = 0.0f;
    m.CountsSoFar = 0;
    m.CountRate = 0.0f;
    state.Pha = PhaSetup{};
    state.Mcs = McsSetup{};
    state.Status = DeviceStatus{};
    state.Acq = AcquisitionState{};
}

// Negative sizes give 0 and larger ones give 8192; for example, 10000 gives 8192.
int ChannelsInUse(std::int32_t memorySize) { return std::clamp(memorySize, 0, kMaxChannels); }

void ClearMainCounts(SpectrumMemory& memory) {
    memory.OwnChannels = 0;
    // Only the channels in use are zeroed, so counts above the memory size stay; OwnChannels 0
    // marks the whole memory as the spectrum again.
    std::fill_n(memory.MainCounts.begin(), ChannelsInUse(memory.MemorySize), 0);
}

void SetName(std::string& target, std::string_view text) {
    // A 300-character text keeps its first 255 characters; shorter text is taken whole.
    target.assign(text.substr(0, std::min(text.size(), kMaxNameLength)));
}

std::string CommentText(const PhaSetup& setup) { return FieldText(setup.CommentText); }

void SetCommentText(PhaSetup& setup, std::string_view text) { SetFieldText(setup.CommentText, text); }

}  // namespace ztmca
