/*
 * Fits an energy calibration to a few channel and energy points. FitCalibration first checks the
 * count, finiteness and distinct channels of the points. Exactly two points for a straight line go
 * through ComputeCalibration; otherwise a weighted least-squares fit with column-pivoted QR finds
 * a straight or quadratic model. A model is rejected unless its slope is positive across the
 * memory and its best straight line lies in range; only then are the residuals filled in.
 * FitOutcomeText turns each outcome into the window's error text.
 */
#include "analysis/calibration_fit.h"

#include <algorithm>
#include <cmath>

#include <Eigen/Dense>

namespace ztmca {
namespace {

using DesignMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::ColMajor, kMaxCalibrationPoints, 3>;
using PointVector = Eigen::Matrix<double, Eigen::Dynamic, 1, Eigen::ColMajor, kMaxCalibrationPoints, 1>;

// Rows scaled by 1/sigma are weighted by 1/sigma² in the squared error. A zero sigma, since
// negative ones are rejected earlier, counts as an unweighted point.
double Weight(const CalibrationPoint& p) { return p.Sigma > 0.0 ? 1.0 / p.Sigma : 1.0; }

bool TwoPointLine(std::span<const CalibrationPoint> points, Coefficients& model) {
    // ComputeCalibration takes the low channel first, so the points are ordered by channel.
    const bool firstLow = points[0].Channel < points[1].Channel;
    const CalibrationPoint& low = firstLow ? points[0] : points[1];
    const CalibrationPoint& high = firstLow ? points[1] : points[0];
    float gain = 0.0f, offset = 0.0f;
    if (ComputeCalibration(static_cast<float>(low.Channel), static_cast<float>(high.Channel),
                           static_cast<float>(low.Energy), static_cast<float>(high.Energy), gain,
                           offset) != CalibrationOutcome::Done)
        return false;
    // Stored as offset, then gain, with no square term.
    model = {static_cast<double>(offset), static_cast<double>(gain), 0.0};
    return true;
}

// The channels are scaled to about 1 so that the square column keeps its precision.
bool LeastSquares(std::span<const CalibrationPoint> points, int terms, Coefficients& model) {
    double scale = 1.0;
    // The scale is at least 1, so small channels are never enlarged. With a largest channel of
    // 4000, t stays at most 1 and t² at most 1, instead of 1.6e7.
    for (const CalibrationPoint& p : points) scale = std::max(scale, std::fabs(p.Channel));
    const auto n = static_cast<Eigen::Index>(points.size());
    DesignMatrix a(n, terms);
    PointVector b(n);
    for (Eigen::Index i = 0; i < n; ++i) {
        const CalibrationPoint& p = points[static_cast<std::size_t>(i)];
        const double w = Weight(p);
        const double t = p.Channel / scale;
        a(i, 0) = w;
        a(i, 1) = w * t;
        if (terms == 3) a(i, 2) = w * t * t;
        b(i) = w * p.Energy;
    }
    const Eigen::ColPivHouseholderQR<DesignMatrix> qr(a);
    // Numerically degenerate columns leave the rank below the number of terms, and the fit is
    // refused.
    if (qr.rank() < terms) return false;
    const Eigen::Matrix<double, Eigen::Dynamic, 1, Eigen::ColMajor, 3, 1> c = qr.solve(b);
    model.C0 = c(0);
    // The scaling is undone: E = c0 + c1·t + c2·t² with t = x/scale gives C1 = c1/scale and C2 =
    // c2/scale².
    model.C1 = c(1) / scale;
    model.C2 = terms == 3 ? c(2) / (scale * scale) : 0.0;
    return std::isfinite(model.C0) && std::isfinite(model.C1) && std::isfinite(model.C2);
}

// The derivative of C0 + C1·x + C2·x².
double Slope(const Coefficients& m, double x) { return m.C1 + 2.0 * m.C2 * x; }

}  // namespace

FitOutcome FitCalibration(std::span<const CalibrationPoint> points, CalibrationModel model, std::int32_t channels,
                          CalibrationFit& fit) {
    const int terms = model == CalibrationModel::Quadratic ? 3 : 2;
    // A quadratic needs three points, a straight line two.
    if (points.size() < static_cast<std::size_t>(terms)) return FitOutcome::TooFewPoints;
    if (points.size() > static_cast<std::size_t>(kMaxCalibrationPoints)) return FitOutcome::TooManyPoints;
    for (const CalibrationPoint& p : points)
        if (!std::isfinite(p.Channel) || !std::isfinite(p.Energy) || !std::isfinite(p.Sigma) || p.Sigma < 0.0)
            return FitOutcome::OutOfRange;
    for (std::size_t i = 0; i < points.size(); ++i)
        for (std::size_t j = i + 1; j < points.size(); ++j)
            if (points[i].Channel == points[j].Channel) return FitOutcome::SameChannel;

    Coefficients m;
    const bool solved = terms == 2 && points.size() == 2 ? TwoPointLine(points, m) : LeastSquares(points, terms, m);
    if (!solved) return FitOutcome::OutOfRange;
    // The slope is linear in the channel: positive at both ends means positive everywhere between.
    const double last = static_cast<double>(std::max<std::int32_t>(channels, 1) - 1);
    // Written as !(… > 0) so that a NaN slope is rejected as well.
    if (!(Slope(m, 0.0) > 0.0) || !(Slope(m, last) > 0.0)) return FitOutcome::NotIncreasing;
    float gain = 0.0f, offset = 0.0f;
    // The straight line derived for this channel count has to pass the same range check as a hand
    // calibration.
    BestStraightLine(m, channels, gain, offset);
    if (!CalibrationInRange(gain, offset)) return FitOutcome::OutOfRange;

    fit.Model = m;
    fit.Points = static_cast<int>(points.size());
    double squares = 0.0, largest = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CalibrationPoint& p = points[i];
        // The residual in energy, with the model evaluated in Horner form.
        const double r = p.Energy - (m.C0 + p.Channel * (m.C1 + p.Channel * m.C2));
        fit.Residual[i] = r;
        const double slope = Slope(m, p.Channel);
        // Dividing by the local slope turns the energy residual into channels.
        fit.ResidualChannels[i] = slope != 0.0 ? r / slope : 0.0;
        squares += r * r;
        // Keeps the sign of the residual with the largest magnitude.
        if (std::fabs(r) > std::fabs(largest)) largest = r;
    }
    // The root mean square is taken over all points, without subtracting the number of fitted
    // terms.
    fit.RmsResidual = std::sqrt(squares / static_cast<double>(points.size()));
    fit.LargestResidual = largest;
    return FitOutcome::Done;
}

const char* FitOutcomeText(FitOutcome outcome) {
    switch (outcome) {
        case FitOutcome::Done: return "";
        case FitOutcome::TooFewPoints: return "Error ! Calibration needs more points";
        case FitOutcome::TooManyPoints: return "Error ! Calibration too many points";
        case FitOutcome::SameChannel: return "Error ! Calibration two points on one channel";
        case FitOutcome::NotIncreasing: return "Error ! Calibration energy not increasing";
        case FitOutcome::OutOfRange: return "Error ! Calibration Range";
    }
    // Reached only for a value outside the listed outcomes.
    return "";
}

}  // namespace ztmca
