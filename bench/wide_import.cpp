// Import of a 65 536-channel spectrum (a large HPGe file) from N42 and SPE, decoded from memory:
// CPU time per import, and the allocations it makes, which must not grow with the channels.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "alloc_counter.h"
#include "formats/exchange_formats.h"

namespace ztmca {
namespace {

// Sixty-four thousand channels, well past the memories the instrument holds, to test that decoding
// scales.
constexpr std::size_t kWideChannels = 65536;

// Builds the file in memory through the encoder, so the benchmark needs nothing on disk.
std::vector<std::uint8_t> WideFile(std::string_view id) {
    static std::vector<std::int32_t> counts;
    counts.resize(kWideChannels);
    // Counts fall between 100000 and 199999, so no channel is zero. For example, channel 13 gives
    // 13 × 7919 = 102947, then 2947 after the modulo, which makes 102947.
    for (std::size_t i = 0; i < kWideChannels; ++i) counts[i] = static_cast<std::int32_t>(100000 + (i * 7919) % 100000);
    ExportFacts facts;
    facts.Counts = counts;
    facts.LiveSeconds = 3600.0;
    facts.RealSeconds = 3620.5;
    facts.HasStart = true;
    // A fixed start time and fixed live and real times make the encoded bytes the same on every
    // run.
    facts.Year = 2024, facts.Month = 3, facts.Day = 5, facts.Hour = 14, facts.Minute = 7, facts.Second = 9;
    facts.Calibrated = true;
    facts.OffsetKeV = -0.5;
    facts.GainKeV = 0.05;
    // The quadratic model repeats the straight offset and gain as its first two terms and adds a
    // small square term.
    facts.ModelKeV = {-0.5, 0.05, 1e-8};
    std::vector<std::uint8_t> bytes;
    std::string error;
    EncodeExchange(*ExchangeFormatByExtension(id), facts, bytes, error);
    return bytes;
}

void ImportWide(benchmark::State& state, std::string_view id) {
    // Encoding is done once, outside the loop, so only decoding is timed.
    const std::vector<std::uint8_t> bytes = WideFile(id);
    const FileFormat& format = *ExchangeFormatByExtension(id);
    std::string error;
    std::size_t allocations = 0;
    for (auto _ : state) {
        // Constructed before the count is read, so the constructor's own allocations are not
        // charged to the import.
        DecodedSpectrum decoded;
        const std::size_t before = bench::AllocationCount();
        // A failed decode or a wrong channel count marks the run as an error instead of timing a
        // partial import.
        if (!format.Decode(bytes, decoded, error) || decoded.ChannelsInFile != static_cast<std::int32_t>(kWideChannels))
            state.SkipWithError("import failed");
        allocations += bench::AllocationCount() - before;
        benchmark::DoNotOptimize(decoded);
    }
    // The total is divided by the iterations, giving the allocations of one import.
    state.counters["allocs_per_import"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

// Both formats share ImportWide and are picked by their extension.
void BM_ImportWideN42(benchmark::State& state) { ImportWide(state, "n42"); }
void BM_ImportWideSpe(benchmark::State& state) { ImportWide(state, "spe"); }
BENCHMARK(BM_ImportWideN42)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportWideSpe)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ztmca
