// Another program's spectrum into the window, exactly where a read spectrum file goes.
#include "formats/import_rules.h"
#include "main_form/main_form.h"

namespace ztmca {

void MainForm::TakeImportedSpectrum(const DecodedSpectrum& decoded, const std::string& fileName) {
    SetName(State().Memory.CurrentName, fileName);
    Files.TakeSpectrumIn(ImportedHeader(decoded, Rois()), decoded.Spectrum.Channels());
    // Exports write the spectrum's own channels, not the padding of the memory it is shown in.
    State().Memory.OwnChannels = decoded.Spectrum.OwnChannels;
    // The file's times, none when it holds none: never the previous spectrum's beside these counts.
    State().Acq.LiveTime = decoded.Spectrum.Header.LiveTime;
    State().Acq.RealTime = decoded.Spectrum.Header.RealTime;
    // The exchange formats give energies in keV; a file without a calibration leaves it as it was.
    if (decoded.Spectrum.Calibrated) SetFieldText(Calibration().Unit, decoded.Spectrum.Unit);
    Display().RedrawNeeded = 1;
    View.DrawLogAxis(true);
    View.PaintBox1Paint();
}

}  // namespace ztmca
