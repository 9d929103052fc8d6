// Regions of interest: editing on the ROI page, capture from the plot, the instrument's window,
// and the redraw's step that integrates, writes, shades and labels the first ten.
#include "roi/roi_part.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <utility>

#include "app/main_controls.h"
#include "app/spectrum_header.h"
#include "app/text_convert.h"
#include "app/utf8_text.h"
#include "roi/roi_columns.h"
#include "roi/roi_integration.h"

namespace ztmca {
namespace {

// Each shown ROI gets a 30-pixel text row starting at y 5: ROI 2 writes name and gross at y 65,
// net 13 lower at 78.
constexpr int kRoiRowHeight = 30;
constexpr int kRoiFirstRow = 5;
constexpr int kNameX = 420;
constexpr int kSumsRightX = 510;
constexpr int kNetRowOffset = 13;

// Colours are 0x00BBGGRR; a sign-extended 16-bit colour from a file must not set the top byte.
Colour RoiColour(const RoiEntry& roi) { return static_cast<Colour>(roi.Color) & 0xFFFFFFu; }

void DrawSumRightAligned(TextRenderer& text, Bitmap& plot, int y, float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%12.1f", static_cast<double>(value));
    text.DrawTextEndingAt(plot, kSumsRightX, y, buffer, colours::kCyan);
}

}  // namespace

// Only references to the form, the session's ROI table and its state are kept, so the part must
// not outlive them.
RoiPart::RoiPart(Form& form, Session& session, WindowSender sendWindow, ViewRequests plot)
    : form_(form), rois_(session.Rois()), state_(session.State()), sendWindow_(std::move(sendWindow)),
      plot_(std::move(plot)) {}

int RoiPart::ListedRoi() const {
    const Control& list = form_[ctl::ROINoSelect];
    return list.ItemIndex >= 0 && list.ItemIndex < kRoiCount ? list.ItemIndex : -1;
}

void RoiPart::ShowListedRoi() {
    const int listed = ListedRoi();
    if (listed < 0) return;
    ROINoSelectChange();
    // Set after ROINoSelectChange, which leaves the box alone for a defined ROI, so the page shows
    // the stored On either way.
    form_[ctl::ROIOnCheck].Checked = rois_.Entries[static_cast<std::size_t>(listed)].On == 1;
}

bool RoiPart::PhaMode() const { return state_.Acq.AcquisitionMode == 0 || state_.Acq.AcquisitionMode == 1; }

void RoiPart::ROINoSelectChange() {
    const int i = ListedRoi();
    if (i < 0) return;
    const RoiEntry& roi = rois_.Entries[i];
    if (roi.Defined == 1) {
        form_.SetText(ctl::EditROILow, Format("%d", roi.RoiLch));
        form_.SetText(ctl::EditROIHigh, Format("%d", roi.RoiHch));
        form_.SetText(ctl::Element, ElementText(roi));
        form_.SetColour(ctl::ROIColor, RoiColour(roi));
        rois_.SelectedRoi = i;
        return;
    }
    form_.SetChecked(ctl::ROIOnCheck, false);
    form_.SetText(ctl::EditROILow, "0");
    form_.SetText(ctl::EditROIHigh, "0");
    form_.SetText(ctl::Element, "");
    form_.SetColour(ctl::ROIColor, colours::kBlue);
}

// Switching on now also checks the window against the channels in use: with 1024 channels,
// 100..1024 passes because the high end may equal the count, while 100..1025 or 200..100 is
// refused and named with the list entry.
void RoiPart::ROIOnCheckClick() {
    const int i = ListedRoi();
    if (i < 0) {
        form_.SetText(ctl::Edit1, "Error ! ROI # Unknown");
        return;
    }
    RoiEntry& roi = rois_.Entries[i];
    if (form_[ctl::ROIOnCheck].Checked) {
        std::int32_t value = 0;
        if (!TryStrToInt(form_[ctl::EditROILow].Text, value)) {
            form_.SetText(ctl::Edit1, "Error ! ROI LowCh");
            return;
        }
        roi.RoiLch = value;
        if (!TryStrToInt(form_[ctl::EditROIHigh].Text, value)) {
            form_.SetText(ctl::Edit1, "Error ! ROI HighCh");
            return;
        }
        if (const std::string why = WindowProblem(roi.RoiLch, value, ChannelsInUse(state_.Memory.MemorySize));
            !why.empty()) {
            // An impossible window is never switched on: its sums would be numbers without meaning.
            const std::string& name = form_[ctl::ROINoSelect].Items[static_cast<std::size_t>(i)];
            form_.SetText(ctl::Edit1, "Error ! " + name);
            form_.SayWhy(name + ": " + why);
            // The box is unchecked while the ROI's On flag stays as it was.
            form_[ctl::ROIOnCheck].Checked = false;
            return;
        }
        roi.RoiHch = value;
        SetFieldText(roi.ElementName, form_[ctl::Element].Text);
        roi.Color = static_cast<std::int32_t>(form_[ctl::ROIColor].Color);
        roi.Defined = 1;
        roi.On = 1;
        rois_.SelectedRoi = i;
        // Only ROI #1 is mirrored to the instrument, and only while the device is open.
        if (i == 1 && state_.Acq.DeviceOpened != 0) SendRoiWindow();
    } else {
        roi.On = 0;
    }
    // The redraw is requested rather than painted here, on both the switch-on and the switch-off
    // path.
    plot_.RequestRedraw(true);
}

void RoiPart::ROILowChClick() {
    // The flag follows the box on every call, so the handler's own uncheck clears it as well;
    // Capture reads this flag, not the box.
    rois_.CaptureLow = form_[ctl::ROILowCh].Checked;
    // Works as a push button: unchecking it runs this handler again, which then has nothing to do.
    if (!rois_.CaptureLow) return;
    form_.SetText(ctl::EditROILow, Format("%d", plot_.Position().CursorCh));
    form_.SetChecked(ctl::ROILowCh, false);
}

void RoiPart::ROIHighChClick() {
    rois_.CaptureHigh = form_[ctl::ROIHighCh].Checked;
    if (!rois_.CaptureHigh) return;
    form_.SetText(ctl::EditROIHigh, Format("%d", plot_.Position().CursorCh));
    form_.SetChecked(ctl::ROIHighCh, false);
}

void RoiPart::EditROILowChange() {
    std::int32_t value = 0;
    if (!TryStrToInt(form_[ctl::EditROILow].Text, value)) form_.SetText(ctl::Edit1, "Error ! ROI LowCh");
}

void RoiPart::EditROIHighChange() {
    std::int32_t value = 0;
    if (!TryStrToInt(form_[ctl::EditROIHigh].Text, value)) form_.SetText(ctl::Edit1, "Error ! ROI HighCh");
}

// The channel is written without WindowProblem; both flags set give low and high the same channel.
void RoiPart::Capture(std::int32_t channel) {
    const int i = ListedRoi();
    if (i < 0) return;
    RoiEntry& roi = rois_.Entries[i];
    if (rois_.CaptureLow) {
        form_.SetText(ctl::EditROILow, Format("%d", channel));
        roi.RoiLch = channel;
    }
    if (rois_.CaptureHigh) {
        form_.SetText(ctl::EditROIHigh, Format("%d", channel));
        roi.RoiHch = channel;
    }
}

void RoiPart::SendRoiWindow() {
    const RoiEntry& roi = rois_.Entries[1];
    // Only ROI #1's window is sent, and the sender's result is not used here.
    sendWindow_(roi.RoiLch, roi.RoiHch);
}

// The table is only read: every slot is reset, and each ROI that is on is marked Set even when its
// window does not fit the given counts, so 1000..1030 in 1024 counts leaves zeros that TakeSums
// stores.
void RoiPart::WorkOutSums(std::span<const std::int32_t> counts, RoiFrameSums& sums) const {
    for (int i = 0; i < kRoiShown; ++i) {
        const RoiEntry& roi = rois_.Entries[i];
        RoiFrameSums::Sums& out = sums.Rois[static_cast<std::size_t>(i)];
        out = {};
        if (roi.On != 1) continue;
        out.Set = true;
        if (!WindowProblem(roi.RoiLch, roi.RoiHch, static_cast<std::int32_t>(counts.size())).empty()) continue;
        const RoiSums window = IntegrateWindow(counts, roi.RoiLch, roi.RoiHch);
        out.Gross = window.Gross;
        out.Net = window.Net;
        out.GrossSum = TruncatedSum(window.Gross);
    }
}

// Only slots marked Set overwrite the table, so a ROI that was off keeps the sums it last had.
void RoiPart::TakeSums(const RoiFrameSums& sums) {
    for (int i = 0; i < kRoiShown; ++i) {
        const RoiFrameSums::Sums& in = sums.Rois[static_cast<std::size_t>(i)];
        if (!in.Set) continue;
        RoiEntry& roi = rois_.Entries[i];
        roi.Gross = in.Gross;
        roi.Net = in.Net;
        roi.GrossSum = in.GrossSum;
    }
}

void RoiPart::DrawMarks(Bitmap& plot, TextRenderer& text, const PlotArrays& columns, const PlotGeometry& geometry,
                        std::int32_t dispStartCh) {
    // Each ROI that is on shows its name; sums and shading follow only for a window that fits the
    // memory in use, and the sums drawn are those TakeSums stored.
    if (!PhaMode()) return;
    for (int i = 0; i < kRoiShown; ++i) {
        const RoiEntry& roi = rois_.Entries[i];
        if (roi.On != 1) continue;
        const Colour colour = RoiColour(roi);
        const int y = i * kRoiRowHeight + kRoiFirstRow;
        text.DrawText(plot, kNameX, y, ElementText(roi), colour);
        // A window the memory in use cannot hold (a smaller memory since) shows no sums.
        if (!WindowProblem(roi.RoiLch, roi.RoiHch, ChannelsInUse(state_.Memory.MemorySize)).empty()) continue;
        DrawSumRightAligned(text, plot, y, roi.Gross);
        DrawSumRightAligned(text, plot, y + kNetRowOffset, roi.Net);

        // Columns are limited to the plot width and the column-top array; RoiColumns false means
        // no shown column, so no shading or label.
        const int width = std::min(geometry.W, kPlotArrayLength);
        ColumnSpan span;
        if (!RoiColumns(roi.RoiLch, roi.RoiHch, dispStartCh, geometry.Step, geometry.Ppc, width, span)) continue;
        plot.SetPen(colour);
        const int bottom = geometry.H - 1;
        int top = bottom;
        int peakX = span.First;
        // Each covered column gets a line from the bottom row up to its trace; smaller y is
        // higher, so the loop also finds the highest column.
        for (int x = span.First; x < span.End; ++x) {
            const int columnTop = columns.ColumnTop[static_cast<std::size_t>(x)];
            plot.MoveTo(x, bottom);
            plot.LineTo(x, columnTop);
            // The last of equal columns wins.
            if (columnTop <= top) {
                top = columnTop;
                peakX = x;
            }
        }
        const std::string_view name = ElementText(roi);
        const std::string_view label = LeadingCharacters(name, 2);
        // The label stands 6 pixels left of and 18 above the highest column; an empty name draws
        // none.
        if (!label.empty()) text.DrawText(plot, peakX - 6, top - 18, label, colour);
    }
}

}  // namespace ztmca
