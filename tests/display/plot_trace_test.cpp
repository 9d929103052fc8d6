// The line trace and the overlay traces are painted band by band from runs of rows per column;
// they must be exactly the pixels the bitmap's pen draws along the same path.
#include "display/plot_trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace ztmca {
namespace {

constexpr Colour kBack = colours::kBlack;
constexpr Colour kInk = colours::kGreen;

// The pen's path of a trace: joined bottom to bottom when compressed, a bar up to each top.
void PenTrace(Bitmap& plot, const std::vector<std::int32_t>& top, const std::vector<std::int32_t>& bottom,
              int columns, bool compressed) {
    plot.SetPen(kInk);
    plot.MoveTo(0, bottom[0]);
    for (int x = 0; x < columns; ++x) {
        if (compressed) plot.LineTo(x, bottom[x]);
        plot.LineTo(x, top[x]);
        plot.MoveTo(x, bottom[x]);
    }
}

struct TraceCase {
    int Width;
    int Height;
    int Columns;  // may be fewer than the plot's width (an overlay captured at another size)
    bool Compressed;
};

class TraceAsThePenDrawsIt : public ::testing::TestWithParam<TraceCase> {};

TEST_P(TraceAsThePenDrawsIt, SamePixelsForNoisyStepsCliffsAndFlats) {
    const TraceCase c = GetParam();
    std::mt19937 rng(static_cast<unsigned>(c.Width * 7 + c.Columns + c.Compressed));
    auto arrays = std::make_unique<PlotArrays>();
    std::vector<std::int32_t> top(static_cast<std::size_t>(c.Columns)), bottom(top.size());
    for (int trial = 0; trial < 20; ++trial) {
        std::uniform_int_distribution<int> row(0, c.Height - 1), small(-3, 3), kind(0, 3);
        int level = row(rng);
        for (int x = 0; x < c.Columns; ++x) {
            // Noise, cliffs from top to bottom, flats, and the plot's edge rows.
            switch (kind(rng)) {
                case 0: level = row(rng); break;
                case 1: level = std::clamp(level + small(rng), 0, c.Height - 1); break;
                case 2: level = (x % 2) ? 0 : c.Height - 1; break;
                default: break;
            }
            bottom[static_cast<std::size_t>(x)] = level;
            top[static_cast<std::size_t>(x)] =
                c.Compressed ? std::uniform_int_distribution<int>(0, level)(rng) : level;
            arrays->ColumnTop[static_cast<std::size_t>(x)] = top[static_cast<std::size_t>(x)];
            arrays->ColumnBottom[static_cast<std::size_t>(x)] = bottom[static_cast<std::size_t>(x)];
        }
        Bitmap expected(c.Width, c.Height, c.Width, c.Height), line = expected, overlay = expected;
        for (Bitmap* b : {&expected, &line, &overlay}) b->Fill(kBack);
        PenTrace(expected, top, bottom, c.Columns, c.Compressed);
        ColumnMapping mapping;
        mapping.Valid = true;
        mapping.Step = c.Compressed ? 2 : -2;
        mapping.Ppc = c.Compressed ? 0 : 2;
        DrawLineTrace(line, *arrays, mapping, c.Columns, kInk);
        ASSERT_TRUE(std::equal(expected.Data(), expected.Data() + c.Width * c.Height, line.Data())) << "trial " << trial;
        if (c.Compressed) {
            DrawOverlay(overlay, top, bottom, c.Columns, kInk);
            ASSERT_TRUE(std::equal(expected.Data(), expected.Data() + c.Width * c.Height, overlay.Data()))
                << "overlay, trial " << trial;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, TraceAsThePenDrawsIt,
                         ::testing::Values(TraceCase{512, 300, 512, true}, TraceCase{512, 300, 512, false},
                                           TraceCase{1024, 600, 1024, true}, TraceCase{1024, 600, 1024, false},
                                           TraceCase{1024, 600, 512, true}, TraceCase{512, 300, 40, true}));

}  // namespace
}  // namespace ztmca
