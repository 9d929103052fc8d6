/*
 * Checks how found peaks are split into groups that are fitted together: neighbours join one group
 * when their fit regions overlap, and a group holds at most eight peaks. GroupEnds walks a peak
 * list the way a caller would, jumping from each group's start to the end that FitGroupEnd
 * returns.
 */
#include <gtest/gtest.h>

#include <vector>

#include "peaks/fit_groups.h"

namespace ztmca {
namespace {

std::vector<std::size_t> GroupEnds(const std::vector<FoundPeak>& peaks) {
    std::vector<std::size_t> ends;
    // Each step records the end of the group that starts at i and jumps there, so the walk relies
    // on FitGroupEnd returning more than i for any i inside the list.
    for (std::size_t i = 0; i < peaks.size(); i = FitGroupEnd(peaks, i)) ends.push_back(FitGroupEnd(peaks, i));
    return ends;
}

FoundPeak At(double centroid, double fwhm) {
    FoundPeak p;
    p.Centroid = centroid;
    // Channel is the centroid truncated, so At(129.9, 5) sits in channel 129.
    p.Channel = static_cast<std::int32_t>(centroid);
    p.Fwhm = fwhm;
    return p;
}

TEST(FitGroups, NeighboursWhoseRegionsOverlapAreFittedTogether) {
    struct Case {
        const char* what;
        std::vector<FoundPeak> peaks;
        std::vector<std::size_t> ends;
    };
    // In "chain" each region reaches 12 channels either side: 112 and 108 overlap for the peaks at
    // 100 and 120, 128 and 132 for 120 and 140, while the region at 300 starts at 288, far past
    // 152.
    const Case cases[] = {
        {"none", {}, {}},
        {"one", {At(100, 5)}, {1}},
        // Regions of 3 FWHM either side: 30 channels apart touch, 29.9 overlap.
        {"apart", {At(100, 5), At(130, 5)}, {1, 2}},
        {"overlapping", {At(100, 5), At(129.9, 5)}, {2}},
        {"chain", {At(100, 4), At(120, 4), At(140, 4), At(300, 4)}, {3, 4}},
        {"wide and narrow", {At(100, 20), At(160, 3)}, {2}},
        // Nine in a row: eight fitted together, the ninth on its own.
        {"nine", {At(100, 5), At(110, 5), At(120, 5), At(130, 5), At(140, 5), At(150, 5), At(160, 5), At(170, 5), At(180, 5)},
         {8, 9}},
    };
    for (const Case& c : cases) EXPECT_EQ(GroupEnds(c.peaks), c.ends) << c.what;
    // A start past the end of a one-peak list comes back unchanged: start 5 gives 5.
    EXPECT_EQ(FitGroupEnd(cases[1].peaks, 5), 5u);
}

}  // namespace
}  // namespace ztmca
