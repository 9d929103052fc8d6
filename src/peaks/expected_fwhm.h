#pragma once
// The peak width the search and the fit expect at a channel when nothing better is known.
namespace ztmca {

// A width measured at one channel: from the calibration's points or a snapped peak. Fwhm <= 0
// (or any value that is not finite and positive) means none is known.
struct FwhmHint {
    double Channel = 0.0;
    double Fwhm = 0.0;
};

// The narrowest width ever assumed: a peak narrower than two channels is not sampled well enough
// to tell from a noise spike.
constexpr double kMinExpectedFwhm = 2.0;

// Without a hint: the larger of 3 channels and 2.5 % of the channel number.
double DefaultFwhm(double channel);

// With a hint: its width scaled by the square root of the channel ratio (the statistics of the
// charge carriers or photons set the resolution), never below kMinExpectedFwhm. Without one,
// DefaultFwhm.
double ExpectedFwhm(double channel, const FwhmHint& hint);

}  // namespace ztmca
