#pragma once
// Maximum Poisson likelihood fit of one Gaussian, or of up to eight overlapping Gaussians, over a
// shared linear (or step) background. The likelihood, not Neyman's chi-square: weighting each
// channel by its own counts biases low-count areas downward.
//
// The minimiser is a small Levenberg-Marquardt of our own on the Poisson deviance, with the
// Fisher information (sum of J J^T / mu) as its curvature matrix. Eigen's LevenbergMarquardt
// module minimises a sum of squares: a Poisson likelihood fits it only through signed square
// roots of the deviance terms, whose Jacobian breaks down at empty channels; it knows no
// bounds, and a background on an empty stretch (X-ray lines) has its optimum at zero; and its
// Jacobian and work vectors are dynamic, sized per region, so regions of new sizes allocate.
// Here the gradient and the Fisher matrix are summed channel by channel into fixed-capacity
// Eigen matrices, and the inverse of that same matrix at the optimum is the covariance the
// uncertainties come from. A background level that reaches zero is held there (an active
// bound) while the other parameters move.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include <Eigen/Dense>

#include "peaks/peak_model.h"
#include "peaks/small_cholesky.h"

namespace ztmca {

struct FitRegion {
    std::int32_t First = 0;
    std::int32_t Last = -1;
};

struct PeakGuess {
    double Centroid = 0.0;  // channel
    double Fwhm = 0.0;      // channels: a found peak's Fwhm, or ExpectedFwhm
};

// From 3 FWHM below the lowest peak to 3 FWHM above the highest (7 standard deviations: the
// peaks' tails and enough background on both sides), clamped to channels 0 .. channels - 1.
constexpr double kFitRegionFwhms = 3.0;
FitRegion FitRegionFor(std::span<const PeakGuess> peaks, std::int32_t channels);

struct FitSettings {
    BackgroundShape Background = BackgroundShape::Linear;
    // The peaks of a multiplet share one width: neighbours differ in resolution by far less than
    // the width a close doublet can tell apart. false fits a width per peak.
    bool ShareWidth = true;
    int MaxIterations = 200;
};

enum class FitStatus {
    Converged,
    NoPeaks,         // no guess, or more than kMaxFitPeaks
    BadGuess,        // a centroid outside the region or a width that is not a positive number
    BadRegion,       // the region leaves the spectrum or is empty
    RegionTooSmall,  // no more channels than free parameters
    NegativeCounts,  // a channel of the region holds a negative count
    NoCounts,        // the region holds no counts at all
    NotConverged,    // the likelihood did not settle within the iterations allowed
    Singular,        // the parameters cannot be told apart (the covariance does not exist)
    NoPeak,          // a peak's area came out zero or negative, or its centroid is uncertain
                     // by more than its FWHM
    WidthOutOfRange, // a peak's width collapsed below a tenth of a channel or outgrew the region
    CentroidOutside, // a peak's centroid left the region
};

// The reason shown to the operator; empty for Converged.
std::string_view FitStatusText(FitStatus status);

struct FittedPeak {
    double Centroid = 0.0;
    double CentroidUncertainty = 0.0;  // standard uncertainties, from the covariance
    double Fwhm = 0.0;
    double FwhmUncertainty = 0.0;
    double Area = 0.0;  // counts above the background
    double AreaUncertainty = 0.0;
};

struct PeakFitResult {
    FitStatus Status = FitStatus::NotConverged;
    bool Converged() const { return Status == FitStatus::Converged; }
    std::string_view Reason() const { return FitStatusText(Status); }

    FitRegion Region;
    int PeakCount = 0;
    std::array<FittedPeak, kMaxFitPeaks> Peaks{};
    // For SampleModel / SampleBackground when converged. A fit that did not settle leaves the
    // best point it reached here (a model missing a peak often settles slowly: what it leaves
    // over shows the missing peak); PeakCount 0 when the start could not be evaluated.
    PeakModel Model;
    double ChiSquarePerDof = 0.0;  // Pearson's, sum (n - mu)^2 / mu over the degrees of freedom
    int DegreesOfFreedom = 0;
    int Iterations = 0;
};

// A converged fit's model over its region: the curve drawn over the trace.
struct FittedCurve {
    FitRegion Region;
    PeakModel Model;
};

constexpr int kMaxFitParameters = 3 * kMaxFitPeaks + 3;

// Holds every matrix and vector of a fit at its largest size from construction: a fit allocates
// nothing. One fitter serves one thread.
class PeakFitter {
public:
    // Fits counts[region.First .. region.Last] starting from the guesses (in any order; the
    // result's peaks are in the guesses' order).
    void Fit(std::span<const std::int32_t> counts, FitRegion region, std::span<const PeakGuess> guesses,
             const FitSettings& settings, PeakFitResult& result);

private:
    using Vector = Eigen::Matrix<double, Eigen::Dynamic, 1, 0, kMaxFitParameters, 1>;
    using Matrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, 0, kMaxFitParameters, kMaxFitParameters>;

    struct Layout {
        int Peaks = 0;
        bool SharedWidth = true;
        bool Step = false;
        int Parameters = 0;
        int Area(int k) const { return (SharedWidth ? 2 : 3) * k; }
        int Centroid(int k) const { return Area(k) + 1; }
        int Sigma(int k) const { return SharedWidth ? 2 * Peaks : Area(k) + 2; }
        // The background line by its levels at the region's first and last channel: both are
        // kept at or above zero, so the line never goes negative.
        int LeftLevel() const { return SharedWidth ? 2 * Peaks + 1 : 3 * Peaks; }
        int RightLevel() const { return LeftLevel() + 1; }
        int StepRatio() const { return LeftLevel() + 2; }
    };

    void ToModel(const Vector& p, PeakModel& model) const;
    // A single peak starts from the moments of the counts above the starting line within
    // kStartMomentFwhms of the guess, when they are plausible (near the guess, a width within a
    // factor of two): usually close enough to the optimum to save the fit an iteration, while a
    // weak peak's noisy moments are left unused.
    static constexpr double kStartMomentFwhms = 1.5;
    template <class Line>
    void RefineSingleStart(const PeakGuess& guess, const Line& line);
    // The deviance and Pearson's chi-square at p, the gradient of half the deviance and the
    // Fisher matrix, into the trial slots. False when the model is not positive in every channel
    // or a width is out of bounds.
    bool Evaluate(const Vector& p);
    // Evaluate works through the region in blocks of channels, each in tight loops: the model
    // and its derivatives, then the logarithms, then the sums.
    static constexpr int kEvaluationBlock = 64;
    void ModelBlock(const Vector& p, std::array<ChannelShares, kMaxFitPeaks>& shares, std::int32_t first, int size);
    bool SumBlock(std::int32_t first, int size);
    // Makes the trial slots the current point.
    void Accept();
    // Evaluates the current point plus step_ (background levels kept at or above zero) and
    // accepts it when the deviance did not grow.
    bool TryStep();
    // The step for (Fisher + damping x its diagonal) step = -gradient, with a background level
    // that sits at zero and is pushed below it held there. False when the matrix is not
    // positive definite.
    bool SolveStep(double damping);

    std::span<const std::int32_t> counts_;
    FitRegion region_;
    double width_ = 1.0;  // channels from the first to the last of the region
    Layout layout_;
    Vector params_, trial_, gradient_, trialGradient_, step_;
    Matrix fisher_, trialFisher_, damped_, covariance_;
    double deviance_ = 0.0, trialDeviance_ = 0.0, chiSquare_ = 0.0, trialChiSquare_ = 0.0;
    SmallCholesky<kMaxFitParameters> solver_;
    // One block of Evaluate: the derivatives by each parameter, the expectations, and per
    // channel 1 - n / mu (the gradient's factor) and the Fisher matrix's weight.
    std::array<std::array<double, kEvaluationBlock>, kMaxFitParameters> jacobian_{};
    std::array<double, kEvaluationBlock> expected_{}, residual_{}, weight_{};
};

}  // namespace ztmca
