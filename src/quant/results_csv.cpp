#include "quant/results_csv.h"

#include "app/spectrum_header.h"
#include "app/text_convert.h"

namespace ztmca {
namespace {

std::string Quoted(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

}  // namespace

std::string FormatResultsCsv(const StdReferenceTable& table, std::string_view spectrumName, std::int32_t liveTimeTenths) {
    std::string out = "Element,Standard file,K-ratio %,3-sigma %,CF,wt %,Spectrum,Live time s\r\n";
    const std::string spectrum = Quoted(spectrumName);
    const std::string live = Format("%.1f", liveTimeTenths * 0.1);
    for (const StdEntry& e : table) {
        if (e.Active != 1) continue;
        out += Quoted(FieldText(e.ElementName)) + ',' + Quoted(FieldText(e.SpecFileName)) + ',';
        out += Format("%.2f,%.3f,%.3f,%.2f,", e.KRatioPct, e.KRatioErrPct, e.ConvFactor, e.KRatioPct * e.ConvFactor);
        out += spectrum + ',' + live + "\r\n";
    }
    return out;
}

}  // namespace ztmca
