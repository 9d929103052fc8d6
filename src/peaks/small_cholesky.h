#pragma once
// Cholesky factorisation (A = L L^T) of a small symmetric positive definite matrix in fixed
// storage: the fit's normal equations, factorised a few times per fit. At these sizes the
// pivoting and dynamic-size bookkeeping of a general solver cost more than the arithmetic, and
// a positive definite matrix needs no pivoting to be solved stably.
#include <array>
#include <cmath>

namespace ztmca {

template <int Capacity>
class SmallCholesky {
public:
    // Factorises the n x n matrix a, reading its lower triangle only; false unless it is
    // positive definite (and n within the capacity).
    template <class MatrixLike>
    bool Factor(const MatrixLike& a, int n) {
        if (n < 0 || n > Capacity) return false;
        n_ = n;
        for (int j = 0; j < n; ++j) {
            double d = a(j, j);
            for (int k = 0; k < j; ++k) d -= At(j, k) * At(j, k);
            if (!(d > 0.0) || !std::isfinite(d)) return false;
            const double root = std::sqrt(d);
            At(j, j) = root;
            for (int i = j + 1; i < n; ++i) {
                double s = a(i, j);
                for (int k = 0; k < j; ++k) s -= At(i, k) * At(j, k);
                At(i, j) = s / root;
            }
        }
        return true;
    }

    // Solves A x = b for the last factorised A; x holds b on entry (n values).
    void Solve(double* x) const {
        for (int i = 0; i < n_; ++i) {
            double s = x[i];
            for (int k = 0; k < i; ++k) s -= At(i, k) * x[k];
            x[i] = s / At(i, i);
        }
        for (int i = n_ - 1; i >= 0; --i) {
            double s = x[i];
            for (int k = i + 1; k < n_; ++k) s -= At(k, i) * x[k];
            x[i] = s / At(i, i);
        }
    }

private:
    double& At(int i, int j) { return l_[i * Capacity + j]; }
    double At(int i, int j) const { return l_[i * Capacity + j]; }

    std::array<double, Capacity * Capacity> l_{};
    int n_ = 0;
};

}  // namespace ztmca
