#include "peaks/peak_model.h"

#include <cmath>
#include <numbers>

namespace ztmca {

double UpperTail(double z) { return 0.5 * std::erfc(z * std::numbers::sqrt2 / 2.0); }

double NormalDensity(double z) { return std::exp(-0.5 * z * z) * (std::numbers::inv_sqrtpi / std::numbers::sqrt2); }

double BackgroundCounts(const PeakModel& model, std::int32_t channel) {
    double value = model.Offset + model.Slope * (channel - model.Origin);
    if (model.Shape == BackgroundShape::Step) {
        for (int k = 0; k < model.PeakCount; ++k) {
            const GaussianTerm& g = model.Peaks[k];
            value += model.StepRatio * g.Area * UpperTail((channel - g.Centroid) / g.Sigma);
        }
    }
    return value;
}

double ModelCounts(const PeakModel& model, std::int32_t channel) {
    double value = BackgroundCounts(model, channel);
    for (int k = 0; k < model.PeakCount; ++k) {
        const GaussianTerm& g = model.Peaks[k];
        value += g.Area * (UpperTail((channel - 0.5 - g.Centroid) / g.Sigma) - UpperTail((channel + 0.5 - g.Centroid) / g.Sigma));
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
