// The names of a series' files and the JSON lines about its runs.
#include <gtest/gtest.h>

#include <set>

#include "headless/output_names.h"
#include "headless/progress_lines.h"

namespace ztmca {
namespace {

TEST(OutputNames, FillRunNumberDateAndTimeOfTheStart) {
    // {date} becomes YYYYMMDD and {time} becomes HHMMSS, both from this start, with zero padding.
    const LocalDateTime start{2026, 3, 4, 5, 6, 7};
    const struct {
        const char* pattern;
        std::int32_t run, runs;
        const char* name;
    } cases[] = {
        {"bg-{n}.spe", 1, 3, "bg-1.spe"},
        {"bg-{n}.spe", 7, 10, "bg-07.spe"},
        {"bg-{n}.spe", 42, 1000, "bg-0042.spe"},
        {"d/{date}-{time}-{n}.n42", 2, 2, "d/20260304-050607-2.n42"},
        {"{n}{n}.dat", 3, 9, "33.dat"},
        {"plain.dat", 1, 1, "plain.dat"},
    };
    // {n} is zero-padded to the width of the run count. For example, 7 of 10 gives "07" and 42 of
    // 1000 gives "0042"; every occurrence of {n} is filled.
    for (const auto& c : cases) EXPECT_EQ(OutputName(c.pattern, c.run, c.runs, start), c.name) << c.pattern;
    // Names are known beforehand only without {time}. {date} alone does not make names differ
    // between runs.
    EXPECT_TRUE(NamesKnownBeforehand("bg-{n}.spe"));
    EXPECT_FALSE(NamesKnownBeforehand("bg-{time}.spe"));
    EXPECT_TRUE(NamesDifferPerRun("x-{time}.spe"));
    EXPECT_FALSE(NamesDifferPerRun("x-{date}.spe"));
}

TEST(OutputNames, ATakenNameMovesToTheFirstFreeNumberBeforeTheExtension) {
    const std::set<std::string> taken{"a/b.c/run.spe", "a/b.c/run-2.spe", "noext"};
    const auto isTaken = [&](const std::string& n) { return taken.count(n) != 0; };
    // "-N" goes before the last extension of the leaf, so the dot in folder b.c is ignored.
    // run.spe and run-2.spe are taken, so the result is run-3.spe. A name with no extension gets
    // the suffix appended, and a free name comes back unchanged.
    EXPECT_EQ(FreeName("a/b.c/run.spe", isTaken), "a/b.c/run-3.spe");
    EXPECT_EQ(FreeName("noext", isTaken), "noext-2");
    EXPECT_EQ(FreeName("free.dat", isTaken), "free.dat");
}

TEST(ProgressLines, JsonEscapesTheFileNameAndTellsRateAndDeadTime) {
    RunProgress p;
    p.State = "done";
    p.Run = 2;
    p.Runs = 3;
    p.Elapsed = 10.04;
    p.RealTime = 10.0;
    p.LiveTime = 9.0;
    p.Counts = 12345;
    p.File = "a\"b\\c\n.spe";
    EXPECT_EQ(JsonLine(p),
              "{\"state\":\"done\",\"run\":2,\"runs\":3,\"elapsed\":10.0,\"real_time\":10.0,\"live_time\":9.0,"
              "\"counts\":12345,\"rate\":1234.5,\"dead_time\":10.00,\"file\":\"a\\\"b\\\\c\\u000a.spe\"}");
    p.RealTime = 0.0;
    // With no real time, both figures are 0 rather than a division by zero.
    EXPECT_EQ(CountRate(p), 0.0);
    EXPECT_EQ(DeadTimePercent(p), 0.0);
}

}  // namespace
}  // namespace ztmca
