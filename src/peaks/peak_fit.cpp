/*
 * Fits up to kMaxFitPeaks Gaussian peaks on a linear or step background to the counts in a region
 * by lowering the Poisson deviance. Fit checks its inputs, builds start values, then takes
 * Gauss-Newton steps and damps them only after a step has made the fit worse. Evaluate computes
 * the model block by block and sums the deviance, chi-square, gradient and Fisher matrix into
 * trial members; Accept swaps these into the current ones, so SolveStep always works from the last
 * accepted point. The solver's factorisation from the final undamped step yields the covariance.
 * Layout maps each peak's area, centroid and width and the background terms to parameter indices.
 */
#include "peaks/peak_fit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ztmca {
namespace {

// The narrowest sigma, in channels, that Evaluate and the final checks accept.
constexpr double kMinSigma = 0.1;
// Channels expecting less than this weigh in the Fisher matrix as if they expected this much:
// they carry next to no information, and 1 / mu must stay finite where the background is zero.
constexpr double kMinWeighted = 1e-6;
// Converged when the next Gauss-Newton step would move the parameters by less than 1e-3 of
// their standard uncertainties (its squared length in the covariance's metric).
constexpr double kConvergedStep = 1e-6;
// Once the damping passes this value, the fit stops as not converged.
constexpr double kMaxDamping = 1e12;

// Sums of x y and of w x y with four partial sums: the products are independent, and a
// single sum would wait on each addition.
inline double Dot(const double* x, const double* y, int size) {
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    int i = 0;
    for (; i + 4 <= size; i += 4) {
        s0 += x[i] * y[i];
        s1 += x[i + 1] * y[i + 1];
        s2 += x[i + 2] * y[i + 2];
        s3 += x[i + 3] * y[i + 3];
    }
    for (; i < size; ++i) s0 += x[i] * y[i];
    // The partial sums are added in pairs.
    return (s0 + s1) + (s2 + s3);
}

inline double WeightedDot(const double* w, const double* x, const double* y, int size) {
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    int i = 0;
    for (; i + 4 <= size; i += 4) {
        s0 += w[i] * x[i] * y[i];
        s1 += w[i + 1] * x[i + 1] * y[i + 1];
        s2 += w[i + 2] * x[i + 2] * y[i + 2];
        s3 += w[i + 3] * x[i + 3] * y[i + 3];
    }
    for (; i < size; ++i) s0 += w[i] * x[i] * y[i];
    return (s0 + s1) + (s2 + s3);
}

}  // namespace

std::string_view FitStatusText(FitStatus status) {
    switch (status) {
        case FitStatus::Converged: return {};
        case FitStatus::NoPeaks: return "Fit: give 1 to 8 peaks";
        case FitStatus::BadGuess: return "Fit: a peak's starting centroid or width is unusable";
        case FitStatus::BadRegion: return "Fit: the region lies outside the spectrum";
        case FitStatus::RegionTooSmall: return "Fit: the region has too few channels for the peaks";
        case FitStatus::NegativeCounts: return "Fit: the region holds negative counts";
        case FitStatus::NoCounts: return "Fit: the region holds no counts";
        case FitStatus::NotConverged: return "Fit did not converge";
        case FitStatus::Singular: return "Fit did not converge: the peaks cannot be told apart";
        case FitStatus::NoPeak: return "Fit did not converge: no peak above the background";
        case FitStatus::WidthOutOfRange: return "Fit did not converge: a peak's width left the possible range";
        case FitStatus::CentroidOutside: return "Fit did not converge: a peak's centroid left the region";
    }
    // Reached only by a value the switch does not list, which gets no text.
    return {};
}

FitRegion FitRegionFor(std::span<const PeakGuess> peaks, std::int32_t channels) {
    // No peaks or no channels give a default region.
    if (peaks.empty() || channels <= 0) return {};
    // The region covers every guess's centroid ± kFitRegionFwhms FWHM: centroid 100 with FWHM 4
    // gives 88..112 when the factor is 3.
    double low = peaks[0].Centroid - kFitRegionFwhms * peaks[0].Fwhm, high = peaks[0].Centroid + kFitRegionFwhms * peaks[0].Fwhm;
    for (const PeakGuess& g : peaks) {
        low = std::min(low, g.Centroid - kFitRegionFwhms * g.Fwhm);
        high = std::max(high, g.Centroid + kFitRegionFwhms * g.Fwhm);
    }
    // A non-finite guess gives a default region.
    if (!std::isfinite(low) || !std::isfinite(high)) return {};
    const double last = channels - 1;
    return {static_cast<std::int32_t>(std::clamp(std::floor(low), 0.0, last)),
            static_cast<std::int32_t>(std::clamp(std::ceil(high), 0.0, last))};
}

void PeakFitter::ToModel(const Vector& p, PeakModel& model) const {
    model.PeakCount = layout_.Peaks;
    for (int k = 0; k < layout_.Peaks; ++k) model.Peaks[k] = {p[layout_.Area(k)], p[layout_.Centroid(k)], p[layout_.Sigma(k)]};
    model.Shape = layout_.Step ? BackgroundShape::Step : BackgroundShape::Linear;
    model.Origin = region_.First;
    model.Offset = p[layout_.LeftLevel()];
    // The fit keeps the background as levels at the two ends of the region; the model wants an
    // offset at Origin and a slope per channel, so levels 10 and 20 over a width of 100 give 0.1.
    model.Slope = (p[layout_.RightLevel()] - p[layout_.LeftLevel()]) / width_;
    model.StepRatio = layout_.Step ? p[layout_.StepRatio()] : 0.0;
}

bool PeakFitter::Evaluate(const Vector& p) {
    const Layout& L = layout_;
    // A region of 21 channels allows sigma up to 42.
    const double maxSigma = 2.0 * (region_.Last - region_.First + 1);
    std::array<ChannelShares, kMaxFitPeaks> shares;
    for (int k = 0; k < L.Peaks; ++k) {
        const double s = p[L.Sigma(k)];
        // The negated tests reject NaN along with values out of range.
        if (!(s >= kMinSigma && s <= maxSigma) || !std::isfinite(p[L.Centroid(k)])) return false;
        // Each peak's shares start at the region's first channel and advance by one per Next call,
        // so blocks must be modelled in increasing channel order.
        shares[k] = ChannelShares(p[L.Centroid(k)], s, region_.First);
    }
    trialGradient_.setZero(L.Parameters);
    trialFisher_.setZero(L.Parameters, L.Parameters);
    trialDeviance_ = trialChiSquare_ = 0.0;
    for (std::int32_t first = region_.First; first <= region_.Last; first += kEvaluationBlock) {
        // The last block holds the remaining channels, fewer than kEvaluationBlock when the region
        // is not a multiple of it.
        const int size = std::min(kEvaluationBlock, region_.Last - first + 1);
        ModelBlock(p, shares, first, size);
        if (!SumBlock(first, size)) return false;
    }
    // SumBlock fills only the lower triangle; here it is mirrored above the diagonal.
    trialFisher_.template triangularView<Eigen::StrictlyUpper>() = trialFisher_.transpose();
    return std::isfinite(trialDeviance_);
}

void PeakFitter::ModelBlock(const Vector& p, std::array<ChannelShares, kMaxFitPeaks>& shares, std::int32_t first, int size) {
    const Layout& L = layout_;
    const double stepRatio = L.Step ? p[L.StepRatio()] : 0.0, perChannel = 1.0 / width_;
    for (int i = 0; i < size; ++i) {
        const std::int32_t c = first + i;
        // u runs from 0 at the first channel to 1 at the last, so the background blends the left
        // and right levels.
        const double u = (c - region_.First) * perChannel;
        double mu = p[L.LeftLevel()] * (1.0 - u) + p[L.RightLevel()] * u;
        jacobian_[L.LeftLevel()][i] = 1.0 - u;
        jacobian_[L.RightLevel()][i] = u;
        // Reset for each channel before the peaks add their step terms.
        if (L.Step) jacobian_[L.StepRatio()][i] = 0.0;
        for (int k = 0; k < L.Peaks; ++k) {
            const double area = p[L.Area(k)];
            const ChannelShare share = shares[k].Next();
            mu += area * share.Share;
            jacobian_[L.Area(k)][i] = share.Share;
            jacobian_[L.Centroid(k)][i] = area * share.ByCentroid;
            // A shared width gathers every peak's derivative.
            if (k == 0 || !L.SharedWidth) jacobian_[L.Sigma(k)][i] = area * share.BySigma;
            else jacobian_[L.Sigma(k)][i] += area * share.BySigma;
            if (L.Step) {
                const double centroid = p[L.Centroid(k)], s = p[L.Sigma(k)];
                // The step adds stepRatio·area·UpperTail(z); its derivative carries
                // NormalDensity(z)/s for the centroid and that times z for the width.
                const double z = (c - centroid) / s;
                const double tail = UpperTail(z), density = NormalDensity(z);
                mu += stepRatio * area * tail;
                jacobian_[L.Area(k)][i] += stepRatio * tail;
                jacobian_[L.Centroid(k)][i] += stepRatio * area * density / s;
                jacobian_[L.Sigma(k)][i] += stepRatio * area * density * z / s;
                jacobian_[L.StepRatio()][i] += area * tail;
            }
        }
        expected_[i] = mu;
    }
}

bool PeakFitter::SumBlock(std::int32_t first, int size) {
    const Layout& L = layout_;
    const std::int32_t* n = counts_.data() + first;
    // Counts need an expectation above zero; an empty channel may have none at all.
    for (int i = 0; i < size; ++i) {
        const double mu = expected_[i];
        // The negated tests also fail on NaN: a channel with counts needs mu > 0, an empty one mu
        // ≥ 0.
        if (n[i] > 0 ? !(mu > 0.0) : !(mu >= 0.0)) return false;
    }
    // The deviance less its part that does not depend on the model (n - n log n per channel):
    // only differences between points are compared.
    double deviance = 0.0, chiSquare = 0.0;
    for (int i = 0; i < size; ++i) {
        const double mu = expected_[i];
        // A channel with no counts adds only 2·mu.
        if (n[i] > 0) deviance -= 2.0 * n[i] * std::log(mu);
        deviance += 2.0 * mu;
    }
    for (int i = 0; i < size; ++i) {
        const double mu = expected_[i], inverse = mu > 0.0 ? 1.0 / mu : 0.0;
        chiSquare += (n[i] - mu) * (n[i] - mu) * inverse;
        // 1 − n/mu is half the deviance's derivative by mu, so the gradient is half the deviance's
        // gradient, matching the Fisher matrix J^T W J.
        residual_[i] = 1.0 - n[i] * inverse;
        // Channels expecting less than 1e-6 get a weight of 1e6 instead of 1/mu.
        weight_[i] = mu >= kMinWeighted ? inverse : 1.0 / kMinWeighted;
    }
    trialDeviance_ += deviance;
    trialChiSquare_ += chiSquare;
    for (int a = 0; a < L.Parameters; ++a) {
        const double* row = jacobian_[a].data();
        trialGradient_[a] += Dot(residual_.data(), row, size);
        // Only b ≤ a is summed; Evaluate mirrors the rest.
        for (int b = 0; b <= a; ++b) trialFisher_(a, b) += WeightedDot(weight_.data(), row, jacobian_[b].data(), size);
    }
    return true;
}

void PeakFitter::Accept() {
    // Swapping avoids copying the matrices; the old values left in the trial members are
    // overwritten by the next Evaluate.
    params_ = trial_;
    gradient_.swap(trialGradient_);
    fisher_.swap(trialFisher_);
    deviance_ = trialDeviance_;
    chiSquare_ = trialChiSquare_;
}

bool PeakFitter::SolveStep(double damping) {
    damped_ = fisher_;
    // Damping 0 leaves the plain Gauss-Newton system; 1e-3 raises each diagonal entry by 0.1 %.
    damped_.diagonal() *= 1.0 + damping;
    step_ = -gradient_;
    for (int j : {layout_.LeftLevel(), layout_.RightLevel()}) {
        // A level already at zero whose step would push it lower, because its gradient is
        // positive, is held: its row and column become the identity and its step is zero.
        if (params_[j] > 0.0 || gradient_[j] <= 0.0) continue;
        damped_.row(j).setZero();
        damped_.col(j).setZero();
        damped_(j, j) = 1.0;
        step_[j] = 0.0;
    }
    // A failed factorisation leaves the step unusable; the caller reports Singular.
    if (!solver_.Factor(damped_, layout_.Parameters)) return false;
    solver_.Solve(step_.data());
    return true;
}

template <class Line>
void PeakFitter::RefineSingleStart(const PeakGuess& guess, const Line& line) {
    const double reach = kStartMomentFwhms * guess.Fwhm;
    // The moment window is the guess ± kStartMomentFwhms FWHM, cut to the region.
    const auto from = static_cast<std::int32_t>(std::max<double>(region_.First, std::ceil(guess.Centroid - reach)));
    const auto to = static_cast<std::int32_t>(std::min<double>(region_.Last, std::floor(guess.Centroid + reach)));
    double s0 = 0.0, s1 = 0.0, s2 = 0.0;
    for (std::int32_t c = from; c <= to; ++c) {
        const double y = counts_[c] - line(c), d = c - guess.Centroid;
        s0 += y;
        s1 += y * d;
        s2 += y * d * d;
    }
    // With no counts above the line (or NaN) the start values stay.
    if (!(s0 > 0.0)) return;
    // The 1/12 removes the variance that channel binning adds to a continuous width.
    const double shift = s1 / s0, variance = s2 / s0 - shift * shift - 1.0 / 12.0;
    const double sigma = params_[layout_.Sigma(0)];
    // The moments are taken only when the shift is under half a FWHM and the width lies within a
    // factor of 2 of the start sigma.
    if (!(std::abs(shift) < 0.5 * guess.Fwhm && variance > 0.25 * sigma * sigma && variance < 4.0 * sigma * sigma)) return;
    params_[layout_.Centroid(0)] = guess.Centroid + shift;
    params_[layout_.Sigma(0)] = std::sqrt(variance);
}

bool PeakFitter::TryStep() {
    trial_ = params_ + step_;
    // Levels are clipped at zero so the expectation cannot go negative in a trial.
    trial_[layout_.LeftLevel()] = std::max(trial_[layout_.LeftLevel()], 0.0);
    trial_[layout_.RightLevel()] = std::max(trial_[layout_.RightLevel()], 0.0);
    // A failed evaluation or a higher deviance rejects the step; an equal deviance is accepted.
    if (!Evaluate(trial_) || trialDeviance_ > deviance_) return false;
    Accept();
    return true;
}

void PeakFitter::Fit(std::span<const std::int32_t> counts, FitRegion region, std::span<const PeakGuess> guesses,
                     const FitSettings& settings, PeakFitResult& result) {
    result = PeakFitResult{};
    result.Region = region;
    const auto fail = [&](FitStatus status) { result.Status = status; };
    // One to kMaxFitPeaks guesses are accepted.
    if (guesses.empty() || guesses.size() > static_cast<std::size_t>(kMaxFitPeaks)) return fail(FitStatus::NoPeaks);
    if (region.First < 0 || region.Last < region.First || static_cast<std::size_t>(region.Last) >= counts.size())
        return fail(FitStatus::BadRegion);
    for (const PeakGuess& g : guesses) {
        if (!(g.Centroid >= region.First && g.Centroid <= region.Last) || !(g.Fwhm > 0.0 && std::isfinite(g.Fwhm)))
            return fail(FitStatus::BadGuess);
    }
    counts_ = counts;
    region_ = region;
    layout_.Peaks = static_cast<int>(guesses.size());
    layout_.SharedWidth = settings.ShareWidth;
    layout_.Step = settings.Background == BackgroundShape::Step;
    // The peak parameters take the indices below LeftLevel; above them come the two levels and,
    // for a step, the step ratio.
    layout_.Parameters = layout_.LeftLevel() + (layout_.Step ? 3 : 2);
    const std::int32_t channels = region.Last - region.First + 1;
    // More channels than parameters keeps the degrees of freedom positive, so the final division
    // by them is defined.
    if (channels <= layout_.Parameters) return fail(FitStatus::RegionTooSmall);
    width_ = channels - 1;
    double total = 0.0;
    for (std::int32_t c = region.First; c <= region.Last; ++c) {
        if (counts[c] < 0) return fail(FitStatus::NegativeCounts);
        total += counts[c];
    }
    if (total <= 0.0) return fail(FitStatus::NoCounts);

    // Start: a line from the mean of the first three channels at the first channel to the mean
    // of the last three at the last, kept above zero so the likelihood exists everywhere, and
    // areas from the heights at the guessed centroids, scaled so that together they hold the
    // counts above that line.
    const std::int32_t ends = std::min<std::int32_t>(3, channels / 2);
    double left = 0.0, right = 0.0;
    for (std::int32_t i = 0; i < ends; ++i) {
        left += counts[region.First + i];
        right += counts[region.Last - i];
    }
    // A floor of 0.1 keeps the start line above zero even over empty end channels.
    left = std::max(left / ends, 0.1);
    right = std::max(right / ends, 0.1);
    params_.setZero(layout_.Parameters);
    params_[layout_.LeftLevel()] = left;
    params_[layout_.RightLevel()] = right;
    const auto line = [&](double c) { return left + (right - left) * (c - region.First) / width_; };
    double net = 0.0;
    for (std::int32_t c = region.First; c <= region.Last; ++c) net += counts[c] - line(c);
    double guessed = 0.0;
    for (int k = 0; k < layout_.Peaks; ++k) {
        const double sigma = guesses[k].Fwhm / kFwhmPerSigma;
        const auto at = static_cast<std::int32_t>(std::lround(guesses[k].Centroid));
        // The height is at least 1, and height·σ·√(2π) is the area of a Gaussian of that height:
        // height 100 with σ 2 gives about 501.
        const double height = std::max(counts[at] - line(at), 1.0);
        params_[layout_.Area(k)] = height * sigma * std::sqrt(2.0 * std::numbers::pi);
        params_[layout_.Centroid(k)] = guesses[k].Centroid;
        params_[layout_.Sigma(k)] = sigma;
        guessed += params_[layout_.Area(k)];
    }
    if (settings.ShareWidth) {
        double sum = 0.0;
        for (const PeakGuess& g : guesses) sum += g.Fwhm;
        // The shared width starts from the mean guessed FWHM: FWHMs 4 and 6 give 5/kFwhmPerSigma.
        params_[layout_.Sigma(0)] = sum / layout_.Peaks / kFwhmPerSigma;
    }
    if (net > 0.0) {
        // The areas are scaled so that together they equal the net counts; a net of zero or less
        // keeps the height-based areas.
        for (int k = 0; k < layout_.Peaks; ++k) params_[layout_.Area(k)] *= net / guessed;
    }
    // Only a single peak's start is refined by moments.
    if (layout_.Peaks == 1) RefineSingleStart(guesses[0], line);

    trial_ = params_;
    // Start values that cannot be evaluated end the fit at once.
    if (!Evaluate(trial_)) return fail(FitStatus::NotConverged);
    Accept();
    double damping = 1e-3;
    bool converged = false;
    int iteration = 0;
    for (; iteration < settings.MaxIterations && !converged; ++iteration) {
        if (!SolveStep(0.0)) return fail(FitStatus::Singular);
        // −g·step equals g·F⁻¹·g, the step's squared length in the Fisher metric.
        if (-gradient_.dot(step_) < kConvergedStep) {
            converged = true;
            break;
        }
        // The Gauss-Newton step is tried first, with the factorisation just made; damping comes
        // in only after a step that made the fit worse. Each trial is evaluated with its
        // derivatives: most are accepted, and then they are the next step's.
        if (TryStep()) continue;
        for (;;) {
            if (!SolveStep(damping)) return fail(FitStatus::Singular);
            if (TryStep()) {
                // Success lowers the damping tenfold, not below 1e-9, and the next damped try
                // starts from that value.
                damping = std::max(damping / 10.0, 1e-9);
                break;
            }
            // From 1e-3, the sixteenth tenfold rise in a row passes 1e12.
            if ((damping *= 10.0) > kMaxDamping) {
                ToModel(params_, result.Model);
                return fail(FitStatus::NotConverged);
            }
        }
    }
    // A converged loop breaks before incrementing, so the count is the number of steps accepted.
    result.Iterations = iteration;
    if (!converged) {
        ToModel(params_, result.Model);
        return fail(FitStatus::NotConverged);
    }

    // The covariance is the inverse of the Fisher matrix at the optimum, still factorised from
    // the last step (a background level held at zero is no free parameter there).
    covariance_.setIdentity(layout_.Parameters, layout_.Parameters);
    // Each column of the identity is solved in place, which gives the inverse column by column.
    for (int j = 0; j < layout_.Parameters; ++j) solver_.Solve(covariance_.col(j).data());
    ToModel(params_, result.Model);
    result.PeakCount = layout_.Peaks;
    for (int k = 0; k < layout_.Peaks; ++k) {
        const double area = params_[layout_.Area(k)], centroid = params_[layout_.Centroid(k)], sigma = params_[layout_.Sigma(k)];
        const double va = covariance_(layout_.Area(k), layout_.Area(k)), vc = covariance_(layout_.Centroid(k), layout_.Centroid(k));
        const double vs = covariance_(layout_.Sigma(k), layout_.Sigma(k));
        if (!(va > 0.0 && vc > 0.0 && vs > 0.0)) return fail(FitStatus::Singular);
        // A peak that cannot be placed within its own width is no peak, whatever its area.
        if (!(area > 0.0) || std::sqrt(vc) > kFwhmPerSigma * sigma) return fail(FitStatus::NoPeak);
        // The width must lie between kMinSigma and the number of channels in the region.
        if (sigma < kMinSigma || sigma > channels) return fail(FitStatus::WidthOutOfRange);
        if (centroid < region.First || centroid > region.Last) return fail(FitStatus::CentroidOutside);
        // The FWHM and its uncertainty are sigma and its uncertainty times kFwhmPerSigma.
        result.Peaks[k] = {centroid, std::sqrt(vc), kFwhmPerSigma * sigma, kFwhmPerSigma * std::sqrt(vs), area, std::sqrt(va)};
    }
    result.DegreesOfFreedom = channels - layout_.Parameters;
    // Chi-square at the accepted parameters, divided by the channels left after the parameters.
    result.ChiSquarePerDof = chiSquare_ / result.DegreesOfFreedom;
    result.Status = FitStatus::Converged;
}

}  // namespace ztmca
