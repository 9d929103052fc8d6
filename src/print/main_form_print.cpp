// What the print commands take from the main window: the displayed spectrum with its view, and
// the colour scheme for paper.
#include <algorithm>

#include "display/view_helpers.h"
#include "main_form/main_form.h"

namespace ztmca {

void MainForm::FillReport(ReportInput& input) {
    const SpectrumMemory& m = State.Memory;
    SpectrumSnapshot& s = input.Spectrum;
    std::copy_n(m.MainCounts.begin(), ChannelsInUse(m.MemorySize), s.Counts.begin());
    s.MemorySize = m.MemorySize;
    s.Header = m.CurrentHeader;
    // The times printed are the ones shown, which a header gets only when it is saved.
    s.Header.RealTime = State.Acq.RealTime;
    s.Header.LiveTime = State.Acq.LiveTime;
    s.FileName = m.CurrentName;
    s.CommentBox = (*this)["Edit14"].Text;

    input.DispStartCh = Display.DispStartCh;
    input.DispEndCh = Display.DispEndCh;
    input.LogScale = Display.LogScale == 1;
    input.FullScale = FullScaleTable[static_cast<std::size_t>(std::clamp(Display.VfsIndex, 1, kFullScaleEntries - 1))];
    input.DataColor = Display.DataColor;
}

void MainForm::ShowPaperScheme(PaperScheme scheme) {
    const bool light = scheme == PaperScheme::Light;
    const auto shown = [&] {
        return light ? Display.BackColor == colours::kWhite && Display.TextColor == colours::kBlack
                     : Display.BackColor == colours::kBlack && Display.TextColor == colours::kWhite;
    };
    // "ColorSet" alternates the two schemes from any colours: two presses at most reach either.
    int presses = 0;
    for (; presses < 2 && !shown(); ++presses) Button2Click();
    if (presses > 0) return;
    DrawCurrentAxis(*this);
    RequestRedraw(true);
}

}  // namespace ztmca
