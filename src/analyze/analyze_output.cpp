#include "analyze/analyze_output.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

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

std::string Shortest(double value) {
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, result.ptr};
}

std::string JsonNumber(std::optional<double> value) {
    return value && std::isfinite(*value) ? Shortest(*value) : "null";
}

std::string CsvCell(const Field& f) {
    if (!f.IsText) return f.Number && std::isfinite(*f.Number) ? Shortest(*f.Number) : "";
    return CsvField(f.Text);
}

std::string UnitText(const CalibrationSection& c) {
    return c.Source == CalibrationSource::None ? "" : FieldText(c.Calibration.Unit);
}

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
    if (calibrated && row.HasFwhm) fwhmEnergy = EnergyAt(c, row.FwhmRight) - EnergyAt(c, row.FwhmLeft);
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

const char* SourceName(CalibrationSource source) {
    switch (source) {
        case CalibrationSource::None: return "none";
        case CalibrationSource::File: return "file";
        case CalibrationSource::Fit: return "fit";
    }
    return "none";
}

const char* ModelName(const CalibrationSection& c) {
    return c.Source == CalibrationSource::Fit ? (c.Model == CalibrationModel::Quadratic ? "quadratic" : "linear")
                                              : (CalibrationCoefficients(c.Calibration).C2 != 0.0 ? "quadratic" : "linear");
}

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

std::string RoisJson(const AnalyzedFile& file) {
    std::string s = "[";
    for (std::size_t i = 0; i < file.Rois.size(); ++i) {
        if (i > 0) s += ",";
        s += "{";
        bool first = true;
        for (const Field& f : RoiFields(file.Rois[i], file.Calibration)) {
            if (!first) s += ",";
            first = false;
            s += JsonString(f.Key) + ":" + (f.IsText ? JsonString(f.Text) : JsonNumber(f.Number));
        }
        s += "}";
    }
    return s + "]";
}

}  // namespace

void WriteJsonLine(const AnalyzedFile& file, std::ostream& out) {
    out << "{\"file\":" << JsonString(file.File) << ",\"format\":" << JsonString(file.Format)
        << ",\"channels\":" << file.Channels << ",\"live_time\":" << JsonNumber(file.LiveSeconds)
        << ",\"real_time\":" << JsonNumber(file.RealSeconds) << ",\"calibration\":" << CalibrationJson(file.Calibration)
        << ",\"rois\":" << RoisJson(file) << "}\n";
}

void WriteCsvHeader(std::ostream& out) {
    out << "file";
    for (const Field& f : RoiFields(RoiRow{}, CalibrationSection{})) out << ',' << f.Key;
    out << '\n';
}

void WriteCsvRows(const AnalyzedFile& file, std::ostream& out) {
    const std::string name = CsvCell({"file", std::nullopt, file.File, true});
    for (const RoiRow& row : file.Rois) {
        out << name;
        for (const Field& f : RoiFields(row, file.Calibration)) out << ',' << CsvCell(f);
        out << '\n';
    }
}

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
            std::snprintf(line, sizeof line, "  point %10.3f ch %12.4f %s  residual %10.4f %s %8.3f ch\n",
                          c.Points[i].Channel, c.Points[i].Energy, unit.c_str(), c.Fit.Residual[i], unit.c_str(),
                          c.Fit.ResidualChannels[i]);
            out << line;
        }
        if (c.Source == CalibrationSource::Fit)
            out << "  rms residual " << Shortest(c.Fit.RmsResidual) << " " << unit << ", largest "
                << Shortest(c.Fit.LargestResidual) << " " << unit << '\n';
    }
    const EnergyCalibration shown = c.Source == CalibrationSource::None ? EnergyCalibration{} : c.Calibration;
    out << RoiTableText(file.Rois, shown, '\t');
}

}  // namespace ztmca
