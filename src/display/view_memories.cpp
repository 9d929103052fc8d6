// Which memory the plot shows: a work memory, the MCA memory, and captured overlay traces.
#include <algorithm>

#include "app/main_controls.h"
#include "display/view_part.h"
#include "link/acquisition_figures.h"
#include "roi/header_colour.h"

namespace ztmca {

namespace {

// A header that nothing filled (a work memory never loaded, the live memory's) is zero in these
// fields; the operator's own values stay then.
bool HoldsTimes(const SpectrumHeader& h) { return h.LiveTime != 0 || h.RealTime != 0 || h.PresetTime != 0; }

bool HoldsRois(const SpectrumHeader& h) {
    for (std::size_t i = 0; i < h.RoiLch.size(); ++i)
        if (h.RoiLch[i] != 0 || h.RoiHch[i] != 0 || h.RoiColor[i] != 0) return true;
    return false;
}

}  // namespace

void ViewPart::TakeHeaderView(const SpectrumHeader& header) {
    if (HoldsTimes(header)) {
        state_.Acq.LiveTime = header.LiveTime;
        state_.Acq.RealTime = header.RealTime;
        state_.Acq.PresetTimeShown = header.PresetTime;
    }
    if (calibration_ != nullptr) TakeHeaderCalibration(*calibration_, header);
    if (rois_ == nullptr || !HoldsRois(header)) return;
    for (std::size_t i = 0; i < rois_->Entries.size(); ++i) {
        RoiEntry& roi = rois_->Entries[i];
        roi.RoiLch = header.RoiLch[i];
        roi.RoiHch = header.RoiHch[i];
        roi.Color = RoiColourFromHeader(header.RoiColor[i]);
    }
}

void ViewPart::TakeMemorySize(std::int32_t size) {
    state_.Memory.MemorySize = size;
    form_.SetNumber(ctl::Edit9, size);
    ResetViewTo(size);
    DrawChannelAxis();
}

void ViewPart::MarkMcaMemoryShown() { ShownMemory = 0; }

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
    // A loaded memory brings its size, as the file did; an empty one leaves the view alone.
    if (channels > 0) TakeMemorySize(channels);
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
        // The live header holds no size: the status gives it, before the read-out that it sizes.
        const bool status = acq_.ReadStatus();
        if (status) {
            state_.Memory.MemorySize = acq_.StatusMemorySize();
            form_.SetNumber(ctl::Edit9, state_.Memory.MemorySize);
        }
        acq_.ReadSpectrum();
        if (status) {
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
        }
    }
    // An overlay is worked out from its memory's counts with every full redraw, so it follows
    // the range, the scale and the layout as the trace does.
    RequestRedraw(true);
}

}  // namespace ztmca
