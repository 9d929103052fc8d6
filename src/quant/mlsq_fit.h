#pragma once
// The multiple least-squares fit: the filtered measured spectrum, inside each standard's window,
// as a sum of the filtered references; the factors from weighted normal equations inverted by
// Gauss-Jordan elimination, with three-sigma uncertainties.
#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "quant/std_data_module.h"

namespace ztmca {

struct FitWorkspace {
    FitCounts Counts{};  // the measured spectrum
    FitRow Y{};          // filtered
    FitRow V{};          // its variance; zeros become 1.0 where a window reads them
    std::array<std::array<double, 2 * kStdSlots>, kStdSlots> A{};
    std::array<double, kStdSlots> B{};
    std::array<double, kStdSlots> X{};
    std::array<double, kStdSlots> E{};
    std::int32_t N = 0;
};

// A floating-point division by zero or overflow in the fit; the general error report shows it.
class FitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Copies the first min(M, 4096) channels into the count store and sets N to M; the store is
// cleared beyond them, so kernels reaching past the spectrum read zeros.
void TakeMeasuredSpectrum(FitWorkspace& w, std::span<const std::int32_t> counts, std::int32_t memorySize);

// Loads the table first unless it is loaded. Returns false when that load refused the table file
// or the references are not complete (a standard's spectrum could not be read): nothing is fitted. Throws FitError
// on a zero pivot or a result that is not finite; no slot changes then. Allocates nothing once
// the table is loaded.
bool RunMlsqFit(FitWorkspace& w, StdDataModule& dm, bool loaded, FormHost& host);

}  // namespace ztmca
