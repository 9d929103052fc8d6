// ztmca-analyze against quantities computed here from the spectrum's own channels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include <filesystem>
#include <fstream>
#include <random>

#include "analyze/analyze_command.h"
#include "app/energy_calibration.h"
#include "files/spectrum_file.h"

namespace ztmca {
namespace {

// Scratch directory under the system temp path, named with a random number, created on
// construction and removed with all its contents on destruction.
class TempDir {
public:
    TempDir()
        : path_(std::filesystem::temp_directory_path() /
                ("ztmca-analyze-" + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload of remove_all reports failure through ec instead of throwing, so
        // a destructor running during a test failure cannot throw.
        std::filesystem::remove_all(path_, ec);
    }
    // Only joins a name onto the directory path; nothing is created until something writes to it.
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The temporary ofstream truncates any existing file and is destroyed at the end of the statement,
// which flushes and closes it before the caller hands the path to the analyzer.
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

struct Outcome {
    int Status;
    std::string Out, Err;
};

// Runs the command on in-memory streams so that each test can check the exit status, standard
// output and standard error separately.
Outcome Analyze(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = RunAnalyze(args, out, err);
    return {status, out.str(), err.str()};
}

// Every value of "key": in a JSON line, in order.
std::vector<double> Values(const std::string& json, const std::string& key) {
    std::vector<double> values;
    const std::string pattern = "\"" + key + "\":";
    // The pattern holds the closing quote and the colon, so "centroid" never matches
    // "centroid_energy" and "net" never matches "net_rate".
    for (std::size_t at = json.find(pattern); at != std::string::npos; at = json.find(pattern, at + 1)) {
        const char* start = json.c_str() + at + pattern.size();
        // JSON null becomes NaN. Otherwise strtod stops at the first character that is not part of
        // a number, such as ',' or '}'. An array value starts with '[', which parses as 0, so
        // tests read array keys only by how often they occur.
        values.push_back(std::string_view(start, 4) == "null" ? NAN : std::strtod(start, nullptr));
    }
    return values;
}

constexpr int kChannels = 1024;

// Linear background falling from 80 at channel 0 to 28.85 at 1023, plus Gaussian peaks of height
// 900 and sigma 4 at 300.4 and height 400 and sigma 6 at 700, rounded to whole counts. For
// example, channel 300 gives 65 + 900·exp(-0.005) = 960.5, which is stored as 961.
std::vector<std::int32_t> PeaksOnBackground() {
    std::vector<std::int32_t> counts(kChannels);
    for (int ch = 0; ch < kChannels; ++ch) {
        // a and b are each channel's distance from a peak centre in units of that peak's sigma.
        const double a = (ch - 300.4) / 4.0, b = (ch - 700.0) / 6.0;
        counts[static_cast<std::size_t>(ch)] =
            static_cast<std::int32_t>(std::lround(80.0 - 0.05 * ch + 900.0 * std::exp(-0.5 * a * a) + 400.0 * std::exp(-0.5 * b * b)));
    }
    return counts;
}

// The ROI sums written out directly: gross over [low, high), three-channel means beside the ends,
// and the variance of each channel's count times its coefficient squared.
struct Expected {
    double Gross, Net, Uncertainty;
};
Expected Compute(const std::vector<std::int32_t>& n, int low, int high) {
    double gross = 0.0;
    for (int ch = low; ch < high; ++ch) gross += n[static_cast<std::size_t>(ch)];
    // The left mean covers channels low-2 to low and the right mean covers high to high+2, so the
    // caller must give low >= 2 and high + 2 inside the spectrum.
    const double left = (n[low] + n[low - 1] + n[low - 2]) / 3.0, right = (n[high] + n[high + 1] + n[high + 2]) / 3.0;
    // a is each channel's coefficient in the net sum. Channels inside the window get +1. Each of
    // the six end channels gets -(high-low)/6, because the background subtracted is width·(sum of
    // the six)/6. Channel low gets both, so in window 285-316 it ends at 1 - 31/6 ≈ -4.17.
    std::vector<double> a(n.size(), 0.0);
    for (int ch = low; ch < high; ++ch) a[static_cast<std::size_t>(ch)] += 1.0;
    for (const int ch : {low, low - 1, low - 2, high, high + 1, high + 2}) a[static_cast<std::size_t>(ch)] -= (high - low) / 6.0;
    double variance = 0.0;
    // Each count is taken as its own variance, so the net's variance is the sum of coefficient
    // squared times count.
    for (std::size_t ch = 0; ch < n.size(); ++ch) variance += a[ch] * a[ch] * n[ch];
    return {gross, gross - (left + right) * (high - low) / 2.0, std::sqrt(variance)};
}

class AnalyzeTest : public ::testing::Test {
protected:
    void SetUp() override {
        SpectrumHeader h;
        h.MemorySize = kChannels;
        // With "100 s" for 1000, LiveTime counts tenths of a second, which is why the test expects
        // net_rate to be net / 100.
        h.LiveTime = 1000;  // 100 s
        h.RealTime = 1012;
        h.RoiLch[2] = 285;
        h.RoiHch[2] = 316;
        h.RoiLch[5] = 680;
        h.RoiHch[5] = 721;
        EnergyCalibration c;
        // The file gets the quadratic 1.5 + 0.25x + 2e-5x². Its gain and offset fill the plain
        // header fields, and StoreExtendedCalibration adds the full model to the header.
        SetFittedCalibration(c, {1.5, 0.25, 2e-5}, kChannels, "keV");
        h.CalibrationGain = c.Gain;
        h.CalibrationOffset = c.Offset;
        StoreExtendedCalibration(h, c);
        WriteBytes(dir / "peaks.dat", EncodeSpectrumFile(h, counts));
    }
    std::string P(const std::string& name) const { return (dir / name).string(); }
    std::vector<std::int32_t> counts = PeaksOnBackground();
    TempDir dir;
};

TEST_F(AnalyzeTest, JsonRoisOfTheHeaderWithTheFilesQuadraticCalibration) {
    const Outcome o = Analyze({"--json", P("peaks.dat")});
    ASSERT_EQ(o.Status, 0) << o.Err;
    // All the output is a single JSON line.
    ASSERT_EQ(std::count(o.Out.begin(), o.Out.end(), '\n'), 1);
    EXPECT_EQ(Values(o.Out, "coefficients").size(), 1u);
    EXPECT_NE(o.Out.find("\"coefficients\":[1.5,0.25,2e-05]"), std::string::npos) << o.Out;
    EXPECT_NE(o.Out.find("\"source\":\"file\""), std::string::npos);
    // Without --rois, the windows are the header's filled slots, reported by slot number.
    EXPECT_EQ(Values(o.Out, "roi"), (std::vector<double>{2, 5}));
    const std::vector<double> net = Values(o.Out, "net"), sigma = Values(o.Out, "net_uncertainty"),
                              gross = Values(o.Out, "gross"), rate = Values(o.Out, "net_rate"),
                              centroid = Values(o.Out, "centroid"), centroidEnergy = Values(o.Out, "centroid_energy");
    const int windows[2][2] = {{285, 316}, {680, 721}};
    for (int i = 0; i < 2; ++i) {
        const Expected e = Compute(counts, windows[i][0], windows[i][1]);
        // Gross is a sum of integers, so it must match exactly.
        EXPECT_EQ(gross[i], e.Gross);
        EXPECT_NEAR(net[i], e.Net, 1e-5 * e.Gross);  // the plot's single-precision sums
        EXPECT_NEAR(sigma[i], e.Uncertainty, 1e-9 * e.Uncertainty);
        // net_rate is net divided by the 100 s live time.
        EXPECT_NEAR(rate[i], net[i] / 100.0, 1e-12 * e.Gross);
        EXPECT_NEAR(centroidEnergy[i], 1.5 + 0.25 * centroid[i] + 2e-5 * centroid[i] * centroid[i], 1e-9);
    }
    // The falling background pulls the computed centroids only slightly off the Gaussian centres.
    EXPECT_NEAR(centroid[0], 300.4, 0.05);
    EXPECT_NEAR(centroid[1], 700.0, 0.05);
}

TEST_F(AnalyzeTest, CalibrationPointsReplaceTheFilesAndShowTheirResiduals) {
    // Three points on energy = 2 + 0.5 x + 1e-4 x^2, the middle one 0.3 high.
    const Outcome o = Analyze({"--json", "--model", "quadratic", "--calibrate", "100=53", "--calibrate", "500=277.3",
                               "--calibrate", "900=533", "--rois", "680-721", P("peaks.dat")});
    ASSERT_EQ(o.Status, 0) << o.Err;
    const std::vector<double> c = Values(o.Out, "coefficients");
    ASSERT_EQ(c.size(), 1u);
    // Through three points the quadratic is exact: residuals 0, coefficients by Lagrange.
    const auto at = o.Out.find("\"coefficients\":[") + 16;
    double c0 = 0, c1 = 0, c2 = 0;
    ASSERT_EQ(std::sscanf(o.Out.c_str() + at, "%lf,%lf,%lf", &c0, &c1, &c2), 3);
    // Raising the middle point by 0.3 changes the x² coefficient by 0.3/((500-100)(500-900)) =
    // -0.3/160000, giving 1e-4 - 1.875e-6.
    EXPECT_NEAR(c2, 1e-4 - 0.3 / (400.0 * 400.0) * 1.0 * 2.0 / 2.0, 1e-12);
    for (const double r : Values(o.Out, "residual")) EXPECT_NEAR(r, 0.0, 1e-9);
    for (const double x : {100.0, 500.0, 900.0}) {
        const double want = 2 + 0.5 * x + 1e-4 * x * x + (x == 500.0 ? 0.3 : 0.0);
        EXPECT_NEAR(c0 + c1 * x + c2 * x * x, want, 1e-9);
    }
    // --rois replaces the header's windows, and they are numbered from 0.
    EXPECT_EQ(Values(o.Out, "roi"), (std::vector<double>{0}));
    EXPECT_NEAR(Values(o.Out, "low_energy")[0], c0 + c1 * 680 + c2 * 680 * 680, 1e-9);
    EXPECT_NE(o.Out.find("\"source\":\"fit\""), std::string::npos);

    // Two points: the residuals in the text are those of the line.
    const Outcome text = Analyze({"--calibrate", "100=50", "--calibrate", "900=450", P("peaks.dat")});
    ASSERT_EQ(text.Status, 0) << text.Err;
    // Two points without --model give a line: (450-50)/(900-100) = 0.5, and 50 - 0.5·100 = 0.
    EXPECT_NE(text.Out.find("calibration (fit, linear): energy = 0 + 0.5 x + 0 x^2 [keV]"), std::string::npos) << text.Out;
    EXPECT_NE(text.Out.find("\nROI\tName\tLow [ch]"), std::string::npos);
}

TEST_F(AnalyzeTest, CsvHasOneRowPerRoiOfEveryFileAndFailuresGiveStatusOne) {
    SpectrumHeader plain;
    plain.MemorySize = 512;
    WriteBytes(dir / "plain.dat", EncodeSpectrumFile(plain, std::vector<std::int32_t>(512, 7)));
    const Outcome o = Analyze({"--csv", "--rois", "10-20,30-40", P("peaks.dat"), P("missing.dat"), P("plain.dat")});
    // A file that cannot be read makes the status 1, but the readable files are still reported.
    EXPECT_EQ(o.Status, 1);
    EXPECT_NE(o.Err.find("missing.dat"), std::string::npos);
    std::istringstream lines(o.Out);
    std::string line;
    std::vector<std::string> rows;
    while (std::getline(lines, line)) rows.push_back(line);
    // A heading row plus two windows for each of the two readable files; the missing file adds no
    // rows.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_TRUE(rows[0].starts_with("file,roi,name,low,high,low_energy,high_energy,unit,centroid")) << rows[0];
    EXPECT_TRUE(rows[1].starts_with(P("peaks.dat") + ",0,,10,20,")) << rows[1];
    // No calibration: the energy cells stay empty; the flat spectrum nets 0 with sqrt of its variance.
    EXPECT_TRUE(rows[4].starts_with(P("plain.dat") + ",1,,30,40,,,,")) << rows[4];
    // Flat 7s over 30-40: gross 70 and net 0. The variance is 7·(9·1 + (2/3)² + 5·(5/3)²) = 163.3,
    // whose square root is 12.780.
    const Expected flat = Compute(std::vector<std::int32_t>(512, 7), 30, 40);
    // Only the first six characters of to_string are compared, so the row's own number formatting
    // matters only to three decimals.
    EXPECT_NE(rows[4].find(",70,0," + std::to_string(flat.Uncertainty).substr(0, 6)), std::string::npos) << rows[4];
}

TEST_F(AnalyzeTest, PeaksFittedAndNamedInJsonAndText) {
    const Outcome o = Analyze({"--json", "--peaks", "--fit", "--lines", "U-235,Pb", P("peaks.dat")});
    ASSERT_EQ(o.Status, 0) << o.Err;
    // Keys are searched only after "peaks":, so the ROI entries' centroid values are not counted.
    const std::string peaks = o.Out.substr(o.Out.find("\"peaks\":"));
    ASSERT_EQ(Values(peaks, "channel").size(), 2u) << peaks;
    // Gaussians of sigma 4 and 6 sampled at channel centres: 900 and 400 high.
    const struct {
        double Centroid, Fwhm, Area;
    } truth[] = {{300.4, 2.3548 * std::sqrt(16.0 + 1.0 / 12.0), 900.0 * 4.0 * 2.5066283},
                 {700.0, 2.3548 * std::sqrt(36.0 + 1.0 / 12.0), 400.0 * 6.0 * 2.5066283}};
    const auto centroid = Values(peaks, "centroid"), centroidU = Values(peaks, "centroid_uncertainty"),
               fwhm = Values(peaks, "fwhm"), area = Values(peaks, "area"), areaU = Values(peaks, "area_uncertainty"),
               energy = Values(peaks, "energy");
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(centroid[i], truth[i].Centroid, 0.05);
        EXPECT_NEAR(fwhm[i], truth[i].Fwhm, 0.1);
        EXPECT_NEAR(area[i], truth[i].Area, 0.01 * truth[i].Area);
        // Poisson: about the square root of the peak's and the background's counts under it.
        EXPECT_GT(areaU[i], std::sqrt(truth[i].Area));
        EXPECT_LT(areaU[i], 3.0 * std::sqrt(truth[i].Area));
        EXPECT_GT(centroidU[i], 0.0);
        EXPECT_LT(centroidU[i], 0.2);
        EXPECT_NEAR(energy[i], 1.5 + 0.25 * centroid[i] + 2e-5 * centroid[i] * centroid[i], 1e-6);
    }
    // The peak near 78.4 keV gets no line, while the one near 186.3 keV (1.5 + 175 + 9.8) is named
    // U-235.
    EXPECT_NE(peaks.find("\"lines\":[]"), std::string::npos) << peaks;
    EXPECT_NE(peaks.find("\"lines\":[\"U-235 185.72 keV\"]"), std::string::npos) << peaks;

    // Found only: the search's centroid, no uncertainties; the text form's table after the ROIs.
    const Outcome found = Analyze({"--json", "--peaks", "--threshold", "6", P("peaks.dat")});
    ASSERT_EQ(found.Status, 0) << found.Err;
    const std::string foundPeaks = found.Out.substr(found.Out.find("\"peaks\":"));
    // Without --fit the uncertainties are written as null, which Values turns into NaN.
    EXPECT_TRUE(std::isnan(Values(foundPeaks, "area_uncertainty")[0]));
    EXPECT_NE(foundPeaks.find("\"fit\":\"not fitted\""), std::string::npos);
    const Outcome text = Analyze({"--peaks", "--fit", P("peaks.dat")});
    ASSERT_EQ(text.Status, 0) << text.Err;
    EXPECT_NE(text.Out.find("peaks:\nChannel\tEnergy [keV]\tSignificance [sd]\tCentroid [ch]"), std::string::npos)
        << text.Out;
    // Channel 300 maps to 1.5 + 75 + 1.8 = 78.3 keV.
    EXPECT_NE(text.Out.find("\n300\t78."), std::string::npos) << text.Out;
}

TEST_F(AnalyzeTest, WrongUsageGivesStatusTwoAndNothingOnOutput) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--json", "--csv", P("peaks.dat")},
        {"--model", "cubic", P("peaks.dat")},
        {"--calibrate", "100", P("peaks.dat")},
        {"--calibrate", "100=5", P("peaks.dat")},
        {"--model", "quadratic", "--calibrate", "1=1", "--calibrate", "2=2", P("peaks.dat")},
        {"--rois", "20-10", P("peaks.dat")},
        {"--rois", "a-b", P("peaks.dat")},
        {"--unit", "furlong", P("peaks.dat")},
        {"--frobnicate", P("peaks.dat")},
        {"--fit", P("peaks.dat")},
        {"--peaks", "--csv", P("peaks.dat")},
        {"--peaks", "--threshold", "-1", P("peaks.dat")},
        {"--peaks", "--fwhm", "wide", P("peaks.dat")},
        {"--peaks", "--lines", "Cu,Xx-99", P("peaks.dat")},
    };
    for (const auto& args : cases) {
        const Outcome o = Analyze(args);
        // The first argument is printed so that a failing case can be told apart.
        EXPECT_EQ(o.Status, 2) << (args.empty() ? "" : args[0]);
        EXPECT_EQ(o.Out, "");
        EXPECT_NE(o.Err.find("usage:"), std::string::npos);
    }
    // A fit the file's memory cannot take fails that file only.
    const Outcome falling = Analyze({"--calibrate", "100=50", "--calibrate", "900=40", P("peaks.dat")});
    EXPECT_EQ(falling.Status, 1);
    EXPECT_NE(falling.Err.find("not increasing"), std::string::npos);
}

}  // namespace
}  // namespace ztmca
