#pragma once
// Peaks on the main window: the search and the fits of the "&Analysis" menu, the chosen lines,
// and what they draw over the trace.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/marker_lines.h"
#include "analysis/peak_analysis.h"
#include "analysis/peak_marks.h"
#include "app/energy_calibration.h"
#include "app/view_requests.h"
#include "display/plot_overlay.h"
#include "session/session.h"

namespace ztmca {

struct PeakLinks {
    std::function<std::span<const std::int32_t>()> Counts;  // the displayed memory in use
    std::function<std::int32_t()> Cursor;
    // A width measured on the spectrum (the snapped peak, a calibration point); none: Fwhm 0.
    std::function<FwhmHint()> Hint;
    const EnergyCalibration& Calibration;
    // The status line and the status bar.
    std::function<void(std::string_view)> Status;
};

class PeakPart final : public PlotOverlay, public SessionObserver {
public:
    PeakPart(Session& session, ViewRequests plot, PeakLinks links);
    ~PeakPart();
    PeakPart(const PeakPart&) = delete;
    PeakPart& operator=(const PeakPart&) = delete;

    const PeakAnalysis& Peaks() const { return peaks_; }
    // Threshold, minimum width and a fixed FWHM (0: expected from the hint or the channel).
    const SearchSettings& Settings() const { return settings_; }
    void SetSettings(const SearchSettings& settings) { settings_ = settings; }
    // The names chosen in "Lines..." and their lines, in increasing energy.
    const std::vector<std::string>& LineNames() const { return lineNames_; }
    const std::vector<MarkerLine>& Lines() const { return lines_; }

    void PeakSearch1Click();
    void PeakFit1Click();
    void PeakFitAll1Click();
    // Takes the names' lines; false (and nothing changes) when a name is unknown.
    bool ChooseLines(const std::vector<std::string>& names, std::string& unknown);

    // The marker labels drawn by the last redraw.
    std::span<const LabelBox> LabelBoxes() const { return {labels_.data(), labelCount_}; }

    void DrawOverTrace(Bitmap& plot, TextRenderer& text, const PlotFrameView& view) override;
    void SpectrumChanged() override;

private:
    Session& session_;
    ViewRequests plot_;
    PeakLinks links_;
    PeakAnalysis peaks_;
    SearchSettings settings_;
    std::vector<std::string> lineNames_;
    std::vector<MarkerLine> lines_;
    std::array<LabelBox, kMaxMarkerLabels> labels_{};
    std::size_t labelCount_ = 0;
};

}  // namespace ztmca
