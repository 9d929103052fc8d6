// ztmca-acquire over a long series: 1 000 runs of 10 simulated minutes each on the fake clock.
// Every file must be whole and hold the simulator's tally of its run; resident memory must grow
// by less than 1 MiB and no file descriptor may stay open (both reported as counters).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "files/spectrum_file.h"
#include "headless/acquire_command.h"
#include "link/simulated/simulated_transport.h"
#include "support/fake_link_clock.h"

namespace {

using namespace ztmca;

// The second field of /proc/self/statm is the resident size in pages, converted to KiB; with
// 4096-byte pages, 2500 resident pages give 2500 × 4 = 10000 KiB.
double ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident * (::sysconf(_SC_PAGESIZE) / 1024));
}

// The directory iterator holds a descriptor of its own while it counts, but it does so in both
// measurements, so the difference taken around RunAcquire is unaffected.
double OpenDescriptors() {
    return static_cast<double>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                             std::filesystem::directory_iterator{}));
}

// Notes the simulator's tally whenever a run's final JSON line (the one with its file) goes out.
class TallyAtRunEnd final : public std::streambuf {
public:
    explicit TallyAtRunEnd(const SimulatedInstrument& instrument) : instrument_(instrument) {}
    // One entry per output line that contains "file":, in output order; entry run − 1 is compared
    // with the file of that run below.
    std::vector<std::uint64_t> tallies;

private:
    int overflow(int c) override {
        if (c == '\n') {
            // The instrument's event count is read at the moment the line ends, so each entry is
            // the running total at the end of that run.
            if (line_.find("\"file\":") != std::string::npos) tallies.push_back(instrument_.RecordedEvents());
            // The newline itself is never stored, and each line starts empty.
            line_.clear();
        } else if (c != traits_type::eof()) {
            line_ += static_cast<char>(c);
        }
        return c;
    }
    const SimulatedInstrument& instrument_;
    std::string line_;
};

void BM_AThousandTenMinuteRuns(benchmark::State& state) {
    constexpr int kRuns = 1000;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ztmca-bench-acquire";
    for (auto _ : state) {
        // Any files from an earlier run are removed first, so a stale file cannot be counted as
        // whole.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        testing::FakeLinkClock clock;
        SimulatedTransport transport(clock);
        SimulatedInstrument& instrument = transport.AddInstrument(std::string(kSimulatedSerial));
        TallyAtRunEnd tally(instrument);
        std::ostream out(&tally);
        std::ostringstream err;
        std::atomic<bool> stop{false};
        AcquireEnvironment env{
            .Out = out,
            .Err = err,
            .Clock = clock,
            .WallNow = [] { return LocalDateTime{2026, 12, 31, 22, 0, 0}; },
            .Transport = [&](const AcquireOptions&, std::string&) -> UsbTransport* { return &transport; },
            .ListBridges = {},
            .Stop = stop,
        };
        // The check loop opens run-0001.dat, run-0002.dat and so on, so {n} is expected to become
        // the run number padded to four digits.
        const std::vector<std::string> args{"--runs", std::to_string(kRuns), "--preset-time", "600", "--json",
                                            "--out", (folder / "run-{n}.dat").string()};
        // The baselines are taken just before RunAcquire, so the counters cover only the command's
        // own growth.
        const double fdStart = OpenDescriptors();
        const double rssStart = ResidentKiB();
        const int exit = RunAcquire(args, env);
        state.counters["rss_growth_kib"] = ResidentKiB() - rssStart;
        state.counters["fds_leaked"] = OpenDescriptors() - fdStart;

        int whole = 0, matching = 0;
        ChannelArray counts{};
        // The bound on tallies.size() keeps the index inside the vector; a run that printed no
        // file line is counted as neither whole nor matching.
        for (int run = 1; run <= kRuns && run <= static_cast<int>(tally.tallies.size()); ++run) {
            char leaf[32];
            std::snprintf(leaf, sizeof leaf, "run-%04d.dat", run);
            std::ifstream file(folder / leaf, std::ios::binary);
            // A missing file yields an empty byte vector, which then fails the acceptance check.
            const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
            const SpectrumBlocks read = ReadSpectrumBlocks(bytes, counts);
            // A file counts as whole only if it is accepted and holds exactly 1024 channels.
            if (!read.Accepted() || read.Channels != 1024) continue;
            ++whole;
            // The 64-bit accumulator keeps the sum of 1024 channels from wrapping the 32-bit
            // range.
            const std::int64_t sum = std::accumulate(counts.begin(), counts.begin() + read.Channels, std::int64_t{0});
            if (sum == static_cast<std::int64_t>(tally.tallies[static_cast<std::size_t>(run - 1)])) ++matching;
        }
        state.counters["exit_code"] = exit;
        state.counters["files_whole"] = whole;
        state.counters["files_matching_tally"] = matching;
        std::filesystem::remove_all(folder);
    }
}
BENCHMARK(BM_AThousandTenMinuteRuns)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
