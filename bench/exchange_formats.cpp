// Export and import of an 8192-channel spectrum in each exchange format, to and from the disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "files/atomic_file.h"
#include "formats/exchange_formats.h"

namespace ztmca {
namespace {

// Channel i holds 100000 + (i × 7919) mod 100000, so every value lies between 100000 and 199999;
// for example, i = 13 gives 100000 + 2947 = 102947.
SpectrumSnapshot FullSpectrum() {
    SpectrumSnapshot s;
    s.MemorySize = kMaxChannels;
    for (int i = 0; i < kMaxChannels; ++i) s.Counts[static_cast<std::size_t>(i)] = 100000 + (i * 7919) % 100000;
    SetMakerLine(s.Header);
    s.Header.MemorySize = kMaxChannels;
    s.Header.LiveTime = 1182;
    s.Header.RealTime = 1205;
    s.Header.Year = 2024, s.Header.Month = 3, s.Header.Day = 5;
    s.Calibrated = true;
    s.Gain = 0.0125f;
    s.Offset = -0.0625f;
    s.Unit = "keV";
    s.CommentBox = "brass";
    return s;
}

std::filesystem::path BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ztmca-bench-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place to make a unique folder; if that fails, the temp
    // directory itself is returned.
    return ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::temp_directory_path();
}

void ExportFormat(benchmark::State& state) {
    // The benchmark is registered with DenseRange(0, 4), so ExchangeFormats() must hold at least
    // five entries.
    const FileFormat& format = ExchangeFormats()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(format.Id));
    // The static snapshot is built once and shared by all five export benchmarks.
    static const SpectrumSnapshot s = FullSpectrum();
    const std::filesystem::path dir = BenchDir();
    const std::filesystem::path target = dir / ("bench." + std::string(format.Extension));
    // The bytes and error buffers live outside the loop and are reused by every iteration.
    std::vector<std::uint8_t> bytes;
    std::string error;
    for (auto _ : state) {
        // Each iteration times both the encode and the atomic save; a failure of either skips the
        // benchmark with an error.
        if (!format.Encode(s, bytes, error) || SaveFileAtomically(target, bytes) != SaveResult::Saved)
            state.SkipWithError("export failed");
    }
    std::filesystem::remove_all(dir);
}

void ImportFormat(benchmark::State& state) {
    const FileFormat& format = ExchangeFormats()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(format.Id));
    const std::filesystem::path dir = BenchDir();
    const std::filesystem::path source = dir / ("bench." + std::string(format.Extension));
    std::vector<std::uint8_t> bytes;
    std::string error;
    // The file is written once, before timing starts, so the loop measures only reading it from
    // disk and decoding it.
    if (!format.Encode(FullSpectrum(), bytes, error) || SaveFileAtomically(source, bytes) != SaveResult::Saved) {
        state.SkipWithError("no file to import");
        return;
    }
    for (auto _ : state) {
        DecodedSpectrum decoded;
        if (!ReadExchangeFile(source, bytes, error) || !format.Decode(bytes, decoded, error))
            state.SkipWithError("import failed");
        benchmark::DoNotOptimize(decoded);
    }
    std::filesystem::remove_all(dir);
}

BENCHMARK(ExportFormat)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(ImportFormat)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ztmca
