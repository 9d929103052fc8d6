#include "formats/n42_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/spectrum_header.h"
#include "formats/export_facts.h"
#include "formats/exchange_text.h"
#include "formats/import_rules.h"
#include "formats/xml_reader.h"

namespace ztmca {

namespace {

constexpr std::size_t kMaxChannelValues = 65536;

std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : CleanUtf8(text)) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

bool IsPunctuation(char c) { return std::string_view("!\"#%&'()*,-./:;?@[\\]_{}").find(c) != std::string_view::npos; }

// The schema's non-blank strings admit punctuation in one run of non-blank characters only
// ("Co., Ltd." fails): later runs lose theirs, and the text is ASCII on one line.
std::string NonBlankName(std::string_view text) {
    std::string out;
    bool punctuated = false;
    const std::string ascii = AsciiOnly(text);
    for (const std::string_view word : SplitBlanks(ascii)) {
        std::string kept;
        const bool has = std::any_of(word.begin(), word.end(), IsPunctuation);
        for (const char c : word)
            if (!IsPunctuation(c) || (has && !punctuated)) kept += c;
        punctuated = punctuated || has;
        if (kept.empty()) continue;
        if (!out.empty()) out += ' ';
        out += kept;
    }
    return out.empty() ? "Unknown" : out;
}

std::string Duration(double seconds) { return "PT" + FormatNumber(seconds) + "S"; }

void Element(std::string& xml, int indent, std::string_view name, std::string_view text) {
    xml.append(static_cast<std::size_t>(indent), ' ');
    xml += "<" + std::string(name) + ">" + Escaped(text) + "</" + std::string(name) + ">\n";
}

// xs:dateTime with its zone dropped (the wall clock is what the other formats hold too).
bool ParseDateTime(std::string_view text, ForeignSpectrum& s) {
    text = TrimBlanks(text);
    if (text.size() < 19 || text[10] != 'T') return false;
    std::vector<int> date, time;
    if (!ParseDateFields(text.substr(0, 10), "-", date) || date.size() != 3) return false;
    if (!ParseDateFields(text.substr(11, 8), ":", time) || time.size() != 3) return false;
    s.HasStart = true;
    s.Year = date[0], s.Month = date[1], s.Day = date[2];
    s.Hour = time[0], s.Minute = time[1], s.Second = time[2];
    return true;
}

const XmlElement* Child(const std::vector<XmlElement>& elements, std::string_view name, int parent) {
    const int i = FindElement(elements, name, parent);
    return i < 0 ? nullptr : &elements[static_cast<std::size_t>(i)];
}

}  // namespace

bool ParseDuration(std::string_view text, double& seconds) {
    text = TrimBlanks(text);
    if (!text.starts_with('P') || text.size() < 3) return false;
    text.remove_prefix(1);
    seconds = 0.0;
    bool inTime = false, any = false;
    while (!text.empty()) {
        if (text.front() == 'T') {
            if (inTime) return false;
            inTime = true;
            text.remove_prefix(1);
            continue;
        }
        std::size_t end = 0;
        while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.')) ++end;
        if (end == 0 || end == text.size()) return false;
        double value = 0.0;
        if (!ParseNumber(text.substr(0, end), value)) return false;
        const char designator = text[end];
        if (!inTime && designator == 'D') seconds += value * 86400.0;
        else if (inTime && designator == 'H') seconds += value * 3600.0;
        else if (inTime && designator == 'M') seconds += value * 60.0;
        else if (inTime && designator == 'S') seconds += value;
        else return false;  // years and months have no fixed length in seconds
        any = true;
        text.remove_prefix(end + 1);
    }
    return any && std::isfinite(seconds);
}

bool EncodeN42(const SpectrumSnapshot& spectrum, std::vector<std::uint8_t>& out, std::string& error) {
    const ExportFacts f = FactsOf(spectrum);
    if (f.Counts.empty()) {
        error = "no channels to write";
        return false;
    }
    if (const std::string missing = MissingStartOrRealTime(f); !missing.empty()) {
        error = "N42 needs a start date and a real time: this spectrum has " + missing;
        return false;
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml += "<RadInstrumentData xmlns=\"http://physics.nist.gov/N42/2011/N42\">\n";
    xml += "  <RadInstrumentInformation id=\"RadInstrumentInformation-1\">\n";
    Element(xml, 4, "RadInstrumentManufacturerName", NonBlankName(kMakerLine));
    Element(xml, 4, "RadInstrumentModelName", NonBlankName(f.Instrument));
    Element(xml, 4, "RadInstrumentClassCode", "Other");
    xml += "    <RadInstrumentVersion>\n";
    Element(xml, 6, "RadInstrumentComponentName", "ZT-MCA");
    Element(xml, 6, "RadInstrumentComponentVersion", "2.0");
    xml += "    </RadInstrumentVersion>\n  </RadInstrumentInformation>\n";
    xml += "  <RadDetectorInformation id=\"RadDetectorInformation-1\">\n";
    Element(xml, 4, "RadDetectorCategoryCode", "Other");
    Element(xml, 4, "RadDetectorKindCode", "Other");
    xml += "  </RadDetectorInformation>\n";
    xml += "  <EnergyCalibration id=\"EnergyCalibration-1\">\n";
    if (!f.Calibrated) Element(xml, 4, "Remark", kChannelsRemark);
    // The schema asks for exactly three coefficients; without a calibration, the identity.
    Element(xml, 4, "CoefficientValues",
            f.Calibrated ? FormatFloat(f.ModelKeV[0]) + " " + FormatFloat(f.ModelKeV[1]) + " " +
                               (f.ModelKeV[2] != 0.0 ? FormatFloat(f.ModelKeV[2]) : "0")
                         : "0 1 0");
    xml += "  </EnergyCalibration>\n";
    xml += "  <RadMeasurement id=\"RadMeasurement-1\">\n";
    if (!f.Comment.empty()) Element(xml, 4, "Remark", f.Comment);
    Element(xml, 4, "MeasurementClassCode", "Foreground");
    char start[80];
    std::snprintf(start, sizeof start, "%04d-%02d-%02dT%02d:%02d:%02d", f.Year, f.Month, f.Day, f.Hour, f.Minute,
                  f.Second);
    Element(xml, 4, "StartDateTime", start);
    Element(xml, 4, "RealTimeDuration", Duration(f.RealSeconds));
    xml += "    <Spectrum id=\"RadMeasurement-1-Spectrum-1\" radDetectorInformationReference=\"RadDetectorInformation-1\""
           " energyCalibrationReference=\"EnergyCalibration-1\">\n";
    Element(xml, 6, "LiveTimeDuration", Duration(f.LiveSeconds));
    xml += "      <ChannelData compressionCode=\"None\">";
    for (std::size_t i = 0; i < f.Counts.size(); ++i) {
        xml += i % 16 == 0 ? "\n        " : " ";
        xml += std::to_string(f.Counts[i]);
    }
    xml += "\n      </ChannelData>\n    </Spectrum>\n  </RadMeasurement>\n</RadInstrumentData>\n";
    out.assign(xml.begin(), xml.end());
    return true;
}

bool DecodeN42(std::span<const std::uint8_t> bytes, DecodedSpectrum& out, std::string& error) {
    std::vector<XmlElement> xml;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!ParseXml(text, xml, error)) return false;
    if (xml.front().Name != "RadInstrumentData") {
        error = "not an N42 file: the root element is <" + xml.front().Name + ">";
        return false;
    }
    const int spectrumIndex = FindElement(xml, "Spectrum");
    if (spectrumIndex < 0) {
        error = "no <Spectrum> in the file";
        return false;
    }
    const XmlElement& spectrum = xml[static_cast<std::size_t>(spectrumIndex)];
    const XmlElement* data = Child(xml, "ChannelData", spectrumIndex);
    if (!data) {
        error = "<Spectrum> without <ChannelData>";
        return false;
    }
    ForeignSpectrum s;
    const std::string_view compression = data->Attribute("compressionCode");
    const bool countedZeroes = compression == "CountedZeroes" || compression == "CountedZeros";
    const auto values = SplitBlanks(data->Text);
    for (std::size_t i = 0; i < values.size(); ++i) {
        double value = 0.0;
        if (!ParseNumber(values[i], value)) {
            error = "<ChannelData>: value " + std::to_string(i + 1) + " is not a number";
            return false;
        }
        std::size_t repeat = 1;
        if (countedZeroes && value == 0.0) {
            double zeroes = 0.0;
            if (i + 1 >= values.size() || !ParseNumber(values[i + 1], zeroes) || zeroes < 0.0 ||
                zeroes > static_cast<double>(kMaxChannelValues) || zeroes != std::floor(zeroes)) {
                error = "<ChannelData>: a zero without its count of zero channels";
                return false;
            }
            repeat = static_cast<std::size_t>(zeroes);
            ++i;
        }
        if (s.Counts.size() + repeat > kMaxChannelValues) {
            error = "<ChannelData>: more than 65536 channels";
            return false;
        }
        s.Counts.insert(s.Counts.end(), repeat, value);
    }
    if (const XmlElement* live = Child(xml, "LiveTimeDuration", spectrumIndex)) {
        if (!ParseDuration(live->Text, s.LiveSeconds)) {
            error = "<LiveTimeDuration> is not a duration: " + std::string(TrimBlanks(live->Text));
            return false;
        }
    }
    const int measurement = spectrum.Parent;
    if (measurement >= 0) {
        if (const XmlElement* real = Child(xml, "RealTimeDuration", measurement)) {
            if (!ParseDuration(real->Text, s.RealSeconds)) {
                error = "<RealTimeDuration> is not a duration: " + std::string(TrimBlanks(real->Text));
                return false;
            }
        }
        if (const XmlElement* start = Child(xml, "StartDateTime", measurement); start && !ParseDateTime(start->Text, s)) {
            error = "<StartDateTime> is not a date and time: " + std::string(TrimBlanks(start->Text));
            return false;
        }
        for (std::size_t i = 0; i < xml.size(); ++i)
            if (xml[i].Name == "Remark" && xml[i].Parent == measurement) {
                if (!s.Comment.empty()) s.Comment += '\n';
                s.Comment += TrimBlanks(xml[i].Text);
            }
    }
    // The calibration the spectrum names, else the first one in the file.
    const std::string_view reference = spectrum.Attribute("energyCalibrationReference");
    int calibration = -1;
    for (std::size_t i = 0; i < xml.size() && calibration < 0; ++i)
        if (xml[i].Name == "EnergyCalibration" && (reference.empty() || xml[i].Attribute("id") == reference))
            calibration = static_cast<int>(i);
    if (calibration >= 0) {
        const XmlElement* remark = Child(xml, "Remark", calibration);
        const XmlElement* coefficients = Child(xml, "CoefficientValues", calibration);
        if (coefficients && !(remark && TrimBlanks(remark->Text) == kChannelsRemark)) {
            for (const std::string_view field : SplitBlanks(coefficients->Text)) {
                double v = 0.0;
                if (!ParseNumber(field, v)) {
                    error = "<CoefficientValues>: not a number: " + std::string(field);
                    return false;
                }
                s.Coefficients.push_back(v);
            }
        }
    }
    if (const XmlElement* model = Child(xml, "RadInstrumentModelName", -1)) {
        s.Instrument = std::string(TrimBlanks(model->Text));
        if (s.Instrument == "Unknown") s.Instrument.clear();
    }
    if (!TakeForeignSpectrum(s, out, error)) return false;
    std::size_t spectra = 0;
    for (const XmlElement& e : xml) spectra += e.Name == "Spectrum" ? 1 : 0;
    if (spectra > 1) {
        if (!out.Notice.empty()) out.Notice += "; ";
        out.Notice += "first of " + std::to_string(spectra) + " spectra taken";
    }
    return true;
}

}  // namespace ztmca
