/*
 * Implements ztmca-analyze. RunAnalyze parses the arguments into Options and checks that they fit
 * together before any file is read. For each file, Analyze loads the spectrum and takes its
 * calibration, or fits one from the --calibrate points. It then measures the ROIs and, with
 * --peaks, searches and optionally fits peaks; the chosen writer prints the result. A single
 * PeakAnalysis serves every file.
 */
#include "analyze/analyze_command.h"

#include <cmath>
#include <memory>
#include <vector>

#include "analyze/analyze_output.h"
#include "app/text_convert.h"
#include "files/file_names.h"
#include "formats/convert_command.h"
#include "formats/export_facts.h"

namespace ztmca {
namespace {

// Exit status: 0 when every file was analysed, 1 when any file failed (the rest are still done), 2
// for a usage error, which stops before any file.
constexpr int kOk = 0;
constexpr int kFileFailed = 1;
constexpr int kUsage = 2;

constexpr char kUsageText[] =
    "usage: ztmca-analyze [options] FILE...\n"
    "  --calibrate CH=ENERGY   a calibration point (repeatable); the fit replaces the file's calibration\n"
    "  --model linear|quadratic  the fit's model (default linear)\n"
    "  --unit eV|keV|MeV       the unit of the energies and of a .dat file's calibration (default keV)\n"
    "  --rois LOW-HIGH[,LOW-HIGH...]  the ROIs (low <= ch < high), else those of the file's header\n"
    "  --json                  one JSON object per file per line\n"
    "  --csv                   one table of all files' ROIs with a file column\n"
    "  --peaks                 the peak table: found peaks with their energy and significance\n"
    "  --threshold S           the search's threshold in standard deviations (default 4)\n"
    "  --fwhm CH               the expected FWHM in channels (default: 3 channels or 2.5 % of the channel)\n"
    "  --fit                   fit the found peaks: centroid, FWHM and area with uncertainties, chi2/dof\n"
    "  --lines EL,NUC...       elements (Cu) and nuclides (Cs-137) whose lines name the peaks\n"
    "formats by extension: dat (this program's spectrum file), n42, spe, chn, msa, csv\n";

enum class Output { Text, Json, Csv };

struct Options {
    std::vector<CalibrationPoint> Points;
    CalibrationModel Model = CalibrationModel::Linear;
    std::string Unit = "keV";
    // True once --rois was given; those ROIs then replace the ones in each file's header.
    bool OwnRois = false;
    std::vector<std::pair<std::int32_t, std::int32_t>> Rois;
    Output Format = Output::Text;
    std::vector<std::string> Files;
    bool Peaks = false;
    bool Fit = false;
    SearchSettings Search;
    std::vector<MarkerLine> Lines;
};

// Prints the reason and the full usage, and returns kUsage so a caller can return it directly.
int Usage(std::ostream& err, std::string_view why) {
    err << "ztmca-analyze: " << why << '\n' << kUsageText;
    return kUsage;
}

bool ParseInteger(std::string_view text, std::int32_t& value) {
    double v = 0.0;
    // Whole numbers only: 12.0 passes, 12.5 fails, and any magnitude above 2147483647 fails,
    // including -2147483648.
    if (!TryStrToFloat(text, v) || v != std::trunc(v) || std::fabs(v) > 2147483647.0) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

bool ParsePoint(std::string_view text, CalibrationPoint& point) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return false;
    // Splits at the first '='; both numbers must parse and be finite.
    return TryStrToFloat(text.substr(0, equals), point.Channel) && TryStrToFloat(text.substr(equals + 1), point.Energy) &&
           std::isfinite(point.Channel) && std::isfinite(point.Energy);
}

// Appends one pair per comma-separated item, so a repeated --rois adds to the earlier ones.
// Example: "10-20,-5-3" gives (10, 20) and (-5, 3). An empty item, as after a trailing comma, has
// no dash and fails.
bool ParseRois(std::string_view text, std::vector<std::pair<std::int32_t, std::int32_t>>& rois) {
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        // The high channel may not be negative, so the first '-' after the low one's sign splits.
        const std::size_t dash = item.find('-', 1);
        std::int32_t low = 0, high = 0;
        if (dash == std::string_view::npos || !ParseInteger(item.substr(0, dash), low) ||
            !ParseInteger(item.substr(dash + 1), high) || low >= high)
            return false;
        rois.emplace_back(low, high);
        if (comma == std::string_view::npos) return true;
        text = text.substr(comma + 1);
    }
}

// The file's own calibration, with its extended record where a .dat file has one.
void TakeFileCalibration(const LoadedSpectrum& loaded, CalibrationSection& section) {
    const SpectrumSnapshot& s = loaded.Spectrum;
    EnergyCalibration& c = section.Calibration;
    // A .dat file's calibration comes from its header; any other format's gain and offset become a
    // linear calibration when the snapshot says it is calibrated.
    if (loaded.FormatId == "dat") {
        TakeHeaderCalibration(c, s.Header);
        if (c.Valid != 0 && !c.Fitted) SetFieldText(c.Unit, s.Unit);
    } else if (s.Calibrated) {
        c.Gain = s.Gain;
        c.Offset = s.Offset;
        c.Valid = 1;
        SetFieldText(c.Unit, s.Unit);
    }
    // Source None when neither route produced a valid calibration.
    section.Source = c.Valid != 0 ? CalibrationSource::File : CalibrationSource::None;
}

void FindPeaks(const Options& options, std::span<const std::int32_t> counts, PeakAnalysis& peaks,
               AnalyzedFile& result) {
    // PeaksAsked and Lines are set even if the search does not finish, in which case Peaks stays
    // empty.
    result.PeaksAsked = true;
    result.Lines = options.Lines;
    if (peaks.Search(counts, options.Search) != SearchOutcome::Done) return;
    if (options.Fit) peaks.FitAll(counts);
    // The rows are copied because the same PeakAnalysis is reused for the next file.
    result.Peaks.assign(peaks.Rows().begin(), peaks.Rows().end());
}

bool Analyze(const Options& options, const std::string& name, PeakAnalysis& peaks, AnalyzedFile& result,
             std::string& error) {
    LoadedSpectrum loaded;
    if (!LoadSpectrum(PathFromUtf8(name), options.Unit, loaded, error)) return false;
    const SpectrumSnapshot& s = loaded.Spectrum;
    result.File = name;
    result.Format = loaded.FormatId;
    result.Channels = s.MemorySize;
    // The header holds times in tenths of a second: 36000 gives 3600 s.
    result.LiveSeconds = s.Header.LiveTime / 10.0;
    result.RealSeconds = s.Header.RealTime / 10.0;
    CalibrationSection& section = result.Calibration;
    if (options.Points.empty()) {
        TakeFileCalibration(loaded, section);
    } else {
        section.Model = options.Model;
        section.Points = options.Points;
        // The fit spans the file's channel count; a refusal fails only this file.
        const FitOutcome outcome = FitCalibration(section.Points, section.Model, s.MemorySize, section.Fit);
        if (outcome != FitOutcome::Done) {
            error = std::string("calibration refused: ") + FitOutcomeText(outcome);
            return false;
        }
        SetFittedCalibration(section.Calibration, section.Fit.Model, s.MemorySize, options.Unit);
        section.Source = CalibrationSource::Fit;
    }
    const auto counts = s.Channels();
    // Each ROI is numbered by its index. Given ROIs have no name, and header ROIs with Lch >= Hch
    // are skipped without renumbering, so numbers can have gaps.
    if (options.OwnRois) {
        for (std::size_t i = 0; i < options.Rois.size(); ++i)
            result.Rois.push_back(MeasureRoiRow(counts, static_cast<int>(i), "", options.Rois[i].first,
                                                options.Rois[i].second, result.LiveSeconds));
    } else {
        for (std::size_t i = 0; i < s.Rois.size(); ++i) {
            const SnapshotRoi& roi = s.Rois[i];
            if (roi.Lch < roi.Hch)
                result.Rois.push_back(MeasureRoiRow(counts, static_cast<int>(i), roi.Name, roi.Lch, roi.Hch,
                                                    result.LiveSeconds));
        }
    }
    if (options.Peaks) FindPeaks(options, counts, peaks, result);
    // A load notice goes back through error while the file still counts as done; the caller prints
    // it as a note.
    if (!loaded.Notice.empty()) error = "note: " + loaded.Notice;
    return true;
}

}  // namespace

int RunAnalyze(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    Options options;
    bool jsonAsked = false, csvAsked = false, thresholdAsked = false, fwhmAsked = false, linesAsked = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string value;
        // Consumes the following argument as the option's value; false when the option is the last
        // argument.
        const auto next = [&] {
            if (i + 1 >= args.size()) return false;
            value = args[++i];
            return true;
        };
        // Help prints to out and ends at once with status 0, whatever came before it.
        if (a == "--help" || a == "-h") {
            out << kUsageText;
            return kOk;
        }
        if (a == "--calibrate") {
            CalibrationPoint point;
            if (!next() || !ParsePoint(value, point)) return Usage(err, "--calibrate takes CH=ENERGY, two numbers");
            options.Points.push_back(point);
        } else if (a == "--model") {
            if (!next() || (value != "linear" && value != "quadratic"))
                return Usage(err, "--model takes linear or quadratic");
            options.Model = value == "quadratic" ? CalibrationModel::Quadratic : CalibrationModel::Linear;
        } else if (a == "--unit") {
            // A unit is accepted only when KeVPerUnit knows it, that is, gives a non-zero factor.
            if (!next() || KeVPerUnit(value) == 0.0) return Usage(err, "--unit takes eV, keV or MeV");
            options.Unit = value;
        } else if (a == "--rois") {
            if (!next() || !ParseRois(value, options.Rois))
                return Usage(err, "--rois takes LOW-HIGH[,LOW-HIGH...] with whole channels, LOW below HIGH");
            options.OwnRois = true;
        } else if (a == "--peaks") {
            options.Peaks = true;
        } else if (a == "--fit") {
            options.Fit = true;
        } else if (a == "--threshold") {
            if (!next() || !TryStrToFloat(value, options.Search.Threshold))
                return Usage(err, "--threshold takes a number of standard deviations");
            thresholdAsked = true;
        } else if (a == "--fwhm") {
            if (!next() || !TryStrToFloat(value, options.Search.Fwhm)) return Usage(err, "--fwhm takes a width in channels");
            fwhmAsked = true;
        } else if (a == "--lines") {
            std::string unknown;
            if (!next() || !MarkerLinesOf(SplitLineNames(value), options.Lines, unknown))
                return Usage(err, "--lines: unknown element or nuclide \"" + unknown + "\"");
            linesAsked = true;
        } else if (a == "--json") {
            jsonAsked = true;
        } else if (a == "--csv") {
            csvAsked = true;
        } else if (a.starts_with("--")) {
            return Usage(err, "unknown option " + a);
        } else {
            options.Files.push_back(a);
        }
    }
    // The combination checks run after all arguments are read, so the order of options does not
    // matter.
    if (jsonAsked && csvAsked) return Usage(err, "give --json or --csv, not both");
    if (!options.Peaks && (options.Fit || thresholdAsked || fwhmAsked || linesAsked))
        return Usage(err, "--fit, --threshold, --fwhm and --lines go with --peaks");
    if (options.Peaks && csvAsked) return Usage(err, "--peaks goes with the text output or --json, not --csv");
    // The search settings are checked even without --peaks, and the error names --threshold for a
    // bad threshold and --fwhm for anything else.
    if (const SearchOutcome checked = CheckSearchSettings(options.Search); checked != SearchOutcome::Done)
        return Usage(err, std::string(checked == SearchOutcome::BadThreshold ? "--threshold: " : "--fwhm: ") +
                              std::string(SearchOutcomeText(checked)));
    if (options.Files.empty()) return Usage(err, "no input file");
    // No points means the file's calibration; otherwise a line needs 2 points and a quadratic 3.
    if (!options.Points.empty() && options.Points.size() < (options.Model == CalibrationModel::Quadratic ? 3u : 2u))
        return Usage(err, options.Model == CalibrationModel::Quadratic ? "a quadratic needs three --calibrate points"
                                                                       : "a line needs two --calibrate points");
    options.Format = jsonAsked ? Output::Json : csvAsked ? Output::Csv : Output::Text;

    // Its rows and matrices are made once for all files.
    const auto peaks = std::make_unique<PeakAnalysis>();
    int status = kOk;
    // One CSV header serves all files, because their rows share one table.
    if (options.Format == Output::Csv) WriteCsvHeader(out);
    bool first = true;
    for (const std::string& file : options.Files) {
        AnalyzedFile result;
        std::string message;
        // A failed file sets status 1 and the loop moves on to the next.
        if (!Analyze(options, file, *peaks, result, message)) {
            err << "ztmca-analyze: " << file << ": " << message << '\n';
            status = kFileFailed;
            continue;
        }
        // A note is printed, and the file's result is still written.
        if (!message.empty()) err << "ztmca-analyze: " << file << ": " << message << '\n';
        switch (options.Format) {
            case Output::Json: WriteJsonLine(result, out); break;
            case Output::Csv: WriteCsvRows(result, out); break;
            case Output::Text:
                // A blank line separates text blocks; first turns false only after a written file,
                // so output never starts with a blank line.
                if (!first) out << '\n';
                WriteText(result, out);
                break;
        }
        first = false;
    }
    return status;
}

}  // namespace ztmca
