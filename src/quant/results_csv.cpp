/*
 * Builds the CSV text: a header row, then one row for each slot whose Active is 1, each row ending
 * with the spectrum name and live time.
 */
#include "quant/results_csv.h"

#include "app/spectrum_header.h"
#include "app/text_convert.h"

namespace ztmca {

std::string FormatResultsCsv(const StdReferenceTable& table, std::string_view spectrumName, std::int32_t liveTimeTenths) {
    std::string out = "Element,Standard file,K-ratio %,3-sigma %,CF,wt %,Spectrum,Live time s\r\n";
    const std::string spectrum = CsvField(spectrumName);
    // Tenths become seconds: 1234 gives "123.4".
    const std::string live = Format("%.1f", liveTimeTenths * 0.1);
    for (const StdEntry& e : table) {
        if (e.Active != 1) continue;
        out += CsvField(FieldText(e.ElementName)) + ',' + CsvField(FieldText(e.SpecFileName)) + ',';
        // The wt % column is KRatioPct times ConvFactor.
        out += Format("%.2f,%.3f,%.3f,%.2f,", e.KRatioPct, e.KRatioErrPct, e.ConvFactor, e.KRatioPct * e.ConvFactor);
        out += spectrum + ',' + live + "\r\n";
    }
    return out;
}

}  // namespace ztmca
