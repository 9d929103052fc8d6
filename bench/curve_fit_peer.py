#!/usr/bin/python3
"""The single-peak fit of bench/peak_fit.cpp as a scientist would script it with scipy's
curve_fit: a Gaussian on a line, weighted by the square root of the counts. Prints the
results with their standard uncertainties and the time per fit, to set beside the
benchmark's counters. Run with Debian's python3 (python3-scipy)."""
import re
import time
import timeit
from pathlib import Path

import numpy as np
from scipy.optimize import curve_fit

FWHM_PER_SIGMA = 2.0 * np.sqrt(2.0 * np.log(2.0))
HEADER = Path(__file__).with_name("peak_single_spectrum.h").read_text()
COUNTS = np.array([int(v) for v in re.search(r"kSinglePeakSpectrum = \{([^}]*)\}", HEADER).group(1).split(",")], float)
FIRST = int(re.search(r"kSinglePeakFirst = (\d+)", HEADER).group(1))
LAST = int(re.search(r"kSinglePeakLast = (\d+)", HEADER).group(1))
X = np.arange(FIRST, LAST + 1, dtype=float)
Y = COUNTS[FIRST:LAST + 1]
SIGMA = np.sqrt(np.maximum(Y, 1.0))


def model(x, area, centroid, sigma, offset, slope):
    return offset + slope * (x - 32.0) + area / (np.sqrt(2.0 * np.pi) * sigma) * np.exp(-0.5 * ((x - centroid) / sigma) ** 2)


START = (Y.sum() - 40.0 * len(Y), 32.0, 9.2 / FWHM_PER_SIGMA, 40.0, 0.0)


def fit():
    return curve_fit(model, X, Y, p0=START, sigma=SIGMA, absolute_sigma=True)


def main():
    p, cov = fit()
    u = np.sqrt(np.diag(cov))
    fits = 500
    # Processor time, as the benchmark's CPU column: the machine may be shared.
    seconds = timeit.Timer(fit, timer=time.process_time).timeit(number=fits) / fits
    print(f"centroid {p[1]:.4f} +- {u[1]:.4f} ch")
    print(f"fwhm     {FWHM_PER_SIGMA * p[2]:.4f} +- {FWHM_PER_SIGMA * u[2]:.4f} ch")
    print(f"area     {p[0]:.1f} +- {u[0]:.1f} counts")
    print(f"processor time per fit {1e6 * seconds:.1f} us")


if __name__ == "__main__":
    main()
