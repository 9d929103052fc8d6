#pragma once
// The fitted model: up to eight Gaussians over one linear background, optionally with a step
// under each peak. Channel c holds the counts between c - 0.5 and c + 0.5, so each Gaussian is
// integrated over the channel, not sampled at its centre: the width comes out unbiased even
// for peaks only a few channels wide.
#include <array>
#include <cstdint>
#include <span>

namespace ztmca {

constexpr int kMaxFitPeaks = 8;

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

// Expected counts of the whole model in one channel.
double ModelCounts(const PeakModel& model, std::int32_t channel);
// Expected counts of the background alone (line and steps) in one channel.
double BackgroundCounts(const PeakModel& model, std::int32_t channel);

// Writes ModelCounts (or BackgroundCounts) for channels first, first + 1, ... into out, one value
// per element: the curve the window draws over the trace.
void SampleModel(const PeakModel& model, std::int32_t first, std::span<double> out);
void SampleBackground(const PeakModel& model, std::int32_t first, std::span<double> out);

}  // namespace ztmca
