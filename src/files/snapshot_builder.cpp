/*
 * Fills a spectrum snapshot from the live memory, calibration and ROI table. The header passes
 * through the same UpdateSavedFields a save uses, so writers see what a save would write.
 */
#include "files/snapshot_builder.h"

#include <algorithm>

#include "files/header_update.h"
#include "roi/roi_integration.h"

namespace ztmca {

void FillSnapshot(SpectrumSnapshot& out, const AppState& state, const EnergyCalibration& calibration,
                  const RoiTable& rois, std::string_view commentBox, std::string_view instrument) {
    const SpectrumMemory& m = state.Memory;
    out.MemorySize = m.MemorySize;
    const int n = ChannelsInUse(m.MemorySize);
    std::copy_n(m.MainCounts.begin(), n, out.Counts.begin());
    // Channels past the memory size read as zero, whatever an earlier fill left in the buffer.
    std::fill(out.Counts.begin() + n, out.Counts.end(), 0);
    // An imported spectrum's own channels, as long as its padding still holds nothing.
    const int own = m.OwnChannels;
    // OwnChannels survives only when it lies strictly between 0 and n and every count from own to
    // n-1 is zero. With own 100 and n 128, one nonzero count in channels 100 to 127 gives 0.
    out.OwnChannels = own > 0 && own < n && std::all_of(out.Counts.begin() + own, out.Counts.begin() + n,
                                                        [](std::int32_t c) { return c == 0; })
                          ? own
                          : 0;
    out.Header = m.CurrentHeader;
    UpdateSavedFields(out.Header, m.MemorySize, calibration, rois, state.Acq);
    out.AcquisitionMode = state.Acq.AcquisitionMode;
    out.PresetCountsShown = state.Acq.PresetCountsShown;
    out.Calibrated = calibration.Valid != 0;
    out.Gain = calibration.Gain;
    out.Offset = calibration.Offset;
    out.Unit = FieldText(calibration.Unit);
    out.Fitted = calibration.Fitted;
    out.C0 = calibration.C0;
    out.C1 = calibration.C1;
    out.C2 = calibration.C2;
    for (std::size_t i = 0; i < out.Rois.size(); ++i) {
        const RoiEntry& roi = rois.Entries[i];
        SnapshotRoi& r = out.Rois[i];
        r.On = roi.On == 1;
        r.Lch = roi.RoiLch;
        r.Hch = roi.RoiHch;
        // Only the low 24 bits of the color are kept: 0x12345678 becomes 0x345678.
        r.Color = static_cast<std::uint32_t>(roi.Color) & 0xFFFFFFu;
        r.Name.assign(ElementText(roi));
        r.Gross = roi.GrossSum;
        r.Net = TruncatedSum(roi.Net);
    }
    out.FileName = m.CurrentName;
    out.CommentBox.assign(commentBox);
    out.Instrument.assign(instrument);
}

}  // namespace ztmca
