#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include <Eigen/Dense>

#include "peaks/peak_model.h"
#include "peaks/small_cholesky.h"

namespace ztmca {
namespace {

// The Gaussian integrated over channel c (from c - 0.5 to c + 0.5): what the model stands for.
double ExactShare(double centroid, double sigma, std::int32_t c) {
    return UpperTail((c - 0.5 - centroid) / sigma) - UpperTail((c + 0.5 - centroid) / sigma);
}

struct ShareCase {
    double Centroid;
    double Sigma;
    std::int32_t First;  // where the walk starts: far out in the tail for some
};

class ChannelSharesTest : public ::testing::TestWithParam<ShareCase> {};

TEST_P(ChannelSharesTest, FollowTheChannelIntegralAndItsDerivatives) {
    const ShareCase k = GetParam();
    const std::int32_t last = static_cast<std::int32_t>(k.Centroid + 12.0 * k.Sigma) + 40;
    const double peakShare = ExactShare(k.Centroid, k.Sigma, static_cast<std::int32_t>(std::lround(k.Centroid)));
    ChannelShares walk(k.Centroid, k.Sigma, k.First);
    // Derivatives against central differences of the walk itself: the fit's gradient must be
    // the gradient of the model it evaluates, or its optimum is not the likelihood's.
    const double h = 1e-5 * k.Sigma;
    double total = 0.0;
    for (std::int32_t c = k.First; c <= last; ++c) {
        const ChannelShare s = walk.Next();
        ASSERT_TRUE(std::isfinite(s.Share) && std::isfinite(s.ByCentroid) && std::isfinite(s.BySigma)) << c;
        ASSERT_GE(s.Share, 0.0) << c;
        EXPECT_NEAR(s.Share, ExactShare(k.Centroid, k.Sigma, c), 1e-5 * peakShare) << "channel " << c;
        total += s.Share;
        const auto at = [&](double centroid, double sigma) { return ChannelShares(centroid, sigma, c).Next().Share; };
        const double byCentroid = (at(k.Centroid + h, k.Sigma) - at(k.Centroid - h, k.Sigma)) / (2.0 * h);
        const double bySigma = (at(k.Centroid, k.Sigma + h) - at(k.Centroid, k.Sigma - h)) / (2.0 * h);
        const double scale = peakShare / k.Sigma;
        EXPECT_NEAR(s.ByCentroid, byCentroid, 1e-6 * scale) << "channel " << c;
        EXPECT_NEAR(s.BySigma, bySigma, 1e-6 * scale) << "channel " << c;
    }
    if (k.First < k.Centroid - 12.0 * k.Sigma) {
        EXPECT_NEAR(total, 1.0, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(NarrowAndWide, ChannelSharesTest,
                         ::testing::Values(ShareCase{50.3, 0.6, 30}, ShareCase{50.0, 1.49, 30},
                                           ShareCase{50.5, 1.52, 30}, ShareCase{50.27, 3.4, 0},
                                           ShareCase{400.61, 25.0, 0},
                                           // Starts 60 and 300 standard deviations below the
                                           // centroid: blocks of nothing, then the peak.
                                           ShareCase{200.2, 2.0, 80}, ShareCase{700.4, 2.0, 100}));

TEST(SmallCholesky, SolvesWhatEigenSolvesAndRefusesWhatIsNotPositiveDefinite) {
    // Scales as far apart as a fit's (areas, centroids, background levels).
    Eigen::Matrix<double, 5, 5> r;
    r << 3e3, 1.0, -0.2, 0.01, 0.5,  //
        0.0, 2.0, 0.3, 0.1, 0.0,     //
        0.0, 0.0, 1.5, 0.0, 0.2,     //
        0.0, 0.0, 0.0, 0.08, 1e-3,   //
        0.0, 0.0, 0.0, 0.0, 0.05;
    const Eigen::Matrix<double, 5, 5> m = r.transpose() * r;
    const Eigen::Matrix<double, 5, 1> b(1.0, -2.0, 3.0, 0.5, -0.25);
    SmallCholesky<8> solver;
    ASSERT_TRUE(solver.Factor(m, 5));
    Eigen::Matrix<double, 5, 1> x = b;
    solver.Solve(x.data());
    const Eigen::Matrix<double, 5, 1> expected = m.ldlt().solve(b);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(x[i], expected[i], 1e-9 * std::abs(expected[i])) << i;

    Eigen::Matrix2d singular;
    singular << 1.0, 2.0, 2.0, 4.0;
    EXPECT_FALSE(solver.Factor(singular, 2));
    Eigen::Matrix2d indefinite;
    indefinite << 1.0, 3.0, 3.0, 1.0;
    EXPECT_FALSE(solver.Factor(indefinite, 2));
    EXPECT_FALSE(solver.Factor(m, 9));  // beyond the capacity
}

}  // namespace
}  // namespace ztmca
