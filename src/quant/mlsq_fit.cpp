/*
 * Fits the filtered measured spectrum as a weighted sum of the standards' filtered references and
 * stores each K-ratio and three-sigma error in its table slot. TakeMeasuredSpectrum fills Counts
 * and N first. RunMlsqFit then filters the counts and their variance, builds weighted normal
 * equations over each standard's window and inverts them in the augmented matrix A. It writes
 * slots through ActiveSlots only after every result is finite.
 */
#include "quant/mlsq_fit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/spectrum_header.h"
#include "app/text_convert.h"

namespace ztmca {
namespace {

struct Window {
    int From = 0;
    int To = 0;  // exclusive
};

// The fit's arrays end at channel 4095: a window reaching beyond is clipped to them.
Window WindowOf(const StdEntry& e) {
    return {std::clamp(e.WindowStart, 0, kFitChannels), std::clamp(e.WindowEnd, 0, kFitChannels)};
}

// A zero variance is replaced by 1.0 in V itself, so the weight never divides by zero and later
// reads of that channel see 1.0.
double Variance(FitRow& v, int k) {
    double& value = v[static_cast<std::size_t>(k)];
    if (value == 0.0) value = 1.0;
    return value;
}

// The standard is named by its table slot, so ActiveSlots[s] = 0 shows as Std No. 1.
[[noreturn]] void Fail(const StdDataModule& dm, int s, const char* what) {
    const StdEntry& e = dm.ActiveStds[static_cast<std::size_t>(s)];
    throw FitError(Format("Floating point %s in the fit at Std No.%2d (%s, window %d to %d)", what,
                          dm.ActiveSlots[static_cast<std::size_t>(s)] + 1, FieldText(e.ElementName).c_str(),
                          e.WindowStart, e.WindowEnd));
}

}  // namespace

void TakeMeasuredSpectrum(FitWorkspace& w, std::span<const std::int32_t> counts, std::int32_t memorySize) {
    // N keeps memorySize even when fewer channels are copied: for example, 8192 channels copy 4096
    // and N is 8192.
    const int n = std::clamp<int>(memorySize, 0, std::min<int>(kFitChannels, static_cast<int>(counts.size())));
    std::copy_n(counts.begin(), n, w.Counts.begin());
    std::fill(w.Counts.begin() + n, w.Counts.end(), 0);
    w.N = memorySize;
}

bool RunMlsqFit(FitWorkspace& w, StdDataModule& dm, bool loaded, FormHost& host) {
    dm.SideWidth = 8;
    dm.CenterWidth = 16;
    // Only a refused table file stops here; a load that stopped at a standard's spectrum is caught
    // by the completeness check that follows.
    if (!loaded && dm.LoadStdTable(host) == 0 && dm.TableRefused()) return false;
    if (!dm.ReferencesComplete()) return false;
    if (w.N <= 0) return true;

    // Positions the filters do not produce hold zeros, never an earlier fit's values.
    const int yn = TopHatFilter(w.Counts, w.N, w.Y, dm.Widths());
    std::fill(w.Y.begin() + yn, w.Y.end(), 0.0);
    const int vn = TopHatVariance(w.Counts, w.N, w.V, dm.Widths());
    std::fill(w.V.begin() + vn, w.V.end(), 0.0);

    const int n = std::clamp(dm.StdCount, 0, kStdSlots);
    if (n == 0) return true;
    for (int s = 0; s < n; ++s) {
        const Window win = WindowOf(dm.ActiveStds[s]);
        const FitRow& r = dm.Reference(s);
        double b = 0.0;
        // B[s] multiplies reference s by the filtered spectrum over s's window, dividing each
        // channel by its variance.
        for (int k = win.From; k < win.To; ++k) b += r[k] * w.Y[k] / Variance(w.V, k);
        w.B[s] = b;
    }
    for (int s = 0; s < n; ++s) std::fill_n(w.A[s].begin(), n, 0.0);
    for (int s = 0; s < n; ++s) {
        const Window ws = WindowOf(dm.ActiveStds[s]);
        // Only the upper triangle is summed, over the overlap of the two windows; disjoint windows
        // such as 100..200 and 300..400 leave A[s][t] at zero.
        for (int t = s; t < n; ++t) {
            const Window wt = WindowOf(dm.ActiveStds[t]);
            const int lo = std::max(ws.From, wt.From);
            const int hi = std::min(ws.To, wt.To);
            if (hi - lo <= 0) continue;
            const FitRow& rs = dm.Reference(s);
            const FitRow& rt = dm.Reference(t);
            double sum = 0.0;
            for (int k = lo; k < hi; ++k) sum += rs[k] * rt[k] / Variance(w.V, k);
            w.A[s][t] = sum;
        }
    }
    for (int s = 0; s < n; ++s)
        for (int t = s + 1; t < n; ++t) w.A[t][s] = w.A[s][t];

    // Gauss-Jordan on the augmented rows, in place and without pivoting.
    const int cols = 2 * n;
    // The right half starts as the identity and ends as the inverse.
    for (int i = 0; i < n; ++i) {
        std::fill(w.A[i].begin() + n, w.A[i].begin() + cols, 0.0);
        w.A[i][n + i] = 1.0;
    }
    for (int i = 0; i < n; ++i) {
        const double p = w.A[i][i];
        if (p == 0.0 || !std::isfinite(p)) Fail(dm, i, "division by zero");
        for (int c = 0; c < cols; ++c) w.A[i][c] /= p;
        for (int j = 0; j < n; ++j) {
            if (j == i) continue;
            const double f = w.A[j][i];
            for (int c = 0; c < cols; ++c) w.A[j][c] -= f * w.A[i][c];
        }
    }
    // The inverse moves into the left half, where the solution and error loops read it.
    for (int i = 0; i < n; ++i) std::copy_n(w.A[i].begin() + n, n, w.A[i].begin());

    // With the widths set above this is (2*8*16)/(16+16) = 256/32 = 8.
    const float errScale = static_cast<float>((2 * dm.SideWidth * dm.CenterWidth) / (dm.CenterWidth + 2 * dm.SideWidth));
    for (int s = 0; s < n; ++s) {
        double x = 0.0;
        for (int t = 0; t < n; ++t) x += w.A[s][t] * w.B[t];
        w.X[s] = x;
        const double q = errScale * w.A[s][s];
        // Three sigma in percent is sqrt(8 * inverse diagonal) * 300; a non-positive value gives
        // 100.
        w.E[s] = q > 0.0 ? std::sqrt(q) * 3.0 * 100.0 : 100.0;
    }
    // Every result is checked before any slot takes one, so a failed fit leaves the table whole.
    for (int s = 0; s < n; ++s)
        if (!std::isfinite(static_cast<float>(w.X[s] * 100.0)) || !std::isfinite(static_cast<float>(w.E[s])))
            Fail(dm, s, "overflow");
    for (int s = 0; s < n; ++s) {
        StdEntry& slot = dm.Table[static_cast<std::size_t>(dm.ActiveSlots[s])];
        slot.KRatioPct = static_cast<float>(w.X[s] * 100.0);
        slot.KRatioErrPct = static_cast<float>(w.E[s]);
    }
    return true;
}

}  // namespace ztmca
