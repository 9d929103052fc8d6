// Colour scheme, the "Config.." page and the highlighting of the page tabs.
#include <initializer_list>

#include "app/main_controls.h"
#include "display/view_part.h"

namespace ztmca {
namespace {

constexpr int kPhaPage = 1;

// Texts stay readable on any background: black on light colours, white on dark ones.
Colour TextColourFor(Colour back) {
    const unsigned r = back & 0xFF, g = (back >> 8) & 0xFF, b = (back >> 16) & 0xFF;
    return 299 * r + 587 * g + 114 * b >= 128000 ? colours::kBlack : colours::kWhite;
}

void HighlightOnly(Form& form, std::initializer_list<ControlId> tabs, int selected) {
    int index = 0;
    for (const ControlId tab : tabs) form[tab].Highlighted = index++ == selected;
}

}  // namespace

void ViewPart::ApplyScheme(Colour back) {
    SetPlotColours(back, TextColourFor(back));
    form_.SetColour(ctl::ColorBox2, back);
    DrawCurrentAxis();
    RequestRedraw(true);
}

void ViewPart::Button2Click() {
    // Two schemes alternate: white texts on black (the start-up scheme) and black on white.
    ApplyScheme(Display.TextColor == colours::kBlack ? colours::kBlack : colours::kWhite);
}

void ViewPart::ColorBox1Change() {
    Display.DataColor = form_[ctl::ColorBox1].Color;
    RequestRedraw(true);
}

void ViewPart::ColorBox2Change() { ApplyScheme(form_[ctl::ColorBox2].Color); }

void ViewPart::AXFMChange() {
    const int page = form_[ctl::AXFM].ItemIndex;
    // The MCS page stays visible when selected: it is how MCS acquisitions are reached.
    HighlightOnly(form_, {ctl::SXFM, ctl::VOZE, ctl::ROISet}, page);
    if (page != kPhaPage) return;
    form_.SetChecked(ctl::MemBank0, true);
    form_.SetChecked(ctl::MemBank1, false);
    form_[ctl::MemBank0].Color = colours::kCyan;
    form_[ctl::MemBank1].Color = colours::kSilver;
    form_[ctl::Edit12].Color = colours::kCyan;
}

void ViewPart::MISCChange() { HighlightOnly(form_, {ctl::ECAL, ctl::PRTX, ctl::CONF}, form_[ctl::MISC].ItemIndex); }

}  // namespace ztmca
