/*
 * Labels the channel strip in energy. The strip is reset from its blank, and a round step is
 * widened until the labels fit. Minor ticks fall at fifths of the step, and major ticks are
 * labelled, the last label carrying the unit. Channels map to columns linearly, and each energy is
 * turned back into a channel through the calibration.
 */
#include "display/energy_axis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "graphics/round_step.h"

namespace ztmca {
namespace {

constexpr int kEnergyTickLength = 5;
constexpr int kEnergyMinorTickLength = 3;
constexpr int kLabelTop = 6;
constexpr int kLabelGap = 10;
constexpr int kMinorDivisions = 5;

// A tick from the strip's top edge down.
void Tick(Bitmap& b, int x, int length) {
    b.MoveTo(x, 0);
    b.LineTo(x, length);
}

std::string_view Label(char (&buffer)[48], double energy, int decimals, std::string_view unit) {
    // A value that rounds to zero must not show as "-0".
    if (std::fabs(energy) < 0.5 * std::pow(10.0, -decimals)) energy = 0.0;
    const int n = unit.empty() ? std::snprintf(buffer, sizeof buffer, "%.*f", decimals, energy)
                               : std::snprintf(buffer, sizeof buffer, "%.*f %.*s", decimals, energy,
                                               static_cast<int>(unit.size()), unit.data());
    return {buffer, static_cast<std::size_t>(n < 0 ? 0 : std::min<int>(n, sizeof buffer - 1))};
}

}  // namespace

bool DrawEnergyTicks(Bitmap& strip, const Bitmap& blank, std::int32_t startCh, std::int32_t endCh,
                     const EnergyCalibration& calibration, TextRenderer& text) {
    strip.CopyFrom(blank);
    const double span = static_cast<double>(endCh) - startCh;
    const double e0 = EnergyAt(calibration, startCh), e1 = EnergyAt(calibration, endCh);
    const int w = strip.Width();
    // The negated tests also reject NaN energies. The strip is already blank when this returns
    // false.
    if (!(span > 0.0) || !(e1 > e0) || !std::isfinite(e1 - e0) || w <= 0) return false;
    const auto& field = calibration.Unit;
    // The unit is a fixed char array, read up to its first NUL or its full length.
    const std::string_view unit(field.data(),
                                static_cast<std::size_t>(std::find(field.begin(), field.end(), '\0') - field.begin()));
    char buffer[48];

    // Widen the step until the labels, as wide as the widest of the range, fit side by side.
    double step = RoundStep((e1 - e0) / 10.0);
    for (int tries = 0; tries < 20; ++tries) {
        const int decimals = StepDecimals(step);
        const int widest = std::max(text.TextWidth(Label(buffer, e0, decimals, {})),
                                    text.TextWidth(Label(buffer, e1, decimals, {})));
        // The step fits when the number of steps times (widest label + gap) is within the width.
        // For example, 100 keV in 10 keV steps with 30-pixel labels needs 400 of 512 columns.
        // After 20 widenings the last step is kept whether it fits or not.
        if ((e1 - e0) / step * (widest + kLabelGap) <= w) break;
        step = NextRoundStep(step);
    }
    const int decimals = StepDecimals(step);
    const auto column = [&](double energy) {
        return static_cast<int>(std::lround((ChannelOfEnergy(calibration, energy) - startCh) * w / span));
    };
    strip.SetPen(colours::kBlack);
    const double minor = step / kMinorDivisions;
    // k counts whole minor steps, starting from the first one at or above e0.
    for (double k = std::ceil(e0 / minor); k * minor <= e1; k += 1.0) {
        const int x = column(k * minor);
        if (x >= 0 && x < w) Tick(strip, x, kEnergyMinorTickLength);
    }

    // The last label carries the unit; the others keep clear of it and of each other.
    const double first = std::ceil(e0 / step), last = std::floor(e1 / step);
    // With no major value in range, unitLeft stays at w and blocks no label.
    int unitLeft = w;
    if (last >= first) {
        const std::string_view s = Label(buffer, last * step, decimals, unit);
        const int width = text.TextWidth(s);
        unitLeft = std::clamp(column(last * step) - width / 2, 0, std::max(w - width, 0));
        text.DrawText(strip, unitLeft, kLabelTop, s, colours::kBlack);
    }
    // Starting at minus the gap lets the first label sit at column 0.
    int right = -kLabelGap;
    for (double k = first; k <= last; k += 1.0) {
        const int x = column(k * step);
        if (x < 0 || x >= w) continue;
        Tick(strip, x, kEnergyTickLength);
        if (k == last) continue;
        const std::string_view s = Label(buffer, k * step, decimals, {});
        const int width = text.TextWidth(s);
        const int left = std::max(x - width / 2, 0);
        // A label that crowds the previous one or the unit label is dropped, but its tick stays.
        if (left < right + kLabelGap / 2 || left + width > unitLeft - kLabelGap / 2) continue;
        text.DrawText(strip, left, kLabelTop, s, colours::kBlack);
        right = left + width;
    }
    return true;
}

}  // namespace ztmca
