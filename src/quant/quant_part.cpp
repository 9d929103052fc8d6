#include "quant/quant_part.h"

#include "app/spectrum_header.h"
#include "app/text_convert.h"
#include "quant/edit_std_form.h"

namespace ztmca {

constexpr std::int32_t kLoadedRoiColour = 0xFF0000;  // blue

std::string AddStdCaption(int roi) { return Format("Add Standard from ROI #%2d", roi); }

QuantPart::QuantPart(FormHost& host, QuantSpectrum spectrum, RoiTable& rois, QuantWindow window)
    : host_(host), spectrum_(spectrum), rois_(rois), window_(std::move(window)),
      fit_(std::make_unique<FitWorkspace>()) {}

void QuantPart::ShowSelectedRoi() { window_.SetAddStdCaption(AddStdCaption(rois_.SelectedRoi)); }

void QuantPart::AddStdClick() {
    const int r = rois_.SelectedRoi;
    if (r < 0 || r >= kRoiCount) return;
    // The table names the spectrum file that a load reads back: a name that is not there, or one
    // that the 31-character field would cut into another file's, makes no standard.
    const std::string& name = spectrum_.CurrentName;
    if (name.empty()) {
        window_.SetStatus(kStdNotSaved);
        return;
    }
    if (name.size() >= kSpecFileNameBytes) {
        window_.SetStatus(kStdNameTooLong);
        return;
    }
    const RoiEntry& roi = rois_.Entries[static_cast<std::size_t>(r)];
    StdEntry& slot = dm_.Table[static_cast<std::size_t>(r)];
    slot.Active = 1;
    slot.WindowStart = roi.RoiLch;
    slot.WindowEnd = roi.RoiHch;
    SetFieldText(slot.ElementName, ElementText(roi));
    SetFieldText(slot.SpecFileName, name);
}

int QuantPart::LoadStdClick() {
    const int n = dm_.LoadStdTable(host_);
    if (dm_.TableRefused()) {
        window_.SetStatus(kStdTableReadError);
        window_.SayWhy(dm_.Problem());
        return 0;
    }
    window_.SetStatus(std::to_string(n));
    if (n == 0) return 0;
    stdLoaded_ = true;
    // Standard k goes back to the ROI of its own slot number, the ROI that AddStd took it from;
    // for slots 0 .. n - 1 that is ROI k.
    for (int k = 0; k < n; ++k) {
        const int r = dm_.ActiveSlots[static_cast<std::size_t>(k)];
        const StdEntry& e = dm_.ActiveStds[static_cast<std::size_t>(k)];
        RoiEntry& roi = rois_.Entries[static_cast<std::size_t>(r)];
        roi.Defined = 1;
        roi.On = 0;
        roi.ElementName = e.ElementName;
        roi.RoiLch = e.WindowStart;
        roi.RoiHch = e.WindowEnd;
        roi.Color = kLoadedRoiColour;
        rois_.SelectedRoi = r;
    }
    ShowSelectedRoi();
    return n;
}

void QuantPart::MLSQfitClick() {
    const std::span<const std::int32_t> counts(spectrum_.MainCounts);
    TakeMeasuredSpectrum(*fit_, counts, spectrum_.MemorySize);
    if (!RunMlsqFit(*fit_, dm_, stdLoaded_, host_)) {
        window_.SetStatus(kNoFit);
        window_.SayWhy("No fit: " + (dm_.Problem().empty() ? std::string("no complete standards table") : dm_.Problem()));
        return;
    }
    EditStdClick();
}

void QuantPart::EditStdClick() {
    EditStdForm editor(host_, dm_, MeasuredSpectrumFacts{spectrum_.CurrentName, spectrum_.LiveTime});
    if (host_.RunModal(editor)) window_.Redraw();
}

}  // namespace ztmca
