// Pulse-height models. Peaks are Gaussians integrated over each channel; smooth parts (Compton
// continuum, bremsstrahlung) are evaluated on a coarse grid, smeared by the detector
// resolution where that matters, and interpolated onto the channels.
#include "link/simulated/source_spectrum.h"

#include <algorithm>
#include <array>
#include <memory>
#include <cmath>
#include <numbers>

namespace ztmca {
namespace {

constexpr std::array<std::string_view, 5> kNames{"gamma", "fe", "cu", "zn", "brass"};
constexpr double kElectronRestKeV = 511.0;
constexpr double kGammaFullScaleKeV = 1024.0;
constexpr double kXrayFullScaleKeV = 20.48;

struct Line {
    double EnergyKeV;
    double Weight;
};

double ChannelWidth(double fullScale) { return fullScale / kMaxChannels; }

// Adds weight * Gaussian(centre, sigma) integrated over every channel.
void AddPeak(FineSpectrum& p, double fullScale, double centre, double sigma, double weight) {
    const double width = ChannelWidth(fullScale);
    const double scale = 1.0 / (sigma * std::numbers::sqrt2);
    const int first = std::max(0, static_cast<int>((centre - 6.0 * sigma) / width));
    const int last = std::min(kMaxChannels - 1, static_cast<int>((centre + 6.0 * sigma) / width));
    for (int c = first; c <= last; ++c) {
        const double lo = c * width - centre;
        const double hi = lo + width;
        p[c] += weight * 0.5 * (std::erf(hi * scale) - std::erf(lo * scale));
    }
}

// Adds a smooth density (given on coarse bins over the full range) scaled to total weight.
template <std::size_t Bins>
void AddSmooth(FineSpectrum& p, const std::array<double, Bins>& coarse, double weight) {
    double sum = 0.0;
    for (double v : coarse) sum += v;
    if (sum <= 0.0) return;
    constexpr double finePerBin = static_cast<double>(kMaxChannels) / Bins;
    FineSpectrum fine{};
    double fineSum = 0.0;
    for (int c = 0; c < kMaxChannels; ++c) {
        const double x = (c + 0.5) / finePerBin - 0.5;  // position in bin-centre units
        const int i = static_cast<int>(std::floor(x));
        const double f = x - i;
        const double a = coarse[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(Bins) - 1))];
        const double b = coarse[static_cast<std::size_t>(std::clamp(i + 1, 0, static_cast<int>(Bins) - 1))];
        fine[c] = std::max(0.0, a + (b - a) * f);
        fineSum += fine[c];
    }
    for (int c = 0; c < kMaxChannels; ++c) p[c] += weight * fine[c] / fineSum;
}

// A scintillator: FWHM 7.5 % at 662 keV, growing as the square root of the energy.
double GammaSigma(double energy) { return 0.075 * std::sqrt(662.0 * std::max(energy, 1.0)) / 2.3548; }

// A silicon drift detector: electronic noise and Fano statistics (3.65 eV per pair).
double XraySigma(double energy) {
    return std::sqrt(0.12 * 0.12 + 2.3548 * 2.3548 * 0.115 * 0.00365 * energy) / 2.3548;
}

constexpr std::size_t kGammaBins = 1024;
using GammaBins = std::array<double, kGammaBins>;

// Spreads each bin's energy deposit by the detector resolution at that energy.
GammaBins Smear(const GammaBins& deposit) {
    constexpr double binWidth = kGammaFullScaleKeV / kGammaBins;
    GammaBins smeared{};
    for (std::size_t i = 0; i < kGammaBins; ++i) {
        if (deposit[i] == 0.0) continue;
        const double t = (i + 0.5) * binWidth;
        const double sigma = GammaSigma(t) / binWidth;
        const int reach = static_cast<int>(4.0 * sigma) + 1;
        double norm = 0.0;
        for (int d = -reach; d <= reach; ++d) norm += std::exp(-0.5 * d * d / (sigma * sigma));
        for (int d = -reach; d <= reach; ++d) {
            const int j = static_cast<int>(i) + d;
            if (j < 0 || j >= static_cast<int>(kGammaBins)) continue;
            smeared[static_cast<std::size_t>(j)] += deposit[i] * std::exp(-0.5 * d * d / (sigma * sigma)) / norm;
        }
    }
    return smeared;
}

// Adds deposit (any scale) to d so that it carries the given share of the pulses.
void AddShare(GammaBins& d, const GammaBins& deposit, double share) {
    double sum = 0.0;
    for (double v : deposit) sum += v;
    if (sum <= 0.0) return;
    for (std::size_t i = 0; i < kGammaBins; ++i) d[i] += share * deposit[i] / sum;
}

// Pulses that arrive within the amplifier's resolving time of each other are measured as one
// with the sum of their heights: at 10^4 pulses/s and about 1 us, about 1 % of the pulses. The
// pile-up spectrum is the spectrum convolved with itself; sums beyond the ADC range are lost.
// Returns the pile-up density on the coarse grid, scaled to the share that stays in range.
GammaBins PileUp(const FineSpectrum& p, double fraction) {
    constexpr std::size_t finePerBin = kMaxChannels / kGammaBins;
    GammaBins single{};
    double total = 0.0;
    for (int c = 0; c < kMaxChannels; ++c) {
        single[static_cast<std::size_t>(c) / finePerBin] += p[c];
        total += p[c];
    }
    GammaBins pile{};
    if (total <= 0.0) return pile;
    for (std::size_t k = 0; k < kGammaBins; ++k)
        for (std::size_t i = 0; i <= k; ++i) pile[k] += single[i] * single[k - i] / (total * total);
    for (double& v : pile) v *= fraction;
    return pile;
}

// A 661.7 keV gamma source seen by a scintillator. Besides the single Compton scatter and the
// photopeak, a real spectrum shows (Knoll, Radiation Detection and Measurement, ch. 10):
// - photons that scatter more than once in the crystal and then escape: deposits from the
//   Compton edge up to the full energy, filling the valley before the photopeak;
// - the photopeak's low-energy tail: small-angle scatter in the source capsule and the detector
//   housing, and incomplete light collection;
// - the natural background (Compton continua of K-40 at 1461 keV and of the U and Th chains,
//   cosmic muons), falling smoothly over the whole range and the only thing above the peak at
//   low rates;
// - pile-up sums, up to twice the photopeak energy.
void FillGamma(FineSpectrum& p) {
    constexpr double e = 661.7;
    const double eps = e / kElectronRestKeV;
    const double edge = e * 2.0 * eps / (1.0 + 2.0 * eps);
    const double backscatter = e - edge;
    constexpr double binWidth = kGammaFullScaleKeV / kGammaBins;

    // Klein-Nishina energy transfer to the electron up to the Compton edge.
    GammaBins single{};
    // Multiple scattering: rises from well below the edge towards the full energy.
    GammaBins multiple{};
    // Low-energy tail of the photopeak: exponential, about 20 keV long.
    GammaBins tail{};
    // Natural background: an exponential fall with a flat part from the high-energy continua.
    GammaBins natural{};
    for (std::size_t i = 0; i < kGammaBins; ++i) {
        const double t = (i + 0.5) * binWidth;
        const double s = t / e;
        if (t < edge)
            single[i] = 2.0 + s * s / (eps * eps * (1.0 - s) * (1.0 - s)) + s / (1.0 - s) * (s - 2.0 / eps);
        const double start = 0.5 * edge;
        if (t > start && t < e) multiple[i] = (t - start) / (e - start);
        if (t < e) tail[i] = std::exp((t - e) / 20.0);
        natural[i] = std::exp(-t / 150.0) + 0.08;
    }
    GammaBins deposit{};
    AddShare(deposit, single, 0.55);
    AddShare(deposit, multiple, 0.07);
    AddShare(deposit, tail, 0.03);
    AddSmooth(p, Smear(deposit), 0.65);
    // Background of an unshielded 3" crystal, a few hundred pulses per second against the
    // source's ten thousand.
    AddSmooth(p, natural, 0.02);
    AddPeak(p, kGammaFullScaleKeV, e, GammaSigma(e), 0.22);
    // Backscatter from the surroundings is broader than the detector resolution alone.
    AddPeak(p, kGammaFullScaleKeV, backscatter, 1.6 * GammaSigma(backscatter), 0.08);
    // The daughter's K X-rays.
    AddPeak(p, kGammaFullScaleKeV, 32.2, GammaSigma(32.2), 0.12);

    constexpr double kPileUpFraction = 0.01;
    const GammaBins pile = PileUp(p, kPileUpFraction);
    double kept = 0.0;
    for (double v : pile) kept += v;
    double total = 0.0;
    for (double v : p) total += v;
    for (double& v : p) v *= (1.0 - kPileUpFraction) / total;
    AddSmooth(p, pile, kept);
}

void FillXray(FineSpectrum& p, std::span<const Line> lines) {
    // Tube bremsstrahlung scattered by the sample (Kramers' law at 30 kV), cut off at low
    // energy by absorption in air and the detector window.
    constexpr std::size_t kBins = 1024;
    constexpr double tubeKv = 30.0;
    std::array<double, kBins> background{};
    for (std::size_t i = 0; i < kBins; ++i) {
        const double energy = (i + 0.5) * kXrayFullScaleKeV / kBins;
        const double absorption = std::exp(-std::pow(2.0 / energy, 3.0));
        background[i] = (tubeKv - energy) / energy * absorption;
    }
    AddSmooth(p, background, 0.3);
    for (const Line& line : lines) AddPeak(p, kXrayFullScaleKeV, line.EnergyKeV, XraySigma(line.EnergyKeV), 0.7 * line.Weight);
}

}  // namespace

std::span<const std::string_view> SimulatedSourceNames() { return kNames; }

std::optional<SourceKind> FindSource(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<SourceKind>(i);
    return std::nullopt;
}

double SourceFullScaleKeV(SourceKind kind) {
    return kind == SourceKind::Gamma ? kGammaFullScaleKeV : kXrayFullScaleKeV;
}

namespace {

void ComputeSourceSpectrum(SourceKind kind, FineSpectrum& probability) {
    probability.fill(0.0);
    // K-beta / K-alpha intensity ratios about 0.13 to 0.14 for these elements.
    constexpr Line kIron[] = {{6.40, 0.88}, {7.06, 0.12}};
    constexpr Line kCopper[] = {{8.05, 0.88}, {8.90, 0.12}};
    constexpr Line kZinc[] = {{8.64, 0.88}, {9.57, 0.12}};
    constexpr Line kBrass[] = {{8.05, 0.6 * 0.88}, {8.90, 0.6 * 0.12}, {8.64, 0.4 * 0.88}, {9.57, 0.4 * 0.12}};
    switch (kind) {
        case SourceKind::Gamma: FillGamma(probability); break;
        case SourceKind::Iron: FillXray(probability, kIron); break;
        case SourceKind::Copper: FillXray(probability, kCopper); break;
        case SourceKind::Zinc: FillXray(probability, kZinc); break;
        case SourceKind::Brass: FillXray(probability, kBrass); break;
    }
    double sum = 0.0;
    for (double v : probability) sum += v;
    for (double& v : probability) v /= sum;
}

}  // namespace

const FineSpectrum& SourceSpectrum(SourceKind kind) {
    // The shapes never change, and working one out is costly: each is worked out once.
    constexpr std::size_t kKinds = static_cast<std::size_t>(SourceKind::Brass) + 1;
    static std::array<std::unique_ptr<FineSpectrum>, kKinds> shapes;
    const std::size_t k = std::min(static_cast<std::size_t>(kind), kKinds - 1);
    if (!shapes[k]) {
        shapes[k] = std::make_unique<FineSpectrum>();
        ComputeSourceSpectrum(static_cast<SourceKind>(k), *shapes[k]);
    }
    return *shapes[k];
}

}  // namespace ztmca
