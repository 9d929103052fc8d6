// Which memory the plot shows: a work memory, the MCA memory, and captured overlay traces.
#include <algorithm>

#include "display/view_part.h"
#include "link/acquisition_figures.h"

namespace ztmca {

void ViewPart::TakeHeaderView(const SpectrumHeader& header) {
    state_.Acq.LiveTime = header.LiveTime;
    state_.Acq.RealTime = header.RealTime;
    state_.Acq.PresetTimeShown = header.PresetTime;
    if (calibration_ != nullptr) TakeHeaderCalibration(*calibration_, header);
    if (rois_ == nullptr) return;
    for (std::size_t i = 0; i < rois_->Entries.size(); ++i) {
        RoiEntry& roi = rois_->Entries[i];
        roi.RoiLch = header.RoiLch[i];
        roi.RoiHch = header.RoiHch[i];
        roi.Color = header.RoiColor[i];
    }
}

void ViewPart::ShowWorkMemory(int k) {
    if (k < 1 || k > kWorkMemories) return;
    ShownMemory = k;
    SpectrumMemory& m = state_.Memory;
    const std::size_t index = static_cast<std::size_t>(k - 1);
    m.CurrentName = m.WorkNames[index];
    m.CurrentHeader = m.WorkHeaders[index];
    const int channels = ChannelsInUse(m.CurrentHeader.MemorySize);
    std::copy_n(m.WorkCounts[index].begin(), channels, m.MainCounts.begin());
    TakeHeaderView(m.CurrentHeader);
    // The plot shows the chosen memory at once, with its read-outs.
    RequestRedraw(true);
}

void ViewPart::ShowMcaMemory() {
    ShownMemory = 0;
    SpectrumMemory& m = state_.Memory;
    m.CurrentHeader = m.LiveHeader;
    m.CurrentName = "MCA";
    TakeHeaderView(m.CurrentHeader);
    if (acq_.InstrumentOpen()) {
        acq_.ReadSpectrum();
        if (acq_.ReadStatus()) {
            acq_.ApplyStatusView();
            AcquisitionState& acq = state_.Acq;
            acq.RealTime = RealTimeFromStatus(state_.Status.I32(status::kRealTime));
            // Live time as the poll loop derives it: real time less the dead time of the counted events.
            acq.LiveTime = LiveTimeOf(acq.RealTime, m.CountsSoFar, state_.Pha.DeadTimePerEvent);
            acq.RealTime = state_.Pha.PresetTime;
        }
    }
    RequestRedraw(true);
}

void ViewPart::OverLapONClick() {
    DisplayState& d = Display;
    if (ShownMemory >= 1 && ShownMemory <= kWorkMemories) {
        const std::size_t k = static_cast<std::size_t>(ShownMemory - 1);
        if (d.OverlapOn[k] == 1) {
            d.OverlapOn[k] = 0;
        } else {
            d.OverlapOn[k] = 1;
            state_.Memory.CurrentName = state_.Memory.WorkNames[k];
            d.OverlayTop[k] = Plot.ColumnTop;
            d.OverlayBottom[k] = Plot.ColumnBottom;
            d.OverlayColumns[k] = Geometry.W;
        }
    }
    // The captured traces are drawn over the plot, so they show (or go) with a full redraw.
    RequestRedraw(true);
}

}  // namespace ztmca
