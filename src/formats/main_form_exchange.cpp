// The File menu's exchange formats: the displayed spectrum out, another program's spectrum in.
#include "formats/exchange_part.h"
#include "formats/import_rules.h"
#include "main_form/main_form.h"

namespace ztmca {

SpectrumSnapshot MainForm::DisplayedSnapshot() const {
    const SpectrumMemory& m = State.Memory;
    SpectrumSnapshot s;
    s.MemorySize = m.MemorySize;
    // Only the channels in use for the memory size are copied into the snapshot.
    const std::span<const std::int32_t> counts(m.MainCounts.data(), static_cast<std::size_t>(ChannelsInUse(m.MemorySize)));
    std::copy(counts.begin(), counts.end(), s.Counts.begin());
    s.Header = SavedHeader();
    s.Calibrated = Calibration.Valid != 0;
    s.Gain = Calibration.Gain;
    s.Offset = Calibration.Offset;
    s.Unit = FieldText(Calibration.Unit);
    for (std::size_t k = 0; k < s.Rois.size(); ++k) {
        const RoiEntry& roi = Rois.Entries[k];
        s.Rois[k] = {roi.On != 0, roi.RoiLch, roi.RoiHch, static_cast<std::uint32_t>(roi.Color),
                     std::string(ElementText(roi)), roi.GrossSum, 0};
    }
    s.FileName = m.CurrentName;
    // The comment and instrument come from the form's edit box and link, beside the header from
    // SavedHeader.
    s.CommentBox = (*this)["Edit14"].Text;
    s.Instrument = Link.ModelName;
    return s;
}

void MainForm::TakeImportedSpectrum(const DecodedSpectrum& decoded, const std::string& fileName) {
    SetName(State.Memory.CurrentName, fileName);
    // ImportedHeader merges the file's windows with the current table's colours and remaining
    // windows before TakeSpectrumIn takes the counts.
    TakeSpectrumIn(ImportedHeader(decoded, Rois), decoded.Spectrum.Channels());
    // The exchange formats give energies in keV; a file without a calibration leaves it as it was.
    if (decoded.Spectrum.Calibrated) SetFieldText(Calibration.Unit, decoded.Spectrum.Unit);
    Display.RedrawNeeded = 1;
    DrawLogAxis(true);
    PaintBox1Paint();
}

namespace {

ExchangePart PartOf(MainForm& form) {
    // The part's lambdas capture the form by reference, so it is built anew for each click and
    // must not outlive the form.
    return ExchangePart(
        form.Host(), [&form] { return form.DisplayedSnapshot(); },
        [&form](const DecodedSpectrum& decoded, const std::string& name) { form.TakeImportedSpectrum(decoded, name); },
        [&form](std::string_view text) { form.SetText("Edit1", text); });
}

}  // namespace

void MainForm::Export1Click() { PartOf(*this).ExportClick(); }

void MainForm::Import1Click() { PartOf(*this).ImportClick(); }

}  // namespace ztmca
