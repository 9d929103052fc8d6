#pragma once
// The fitted model: up to eight Gaussians over one linear background, optionally with a step
// under each peak. Channel c holds the counts between c - 0.5 and c + 0.5, so each Gaussian is
// integrated over the channel, not sampled at its centre: the width comes out unbiased even
// for peaks only a few channels wide.
#include <array>
#include <cmath>
#include <cstdint>
#include <span>

namespace ztmca {

constexpr int kMaxFitPeaks = 8;
constexpr double kFwhmPerSigma = 2.3548200450309493;  // 2 sqrt(2 ln 2)

enum class BackgroundShape {
    Linear,
    Step,  // linear plus, under each peak, a step of StepRatio x area on its low-channel side
};

struct GaussianTerm {
    double Area = 0.0;      // counts
    double Centroid = 0.0;  // channel
    double Sigma = 1.0;     // channels
};

struct PeakModel {
    int PeakCount = 0;
    std::array<GaussianTerm, kMaxFitPeaks> Peaks{};
    BackgroundShape Shape = BackgroundShape::Linear;
    double Origin = 0.0;  // the background line is Offset + Slope x (channel - Origin)
    double Offset = 0.0;
    double Slope = 0.0;
    double StepRatio = 0.0;
};

// The upper tail of the standard normal distribution, 0.5 erfc(z / sqrt 2).
double UpperTail(double z);
// The standard normal density.
double NormalDensity(double z);

// One channel's share of a Gaussian's area, and the share's derivatives by the centroid and by
// sigma.
struct ChannelShare {
    double Share = 0.0;
    double ByCentroid = 0.0;
    double BySigma = 0.0;
};

// Walks a Gaussian term over successive channels from a first one upward: the fit's inner loop.
// Below kWideSigma the share is the difference of the normal tails at the channel's edges.
// From kWideSigma on, the channel integral is the density of variance sigma^2 + 1/12 (the
// channel adds its own variance) times the first Edgeworth term of the channel's flat top
// (fourth cumulant -1/120): within 1e-5 of the channel integral relative to the peak channel,
// with no tail function and, along the channels, no exponential but one per block.
class ChannelShares {
public:
    static constexpr double kWideSigma = 1.5;
    ChannelShares() = default;
    ChannelShares(double centroid, double sigma, std::int32_t first);
    inline ChannelShare Next();

private:
    // Beyond 6 standard deviations the Edgeworth term is left out: it would outgrow the density
    // there (and turn it negative by 12), where both are below 1e-8 of the peak channel.
    static constexpr double kEdgeworthZ2 = 36.0;

    void StartBlock();

    double centroid_ = 0.0, sigma_ = 1.0;
    std::int32_t channel_ = 0;
    bool wide_ = false;
    // Narrow: the tail, density and standardised distance at the lower edge of the channel.
    double lowTail_ = 0.0, lowDensity_ = 0.0, lowZ_ = 0.0;
    // Wide: 1 / variance, the density's factor, and the recurrence of the exponential
    // (e at this channel, e's ratio to the next, the ratio's own ratio), restarted per block so
    // rounding cannot pile up.
    double inverseVariance_ = 1.0, norm_ = 0.0, e_ = 0.0, ratio_ = 0.0, ratioStep_ = 0.0;
    double edgeworth_ = 0.0;  // kappa4 / (24 v^2) = -1 / (2880 v^2)
    double bySigma_ = 0.0;    // 2 sigma / v: d(variance) / d(sigma) over the variance
    int blockLeft_ = 0;
};

inline ChannelShare ChannelShares::Next() {
    ChannelShare out;
    if (!wide_) {
        const double highZ = (channel_ + 0.5 - centroid_) / sigma_;
        const double highTail = UpperTail(highZ), highDensity = NormalDensity(highZ);
        out.Share = lowTail_ - highTail;
        out.ByCentroid = (lowDensity_ - highDensity) / sigma_;
        out.BySigma = (lowDensity_ * lowZ_ - highDensity * highZ) / sigma_;
        lowZ_ = highZ;
        lowTail_ = highTail;
        lowDensity_ = highDensity;
        ++channel_;
        return out;
    }
    if (blockLeft_ == 0) StartBlock();
    const double w = inverseVariance_, d = channel_ - centroid_;
    const double g = norm_ * e_;
    const double t = d * d * w;
    // share = g C with C = 1 + a He4(z), a = kappa4 / (24 v^2), z^2 = t; derivatives by the
    // centroid and the variance v = sigma^2 + 1/12 (dv / dsigma = 2 sigma).
    double c = 1.0, centroidTerm = 1.0, varianceTerm = 0.5 * (t - 1.0);
    if (t < kEdgeworthZ2) {
        const double a = edgeworth_, he4 = t * t - 6.0 * t + 3.0, dHe4 = 2.0 * t - 6.0;
        c += a * he4;
        centroidTerm = c - 2.0 * a * dHe4;
        varianceTerm = 0.5 * (t - 1.0) * c - a * (2.0 * he4 + dHe4 * t);
    }
    out.Share = g * c;
    out.ByCentroid = g * d * w * centroidTerm;
    out.BySigma = g * bySigma_ * varianceTerm;
    e_ *= ratio_;
    ratio_ *= ratioStep_;
    --blockLeft_;
    ++channel_;
    return out;
}

// Expected counts of the whole model in one channel.
double ModelCounts(const PeakModel& model, std::int32_t channel);
// Expected counts of the background alone (line and steps) in one channel.
double BackgroundCounts(const PeakModel& model, std::int32_t channel);

// Writes ModelCounts (or BackgroundCounts) for channels first, first + 1, ... into out, one value
// per element: the curve the window draws over the trace.
void SampleModel(const PeakModel& model, std::int32_t first, std::span<double> out);
void SampleBackground(const PeakModel& model, std::int32_t first, std::span<double> out);

}  // namespace ztmca
