#pragma once
// Least-squares energy calibration through any number of (channel, energy) points.
#include <array>
#include <cstdint>
#include <span>

#include "app/energy_calibration.h"

namespace ztmca {

constexpr int kMaxCalibrationPoints = 64;

enum class CalibrationModel { Linear, Quadratic };

struct CalibrationPoint {
    double Channel = 0.0;
    double Energy = 0.0;
    // Standard uncertainty of the energy (a fitted peak's centroid uncertainty times the local
    // slope); 0 for a point typed or taken at the cursor, which gets weight 1.
    double Sigma = 0.0;
};

enum class FitOutcome {
    Done,
    TooFewPoints,   // two for a line, three for a quadratic
    TooManyPoints,  // more than kMaxCalibrationPoints
    SameChannel,    // two points on one channel
    NotIncreasing,  // energy would fall somewhere over the memory in use
    OutOfRange,     // a coefficient, or an energy of the memory, would not be finite
};

struct CalibrationFit {
    Coefficients Model;
    int Points = 0;
    // Per point, in the order given: energy minus the model's energy, in the energy unit and in
    // channels (divided by the local slope).
    std::array<double, kMaxCalibrationPoints> Residual{};
    std::array<double, kMaxCalibrationPoints> ResidualChannels{};
    double RmsResidual = 0.0;      // root mean square of the energy residuals
    double LargestResidual = 0.0;  // the energy residual of largest magnitude, with its sign
};

// Weighted least squares (weight 1/Sigma, as polyfit's w). Two points on a line give exactly the
// float32 line of "Exec Calib" with the higher channel as its high point. fit is written only when
// the outcome is Done. Allocates nothing.
FitOutcome FitCalibration(std::span<const CalibrationPoint> points, CalibrationModel model, std::int32_t channels,
                          CalibrationFit& fit);

// The operator's message for a refused fit.
const char* FitOutcomeText(FitOutcome outcome);

}  // namespace ztmca
