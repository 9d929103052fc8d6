/*
 * Reads and writes ANSI N42 XML spectra. The encoder appends the XML as text, in the schema's
 * element order. The decoder parses the file into a flat vector of XmlElement, in document order
 * with parent indices, and picks the 2006 or 2012 element names from the root element. It then
 * reads the first Spectrum: channels, durations, start, remarks, calibration and model. The result
 * goes to TakeForeignSpectrum. Malformed counts, durations or coefficients abort the decode, while
 * a bad start date or an unreadable calibration only adds a notice.
 */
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

// Caps the channels one spectrum may hold, and also the largest run length a counted zero may
// carry, so no single insert can exceed it.
constexpr std::size_t kMaxChannelValues = 65536;

// Used for element text only, so apostrophes may stay as they are; CleanUtf8 runs first, so each
// character tested here comes from the cleaned text.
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
    // Worked example: "Co., Ltd." splits into "Co.," and "Ltd."; the first word has punctuation
    // while none was kept yet, so "Co.," stays whole, and "Ltd." loses its dot, giving "Co., Ltd".
    for (const std::string_view word : SplitBlanks(ascii)) {
        std::string kept;
        const bool has = std::any_of(word.begin(), word.end(), IsPunctuation);
        for (const char c : word)
            if (!IsPunctuation(c) || (has && !punctuated)) kept += c;
        punctuated = punctuated || has;
        // A later word made only of punctuation is left empty and dropped, so no double blank
        // appears.
        if (kept.empty()) continue;
        if (!out.empty()) out += ' ';
        out += kept;
    }
    // The decoder clears a model name of "Unknown", so this placeholder does not come back as an
    // instrument name.
    return out.empty() ? "Unknown" : out;
}

// The whole time goes into the seconds designator, the one form ParseDuration reads back here
// without any day or hour parts.
std::string Duration(double seconds) { return "PT" + FormatNumber(seconds) + "S"; }

// Only the text is escaped; the name goes in as given, so it must already be a valid element name.
void Element(std::string& xml, int indent, std::string_view name, std::string_view text) {
    xml.append(static_cast<std::size_t>(indent), ' ');
    xml += "<" + std::string(name) + ">" + Escaped(text) + "</" + std::string(name) + ">\n";
}

const XmlElement* Child(const std::vector<XmlElement>& elements, std::string_view name, int parent) {
    const int i = FindElement(elements, name, parent);
    return i < 0 ? nullptr : &elements[static_cast<std::size_t>(i)];
}

// The element of that name directly inside the spectrum, else directly inside its nearest
// enclosing element that has one: the editions put times beside the spectrum or above it.
const XmlElement* Nearest(const std::vector<XmlElement>& elements, std::string_view name, int spectrum) {
    // This relies on children following their parent in the vector, so the scan for each owner can
    // start just past the owner's own index. The walk ends once Parent is negative.
    for (int owner = spectrum; owner >= 0; owner = elements[static_cast<std::size_t>(owner)].Parent)
        for (std::size_t i = static_cast<std::size_t>(owner) + 1; i < elements.size(); ++i)
            if (elements[i].Parent == owner && elements[i].Name == name) return &elements[i];
    return nullptr;
}

// The element names where the 2006 edition differs from the 2012 one.
struct Edition {
    std::string_view Root, LiveTime, RealTime, Start, Model;
};
constexpr Edition k2012{"RadInstrumentData", "LiveTimeDuration", "RealTimeDuration", "StartDateTime",
                        "RadInstrumentModelName"};
constexpr Edition k2006{"N42InstrumentData", "LiveTime", "RealTime", "StartTime", "InstrumentModel"};

// A missing element is no error and leaves seconds as it was; only text that ParseDuration rejects
// fails.
bool ReadDuration(const std::vector<XmlElement>& xml, std::string_view name, int spectrum, double& seconds,
                  std::string& error) {
    const XmlElement* element = Nearest(xml, name, spectrum);
    if (!element || ParseDuration(element->Text, seconds)) return true;
    error = "<" + std::string(name) + "> is not a duration: " + std::string(TrimBlanks(element->Text));
    return false;
}

// The schema's compressionCode, or the Compression some instruments write, in any of the spellings
// in use; false for a compression this reader does not know.
bool CountedZeroes(const XmlElement& data, bool& counted, std::string& error) {
    // compressionCode wins when both attributes are present. Blanks are removed before comparing,
    // so "Counted Zeroes" also matches.
    std::string_view code = data.Attribute("compressionCode");
    if (code.empty()) code = data.Attribute("Compression");
    std::string joined;
    for (const std::string_view word : SplitBlanks(code)) joined += word;
    counted = EqualsIgnoringCase(joined, "CountedZeroes") || EqualsIgnoringCase(joined, "CountedZeros");
    if (counted || joined.empty() || EqualsIgnoringCase(joined, "None")) return true;
    error = "<ChannelData>: compression \"" + std::string(code) + "\" is not read";
    return false;
}

bool ReadChannels(const XmlElement& data, ForeignSpectrum& s, std::string& error) {
    bool counted = false;
    if (!CountedZeroes(data, counted, error)) return false;
    std::string_view rest = data.Text;
    // Each value takes at least one character plus a separator, so half the text length, plus one,
    // bounds the count before the cap.
    s.Counts.reserve(std::min(rest.size() / 2 + 1, kMaxChannelValues));
    // i numbers the fields from 1 for the error message, and it also counts the run-length field
    // read below.
    for (std::size_t i = 1; !rest.empty(); ++i) {
        const std::string_view field = NextField(rest);
        if (field.empty()) break;
        double value = 0.0;
        if (!ParseNumber(field, value)) {
            error = "<ChannelData>: value " + std::to_string(i) + " is not a number";
            return false;
        }
        std::size_t repeat = 1;
        // In counted-zeroes form a zero is followed by its number of zero channels. For example,
        // "5 0 3 7" gives 5, 0, 0, 0, 7, and a run of 0 adds nothing.
        if (counted && value == 0.0) {
            double zeroes = 0.0;
            const std::string_view run = NextField(rest);
            ++i;
            if (run.empty() || !ParseNumber(run, zeroes) || zeroes < 0.0 || zeroes > static_cast<double>(kMaxChannelValues) ||
                zeroes != std::floor(zeroes)) {
                error = "<ChannelData>: a zero without its count of zero channels";
                return false;
            }
            repeat = static_cast<std::size_t>(zeroes);
        }
        // Checked before inserting. Since repeat is at most 65536, the sum cannot wrap.
        if (s.Counts.size() + repeat > kMaxChannelValues) {
            error = "<ChannelData>: more than 65536 channels";
            return false;
        }
        s.Counts.insert(s.Counts.end(), repeat, value);
    }
    return true;
}

bool ReadCoefficients(std::string_view text, std::string_view element, ForeignSpectrum& s, std::string& error) {
    s.Coefficients.clear();
    for (const std::string_view field : SplitBlanks(text)) {
        double v = 0.0;
        if (!ParseNumber(field, v)) {
            error = "<" + std::string(element) + ">: not a number: " + std::string(field);
            return false;
        }
        s.Coefficients.push_back(v);
    }
    return true;
}

// 2012: the calibration the spectrum names, else the first one in the file.
bool ReadCalibration2012(const std::vector<XmlElement>& xml, const XmlElement& spectrum, ForeignSpectrum& s,
                         std::string& error) {
    // With no reference the first EnergyCalibration is taken; a reference that matches no id
    // leaves the spectrum without a calibration.
    const std::string_view reference = spectrum.Attribute("energyCalibrationReference");
    int calibration = -1;
    for (std::size_t i = 0; i < xml.size() && calibration < 0; ++i)
        if (xml[i].Name == "EnergyCalibration" && (reference.empty() || xml[i].Attribute("id") == reference))
            calibration = static_cast<int>(i);
    if (calibration < 0) return true;
    const XmlElement* remark = Child(xml, "Remark", calibration);
    const XmlElement* coefficients = Child(xml, "CoefficientValues", calibration);
    // That remark marks the identity coefficients EncodeN42 writes for an uncalibrated spectrum,
    // so they are skipped and a round trip stays uncalibrated.
    if (coefficients && !(remark && TrimBlanks(remark->Text) == kChannelsRemark) &&
        !ReadCoefficients(coefficients->Text, "CoefficientValues", s, error))
        return false;
    // N channels have N + 1 boundaries.
    if (const XmlElement* boundaries = Child(xml, "EnergyBoundaryValues", calibration)) {
        // For example, 1025 boundary values mean 1024 channels. max keeps an empty list from
        // wrapping below zero, and a mismatch only adds a notice.
        const std::size_t channels = std::max<std::size_t>(SplitBlanks(boundaries->Text).size(), 1) - 1;
        if (channels != s.Counts.size())
            AddNotice(s.Notice, "<ChannelData> holds " + std::to_string(s.Counts.size()) +
                                    " channels where the calibration's energy boundaries give " +
                                    std::to_string(channels));
    }
    return true;
}

// 2006: the energy calibration inside the spectrum, else the one its CalibrationIDs name, else the
// first in the file; only a polynomial is read.
bool ReadCalibration2006(const std::vector<XmlElement>& xml, int spectrum, ForeignSpectrum& s, std::string& error) {
    // An energy calibration is a Calibration whose Type is absent or "Energy" in any case.
    const auto energy = [&](std::size_t i) {
        const std::string_view type = xml[i].Attribute("Type");
        return xml[i].Name == "Calibration" && (type.empty() || EqualsIgnoringCase(type, "Energy"));
    };
    const std::vector<std::string_view> ids = SplitBlanks(xml[static_cast<std::size_t>(spectrum)].Attribute("CalibrationIDs"));
    int inside = -1, named = -1, first = -1;
    for (std::size_t i = 0; i < xml.size(); ++i) {
        if (!energy(i)) continue;
        const int index = static_cast<int>(i);
        if (first < 0) first = index;
        if (named < 0 && std::find(ids.begin(), ids.end(), xml[i].Attribute("ID")) != ids.end()) named = index;
        // Walks the ancestors of each candidate; only the first candidate found inside the
        // spectrum is kept.
        for (int p = xml[i].Parent; p >= 0 && inside < 0; p = xml[static_cast<std::size_t>(p)].Parent)
            if (p == spectrum) inside = index;
    }
    const int calibration = inside >= 0 ? inside : named >= 0 ? named : first;
    if (calibration < 0) return true;
    const XmlElement* equation = Child(xml, "Equation", calibration);
    const std::string_view model = equation ? equation->Attribute("Model") : std::string_view();
    // No Equation or no Model attribute counts as a polynomial.
    if (!model.empty() && !EqualsIgnoringCase(model, "Polynomial")) {
        AddNotice(s.Notice, "energy calibration of model \"" + std::string(model) + "\" not read");
        return true;
    }
    const XmlElement* coefficients = Child(xml, "Coefficients", calibration);
    if (!coefficients) return true;
    const std::string_view unit = xml[static_cast<std::size_t>(calibration)].Attribute("EnergyUnits");
    // Missing EnergyUnits is taken as keV.
    s.Unit = unit.empty() ? "keV" : std::string(unit);
    return ReadCoefficients(coefficients->Text, "Coefficients", s, error);
}

}  // namespace

// Worked example: "P1DT3H" gives 86400 + 10800 = 97200 seconds, and "PT2M0.5S" gives 120.5.
bool ParseDuration(std::string_view text, double& seconds) {
    text = TrimBlanks(text);
    // Rejects bare "P" and "PT", which carry no component.
    if (!text.starts_with('P') || text.size() < 3) return false;
    text.remove_prefix(1);
    seconds = 0.0;
    bool inTime = false, any = false;
    while (!text.empty()) {
        if (text.front() == 'T') {
            // A second T is malformed.
            if (inTime) return false;
            inTime = true;
            text.remove_prefix(1);
            continue;
        }
        std::size_t end = 0;
        while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.')) ++end;
        // A number that ends the text has no designator.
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
    // At least one component must have been read, and a sum overflowing to infinity fails.
    return any && std::isfinite(seconds);
}

bool EncodeN42(const ExportFacts& f, std::vector<std::uint8_t>& out, std::string& error) {
    if (f.Counts.empty()) {
        error = "no channels to write";
        return false;
    }
    // MissingStartOrRealTime names what is absent and returns empty when both are present.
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
    // This remark tells DecodeN42 the coefficients below are the identity and not a real
    // calibration.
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
    // These ids tie the spectrum to the detector and calibration written above;
    // ReadCalibration2012 follows energyCalibrationReference.
    xml += "    <Spectrum id=\"RadMeasurement-1-Spectrum-1\" radDetectorInformationReference=\"RadDetectorInformation-1\""
           " energyCalibrationReference=\"EnergyCalibration-1\">\n";
    Element(xml, 6, "LiveTimeDuration", Duration(f.LiveSeconds));
    // Counts are written uncompressed, sixteen to a line, each line indented under the element.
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
    // The root name alone picks the edition, and with it the names in Edition used below.
    const bool old = xml.front().Name == k2006.Root;
    const Edition& names = old ? k2006 : k2012;
    if (!old && xml.front().Name != k2012.Root) {
        error = "not an N42 file: the root element is <" + xml.front().Name + ">";
        return false;
    }
    // Only the first Spectrum in document order is read; others are counted further down and only
    // reported.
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
    if (!ReadChannels(*data, s, error)) return false;
    // Either duration failing aborts; when one is absent it keeps the ForeignSpectrum default.
    if (!ReadDuration(xml, names.LiveTime, spectrumIndex, s.LiveSeconds, error) ||
        !ReadDuration(xml, names.RealTime, spectrumIndex, s.RealSeconds, error))
        return false;
    // An unreadable start costs only the start, as a notice.
    if (const XmlElement* start = Nearest(xml, names.Start, spectrumIndex); start && !ParseStartDateTime(start->Text, s))
        AddNotice(s.Notice, "<" + std::string(names.Start) + "> \"" + std::string(TrimBlanks(start->Text)) +
                                "\" is no date and time: start dropped");
    // Remarks of the measurement (2012) or of the spectrum (2006).
    const int remarks = old ? spectrumIndex : spectrum.Parent;
    for (std::size_t i = 0; i < xml.size(); ++i)
        if (xml[i].Name == "Remark" && remarks >= 0 && xml[i].Parent == remarks) {
            if (!s.Comment.empty()) s.Comment += '\n';
            s.Comment += TrimBlanks(xml[i].Text);
        }
    if (!(old ? ReadCalibration2006(xml, spectrumIndex, s, error) : ReadCalibration2012(xml, spectrum, s, error)))
        return false;
    if (const XmlElement* model = Child(xml, names.Model, -1)) {
        s.Instrument = std::string(TrimBlanks(model->Text));
        // "Unknown" is the placeholder NonBlankName writes, so it is read back as no instrument.
        if (s.Instrument == "Unknown") s.Instrument.clear();
    }
    std::size_t spectra = 0;
    for (const XmlElement& e : xml) spectra += e.Name == "Spectrum" ? 1 : 0;
    if (!TakeForeignSpectrum(s, out, error)) return false;
    // Added after TakeForeignSpectrum, which fills out; the note goes to both notice lists.
    if (spectra > 1) {
        const std::string first = "first of " + std::to_string(spectra) + " spectra taken";
        AddNotice(out.Notice, first);
        AddNotice(out.ReadNotice, first);
    }
    return true;
}

}  // namespace ztmca
