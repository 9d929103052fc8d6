/*
 * Evaluates the fitted model channel by channel. The ChannelShares constructor sets up either the
 * narrow state (tail and density at the first channel's lower edge) or the wide constants. Next
 * then walks upward one channel per call, and in the wide case calls StartBlock every
 * kBlockChannels channels to restart the exponential recurrence. ModelCounts and BackgroundCounts
 * give one channel's expectation, and SampleModel and SampleBackground fill a span with them.
 */
#include "peaks/peak_model.h"

#include <cmath>
#include <numbers>

namespace ztmca {

double UpperTail(double z) { return 0.5 * std::erfc(z * std::numbers::sqrt2 / 2.0); }

double NormalDensity(double z) { return std::exp(-0.5 * z * z) * (std::numbers::inv_sqrtpi / std::numbers::sqrt2); }

namespace {

constexpr int kBlockChannels = 32;
// A block starting further out than this (exp(-640) = 1e-278) is left at zero: the recurrence
// would otherwise start in or run into subnormal numbers.
constexpr double kNegligibleExponent = 640.0;

}  // namespace

ChannelShares::ChannelShares(double centroid, double sigma, std::int32_t first)
    : centroid_(centroid), sigma_(sigma), channel_(first), wide_(sigma >= kWideSigma) {
    if (wide_) {
        // w = 1 / (sigma^2 + 1/12); for example, sigma 2 gives w = 1 / 4.0833 ≈ 0.245.
        inverseVariance_ = 1.0 / (sigma * sigma + 1.0 / 12.0);
        norm_ = std::sqrt(inverseVariance_) * (std::numbers::inv_sqrtpi / std::numbers::sqrt2);
        ratioStep_ = std::exp(-inverseVariance_);
        edgeworth_ = -inverseVariance_ * inverseVariance_ / 2880.0;
        bySigma_ = 2.0 * sigma * inverseVariance_;
    } else {
        // Standardised lower edge of the first channel; Next reuses each upper edge as the next
        // lower one, so only one tail is computed per channel.
        lowZ_ = (first - 0.5 - centroid) / sigma;
        lowTail_ = UpperTail(lowZ_);
        lowDensity_ = NormalDensity(lowZ_);
    }
}

// Recomputes e exactly from the current channel, so the product recurrence spans at most
// kBlockChannels channels.
void ChannelShares::StartBlock() {
    blockLeft_ = kBlockChannels;
    const double d = channel_ - centroid_;
    const double exponent = 0.5 * d * d * inverseVariance_;
    if (exponent > kNegligibleExponent) {
        e_ = ratio_ = 0.0;
        return;
    }
    e_ = std::exp(-exponent);
    // e(c+1) / e(c) = exp(-(2d + 1) w / 2) = exp(-(d + 0.5) w); successive ratios differ by
    // exp(-w), which is ratioStep_.
    ratio_ = std::exp(-(d + 0.5) * inverseVariance_);
}

double BackgroundCounts(const PeakModel& model, std::int32_t channel) {
    double value = model.Offset + model.Slope * (channel - model.Origin);
    if (model.Shape == BackgroundShape::Step) {
        for (int k = 0; k < model.PeakCount; ++k) {
            const GaussianTerm& g = model.Peaks[k];
            // UpperTail is near 1 below the centroid and near 0 above it, so the step adds
            // StepRatio x area on the low side only.
            value += model.StepRatio * g.Area * UpperTail((channel - g.Centroid) / g.Sigma);
        }
    }
    return value;
}

double ModelCounts(const PeakModel& model, std::int32_t channel) {
    double value = BackgroundCounts(model, channel);
    for (int k = 0; k < model.PeakCount; ++k) {
        const GaussianTerm& g = model.Peaks[k];
        // A fresh walker per channel: Next's first share is this channel's.
        value += g.Area * ChannelShares(g.Centroid, g.Sigma, channel).Next().Share;
    }
    return value;
}

void SampleModel(const PeakModel& model, std::int32_t first, std::span<double> out) {
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = ModelCounts(model, first + static_cast<std::int32_t>(i));
}

void SampleBackground(const PeakModel& model, std::int32_t first, std::span<double> out) {
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = BackgroundCounts(model, first + static_cast<std::int32_t>(i));
}

}  // namespace ztmca
