// ROIs set and picked with the mouse on the plot.
#include <algorithm>

#include "app/main_controls.h"
#include "app/text_convert.h"
#include "roi/roi_columns.h"
#include "roi/roi_integration.h"
#include "roi/roi_part.h"

namespace ztmca {

void RoiPart::SetSelectedWindow(std::int32_t low, std::int32_t high) {
    form_.SetText(ctl::EditROILow, Format("%d", low));
    form_.SetText(ctl::EditROIHigh, Format("%d", high));
    // Switching on runs the checks and the instrument's command once, whether "ON" was checked before or not.
    if (form_[ctl::ROIOnCheck].Checked)
        ROIOnCheckClick();
    else
        form_.SetChecked(ctl::ROIOnCheck, true);
}

int RoiPart::RoiAtColumn(int column, const PlotGeometry& geometry, std::int32_t dispStartCh) const {
    if (!PhaMode()) return -1;
    const int width = std::min(geometry.W, kPlotArrayLength);
    const std::int32_t channels = ChannelsInUse(state_.Memory.MemorySize);
    for (int i = kRoiShown - 1; i >= 0; --i) {
        const RoiEntry& roi = rois_.Entries[static_cast<std::size_t>(i)];
        ColumnSpan span;
        // Only a window the plot shades can be picked.
        if (roi.On == 1 && WindowProblem(roi.RoiLch, roi.RoiHch, channels).empty() &&
            RoiColumns(roi.RoiLch, roi.RoiHch, dispStartCh, geometry.Step, geometry.Ppc, width, span) &&
            column >= span.First && column < span.End)
            return i;
    }
    return -1;
}

void RoiPart::SelectRoi(int roi) { form_.SelectItem(ctl::ROINoSelect, roi); }

}  // namespace ztmca
