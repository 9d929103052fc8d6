// Which memory the plot shows: a work memory, the MCA memory, and captured overlay traces.
#include <algorithm>

#include "app/main_controls.h"
#include "display/view_part.h"
#include "link/acquisition_figures.h"

namespace ztmca {

void ViewPart::TakeMemorySize(std::int32_t size) {
    state_.Memory.MemorySize = size;
    // Another memory's spectrum is shown: an imported one's own channel count no longer applies.
    state_.Memory.OwnChannels = 0;
    form_.SetNumber(ctl::Edit9, size);
    ResetViewTo(size);
    DrawChannelAxis();
}

void ViewPart::MarkMcaMemoryShown() { session_.SelectShownMemory(0); }

void ViewPart::ShowWorkMemory(int k) {
    if (k < 1 || k > kWorkMemories) return;
    session_.SelectShownMemory(k);
    SpectrumMemory& m = state_.Memory;
    const std::size_t index = static_cast<std::size_t>(k - 1);
    m.CurrentName = m.WorkNames[index];
    m.CurrentHeader = m.WorkHeaders[index];
    const int channels = ChannelsInUse(m.CurrentHeader.MemorySize);
    std::copy_n(m.WorkCounts[index].begin(), channels, m.MainCounts.begin());
    session_.TakeHeaderFacts(m.CurrentHeader);
    // A loaded memory brings its size, as the file did; an empty one leaves the view alone.
    if (channels > 0) TakeMemorySize(channels);
    // The plot shows the chosen memory at once, with its read-outs.
    RequestRedraw(true);
}

void ViewPart::ShowMcaMemory() {
    session_.SelectShownMemory(0);
    SpectrumMemory& m = state_.Memory;
    m.CurrentHeader = m.LiveHeader;
    m.CurrentName = "MCA";
    m.OwnChannels = 0;
    session_.TakeHeaderFacts(m.CurrentHeader);
    if (control_.InstrumentOpen()) {
        // The live header holds no size: the status gives it, before the read-out that it sizes.
        const bool status = ReadStatus();
        if (status) {
            state_.Memory.MemorySize = StatusMemorySize(state_.Status);
            form_.SetNumber(ctl::Edit9, state_.Memory.MemorySize);
        }
        control_.ReadSpectrum();
        if (status) {
            TakeStatusView(state_.Status);
            AcquisitionState& acq = state_.Acq;
            acq.RealTime = RealTimeFromStatus(state_.Status.I32(status::kRealTime));
            // Live time as the poll loop derives it: real time less the dead time of the counted events.
            acq.LiveTime = LiveTimeOf(acq.RealTime, m.CountsSoFar, state_.Pha.DeadTimePerEvent);
            // A run stopped before its preset shows the time it ran, as it did before the look
            // at another memory.
            if (acq.RealTimeIsPreset) acq.RealTime = state_.Pha.PresetTime;
        }
    }
    RequestRedraw(true);
}

void ViewPart::OverLapONClick() {
    DisplayState& d = Display;
    const std::int32_t shown = session_.ShownMemory();
    if (shown >= 1 && shown <= kWorkMemories) {
        const std::size_t k = static_cast<std::size_t>(shown - 1);
        if (d.OverlapOn[k] == 1) {
            d.OverlapOn[k] = 0;
        } else {
            d.OverlapOn[k] = 1;
            state_.Memory.CurrentName = state_.Memory.WorkNames[k];
        }
    }
    // An overlay is worked out from its memory's counts with every full redraw, so it follows
    // the range, the scale and the layout as the trace does.
    RequestRedraw(true);
}

}  // namespace ztmca
