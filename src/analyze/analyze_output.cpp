/*
 * Turns one analysed file into JSON, CSV or plain text. RoiFields and PeakFields first flatten
 * each ROI or peak into an ordered list of Field records. ObjectJson writes that list as JSON
 * members and CsvCell writes it as CSV cells, so a JSON object's keys come in the same order as
 * the CSV columns. Unknown values are empty optionals, and they become null in JSON and empty
 * cells in CSV; non-finite numbers are treated the same way. WriteCsvHeader goes once before the
 * WriteCsvRows of all files, since it takes its column names from the same field list.
 */
#include "analyze/analyze_output.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "analysis/peak_report.h"
#include "app/text_convert.h"

namespace ztmca {
namespace {

// One quantity of an ROI row, named as in the JSON keys and the CSV header.
struct Field {
    const char* Key;
    std::optional<double> Number;  // empty: not known (no calibration, no peak, no live time)
    std::string Text;
    bool IsText = false;
};

// std::to_chars without a format gives the shortest text that reads back to the same double, so
// 0.1 prints as "0.1"; 40 bytes holds any double in that form.
std::string Shortest(double value) {
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, result.ptr};
}

// JSON has no NaN or infinity, so these are written as null, like an unknown value.
std::string JsonNumber(std::optional<double> value) {
    return value && std::isfinite(*value) ? Shortest(*value) : "null";
}

std::string CsvCell(const Field& f) {
    // Numbers are written bare, and an unknown or non-finite number gives an empty cell; text goes
    // through CsvField.
    if (!f.IsText) return f.Number && std::isfinite(*f.Number) ? Shortest(*f.Number) : "";
    return CsvField(f.Text);
}

// Without a calibration the unit stays empty, even if the calibration record holds a unit text.
std::string UnitText(const CalibrationSection& c) {
    return c.Source == CalibrationSource::None ? "" : FieldText(c.Calibration.Unit);
}

// Builds the fields of one ROI row in the fixed order that both the JSON keys and the CSV header
// use. Energies are given only when the file has a calibration and the channel value exists.
std::vector<Field> RoiFields(const RoiRow& row, const CalibrationSection& section) {
    const bool calibrated = section.Source != CalibrationSource::None;
    const EnergyCalibration& c = section.Calibration;
    const auto energy = [&](bool known, double channel) -> std::optional<double> {
        if (!calibrated || !known) return std::nullopt;
        return EnergyAt(c, channel);
    };
    const RoiStatistics& s = row.Statistics;
    const auto known = [](bool has, double value) -> std::optional<double> {
        return has ? std::optional<double>(value) : std::nullopt;
    };
    std::optional<double> fwhmEnergy;
    // The width in energy is the energy difference of the two half-maximum edges, so it follows a
    // quadratic calibration. Example: with energy = 1 + 0.5 x, edges at 100 and 104 give 53 − 51 =
    // 2.
    if (calibrated && row.HasFwhm) fwhmEnergy = EnergyAt(c, row.FwhmRight) - EnergyAt(c, row.FwhmLeft);
    // Gross, net and net uncertainty are always given; the rate columns need HasRate.
    return {
        {"roi", row.Number, {}},
        {"name", std::nullopt, row.Name, true},
        {"low", row.Low, {}},
        {"high", row.High, {}},
        {"low_energy", energy(true, row.Low), {}},
        {"high_energy", energy(true, row.High), {}},
        {"unit", std::nullopt, UnitText(section), true},
        {"centroid", known(s.HasCentroid, s.Centroid), {}},
        {"centroid_energy", energy(s.HasCentroid, s.Centroid), {}},
        {"fwhm", known(row.HasFwhm, row.FwhmChannels), {}},
        {"fwhm_energy", fwhmEnergy, {}},
        {"gross", static_cast<double>(s.Sums.Gross), {}},
        {"net", static_cast<double>(s.Sums.Net), {}},
        {"net_uncertainty", s.NetUncertainty, {}},
        {"net_rate", known(row.HasRate, row.NetRate), {}},
        {"net_rate_uncertainty", known(row.HasRate, row.NetRateUncertainty), {}},
    };
}

// The final return covers a value outside the three enumerators.
const char* SourceName(CalibrationSource source) {
    switch (source) {
        case CalibrationSource::None: return "none";
        case CalibrationSource::File: return "file";
        case CalibrationSource::Fit: return "fit";
    }
    return "none";
}

// For a fit, the chosen model is reported even if the fitted C2 came out zero. For a file
// calibration, the model is "quadratic" exactly when C2 is non-zero.
const char* ModelName(const CalibrationSection& c) {
    return c.Source == CalibrationSource::Fit ? (c.Model == CalibrationModel::Quadratic ? "quadratic" : "linear")
                                              : (CalibrationCoefficients(c.Calibration).C2 != 0.0 ? "quadratic" : "linear");
}

// With no calibration the object is only {"source":"none"}. Points, residuals and their summary
// appear only for a fit; Fit.Residual and Fit.ResidualChannels are indexed in step with Points, so
// they must be at least as long.
std::string CalibrationJson(const CalibrationSection& c) {
    std::string s = "{\"source\":" + JsonString(SourceName(c.Source));
    if (c.Source == CalibrationSource::None) return s + "}";
    const Coefficients m = CalibrationCoefficients(c.Calibration);
    s += ",\"model\":" + JsonString(ModelName(c)) + ",\"unit\":" + JsonString(FieldText(c.Calibration.Unit));
    s += ",\"coefficients\":[" + JsonNumber(m.C0) + "," + JsonNumber(m.C1) + "," + JsonNumber(m.C2) + "]";
    if (c.Source == CalibrationSource::Fit) {
        s += ",\"points\":[";
        for (std::size_t i = 0; i < c.Points.size(); ++i) {
            if (i > 0) s += ",";
            s += "{\"channel\":" + JsonNumber(c.Points[i].Channel) + ",\"energy\":" + JsonNumber(c.Points[i].Energy) +
                 ",\"residual\":" + JsonNumber(c.Fit.Residual[i]) +
                 ",\"residual_channels\":" + JsonNumber(c.Fit.ResidualChannels[i]) + "}";
        }
        s += "],\"rms_residual\":" + JsonNumber(c.Fit.RmsResidual) +
             ",\"largest_residual\":" + JsonNumber(c.Fit.LargestResidual);
    }
    return s + "}";
}

// Returns the members without braces, so that callers can wrap them or append more, such as a
// peak's "lines".
std::string ObjectJson(const std::vector<Field>& fields) {
    std::string s;
    for (const Field& f : fields) {
        if (!s.empty()) s += ",";
        s += JsonString(f.Key) + ":" + (f.IsText ? JsonString(f.Text) : JsonNumber(f.Number));
    }
    return s;
}

std::string RoisJson(const AnalyzedFile& file) {
    std::string s = "[";
    for (std::size_t i = 0; i < file.Rois.size(); ++i) {
        if (i > 0) s += ",";
        s += "{" + ObjectJson(RoiFields(file.Rois[i], file.Calibration)) + "}";
    }
    return s + "]";
}

// A peak's fit values count only when a fit was run and converged; otherwise they are written as
// null.
bool Converged(const PeakRow& row) { return row.Fitted && row.Status == FitStatus::Converged; }

// Gives "not fitted" before any fit, "converged", or FitStatusText for any other status.
std::string_view FitState(const PeakRow& row) {
    if (!row.Fitted) return "not fitted";
    return row.Status == FitStatus::Converged ? "converged" : FitStatusText(row.Status);
}

// Centroid and FWHM are always given, from PeakCentroid and PeakFwhm. Uncertainties, area and
// chi-square are given only for a converged fit, and significance only for a peak that came from a
// search. The energy width is taken across centroid ± FWHM/2: with energy = 2 x, a FWHM of 3
// channels gives 6.
std::vector<Field> PeakFields(const PeakRow& row, const CalibrationSection& section) {
    const bool calibrated = section.Source != CalibrationSource::None;
    const EnergyCalibration& c = section.Calibration;
    const bool fitted = Converged(row);
    const double centroid = PeakCentroid(row), fwhm = PeakFwhm(row);
    const auto fit = [&](double value) { return fitted ? std::optional<double>(value) : std::nullopt; };
    const auto energy = [&](double value) { return calibrated ? std::optional<double>(value) : std::nullopt; };
    return {
        {"channel", row.Found.Channel, {}},
        {"significance", row.Searched ? std::optional<double>(row.Found.Significance) : std::nullopt, {}},
        {"centroid", centroid, {}},
        {"centroid_uncertainty", fit(row.Fit.CentroidUncertainty), {}},
        {"energy", energy(EnergyAt(c, centroid)), {}},
        {"unit", std::nullopt, UnitText(section), true},
        {"fwhm", fwhm, {}},
        {"fwhm_uncertainty", fit(row.Fit.FwhmUncertainty), {}},
        {"fwhm_energy", energy(EnergyAt(c, centroid + fwhm / 2.0) - EnergyAt(c, centroid - fwhm / 2.0)), {}},
        {"area", fit(row.Fit.Area), {}},
        {"area_uncertainty", fit(row.Fit.AreaUncertainty), {}},
        {"chi2_dof", fit(row.ChiSquarePerDof), {}},
        {"fit", std::nullopt, std::string(FitState(row)), true},
    };
}

// Line suggestions get a default calibration when the file has none, instead of whatever the
// unused record holds. Each peak object ends with its "lines" array.
std::string PeaksJson(const AnalyzedFile& file) {
    const EnergyCalibration shown =
        file.Calibration.Source == CalibrationSource::None ? EnergyCalibration{} : file.Calibration.Calibration;
    std::string s = "[";
    for (std::size_t i = 0; i < file.Peaks.size(); ++i) {
        if (i > 0) s += ",";
        s += "{" + ObjectJson(PeakFields(file.Peaks[i], file.Calibration)) + ",\"lines\":[";
        const auto names = PeakLineSuggestions(file.Peaks[i], shown, file.Lines);
        for (std::size_t k = 0; k < names.size(); ++k) s += (k > 0 ? "," : "") + JsonString(names[k]);
        s += "]}";
    }
    return s + "]";
}

}  // namespace

// Ends the object with a newline, so several files give one object per line; the "peaks" member is
// written only when PeaksAsked.
void WriteJsonLine(const AnalyzedFile& file, std::ostream& out) {
    out << "{\"file\":" << JsonString(file.File) << ",\"format\":" << JsonString(file.Format)
        << ",\"channels\":" << file.Channels << ",\"live_time\":" << JsonNumber(file.LiveSeconds)
        << ",\"real_time\":" << JsonNumber(file.RealSeconds) << ",\"calibration\":" << CalibrationJson(file.Calibration)
        << ",\"rois\":" << RoisJson(file);
    if (file.PeaksAsked) out << ",\"peaks\":" << PeaksJson(file);
    out << "}\n";
}

// Takes the column names from a default ROI row, so the header always matches RoiFields' order
// after the leading "file" column.
void WriteCsvHeader(std::ostream& out) {
    out << "file";
    for (const Field& f : RoiFields(RoiRow{}, CalibrationSection{})) out << ',' << f.Key;
    out << '\n';
}

void WriteCsvRows(const AnalyzedFile& file, std::ostream& out) {
    // The file name is formatted once and repeated at the start of each ROI row; a file without
    // ROIs writes no row.
    const std::string name = CsvCell({"file", std::nullopt, file.File, true});
    for (const RoiRow& row : file.Rois) {
        out << name;
        for (const Field& f : RoiFields(row, file.Calibration)) out << ',' << CsvCell(f);
        out << '\n';
    }
}

// Writes a file line, the calibration formula with one line per point, then the tab-separated ROI
// table and, if asked, the peak table.
void WriteText(const AnalyzedFile& file, std::ostream& out) {
    out << "file: " << file.File << " (" << file.Format << ", " << file.Channels << " channels, live time "
        << Shortest(file.LiveSeconds) << " s)\n";
    const CalibrationSection& c = file.Calibration;
    if (c.Source == CalibrationSource::None) {
        out << "calibration: none\n";
    } else {
        const Coefficients m = CalibrationCoefficients(c.Calibration);
        const std::string unit = FieldText(c.Calibration.Unit);
        out << "calibration (" << SourceName(c.Source) << ", " << ModelName(c) << "): energy = " << Shortest(m.C0)
            << " + " << Shortest(m.C1) << " x + " << Shortest(m.C2) << " x^2 [" << unit << "]\n";
        for (std::size_t i = 0; i < c.Points.size(); ++i) {
            char line[160];
            // Fixed widths line the point rows up; snprintf truncates a line that would exceed 160
            // bytes, for example with a long unit text.
            std::snprintf(line, sizeof line, "  point %10.3f ch %12.4f %s  residual %10.4f %s %8.3f ch\n",
                          c.Points[i].Channel, c.Points[i].Energy, unit.c_str(), c.Fit.Residual[i], unit.c_str(),
                          c.Fit.ResidualChannels[i]);
            out << line;
        }
        // Only a fit has this summary; a file calibration has no points, so it prints only its
        // formula.
        if (c.Source == CalibrationSource::Fit)
            out << "  rms residual " << Shortest(c.Fit.RmsResidual) << " " << unit << ", largest "
                << Shortest(c.Fit.LargestResidual) << " " << unit << '\n';
    }
    // The tables use the same default calibration as PeaksJson when the file has none.
    const EnergyCalibration shown = c.Source == CalibrationSource::None ? EnergyCalibration{} : c.Calibration;
    out << RoiTableText(file.Rois, shown, '\t');
    if (file.PeaksAsked) out << "peaks:\n" << PeakTableText(file.Peaks, shown, file.Lines, '\t');
}

}  // namespace ztmca
