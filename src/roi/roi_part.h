#pragma once
// The regions of interest: editing on the ROI page, capture from the plot, the instrument's
// window, and the sums and marks of the first ten on the plot.
#include <cstdint>
#include <functional>

#include "app/app_state.h"
#include "app/form.h"
#include "app/plot_decorations.h"
#include "app/view_requests.h"
#include "app/roi_table.h"
#include "session/session.h"

namespace ztmca {

class RoiPart final : public PlotDecorations {
public:
    // Sends the instrument's own ROI window (low, high channel); false when refused or not sent.
    using WindowSender = std::function<bool(std::int32_t, std::int32_t)>;

    RoiPart(Form& form, Session& session, WindowSender sendWindow, ViewRequests plot);
    RoiPart(const RoiPart&) = delete;
    RoiPart& operator=(const RoiPart&) = delete;

    void ROINoSelectChange();
    void ROIOnCheckClick();
    void ROILowChClick();
    void ROIHighChClick();
    void EditROILowChange();
    void EditROIHighChange();
    void SendRoiWindow();
    // The ROI of the list's selection; -1 for none and for the empty entry after ROI #15.
    int ListedRoi() const;
    // The ROI page shows the listed ROI as the table now holds it.
    void ShowListedRoi();

    // Integrates ROI # 0 .. # 9 that are on (PHA modes only) and keeps their sums.
    void WorkOutSums(std::span<const std::int32_t> counts, RoiFrameSums& sums) const override;
    void TakeSums(const RoiFrameSums& sums) override;
    // Names and sums, shading under the trace and the two-letter label over the highest column.
    void DrawMarks(Bitmap& plot, TextRenderer& text, const PlotArrays& columns, const PlotGeometry& geometry,
                   std::int32_t dispStartCh) override;
    void Capture(std::int32_t channel) override;
    void SetSelectedWindow(std::int32_t low, std::int32_t high) override;
    int RoiAtColumn(int column, const PlotGeometry& geometry, std::int32_t dispStartCh) const override;
    void SelectRoi(int roi) override;

private:
    bool PhaMode() const;

    Form& form_;
    RoiTable& rois_;
    const AppState& state_;
    WindowSender sendWindow_;
    ViewRequests plot_;
};

}  // namespace ztmca
