// Feeds arbitrary bytes to the exchange formats' decoders; the first byte picks the decoder. Besides
// the sanitizers' checks, whatever a decoder takes must be a spectrum this program can hold (its
// channels summed into a memory without losing a count), must encode again in its own format as
// the window has it, and as the file has it (every channel, the quadratic term) for the converter.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <span>
#include <string>
#include <vector>

#include "formats/exchange_formats.h"
#include "formats/export_facts.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto formats = ztmca::ExchangeFormats();
    const ztmca::FileFormat& format = formats[data[0] % formats.size()];
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    // Recognising a format by its content reads any bytes.
    ztmca::ExchangeFormatOf(bytes, format.Extension);
    ztmca::DecodedSpectrum decoded;
    std::string error;
    if (!format.Decode(bytes, decoded, error)) {
        Require(!error.empty());
        return 0;
    }
    const ztmca::SpectrumSnapshot& s = decoded.Spectrum;
    Require(s.MemorySize >= 512 && s.MemorySize <= ztmca::kMaxChannels);
    Require(decoded.ChannelsInFile > 0 && decoded.ChannelsInFile <= 65536);
    Require(decoded.File.Counts.size() == static_cast<std::size_t>(decoded.ChannelsInFile));
    Require(s.OwnChannels > 0 && s.OwnChannels <= s.MemorySize);
    Require(s.Header.MemorySize == s.MemorySize);
    for (const std::int32_t c : s.Channels()) Require(c >= 0);
    const auto channels = s.Channels();
    Require(std::accumulate(channels.begin(), channels.end(), std::int64_t{0}) ==
            std::accumulate(decoded.File.Counts.begin(), decoded.File.Counts.end(), std::int64_t{0}));
    Require(decoded.ReadNotice.size() <= decoded.Notice.size());
    std::vector<std::uint8_t> out;
    // N42 may refuse a spectrum without start or real time, CHN more than 65535 channels; every
    // other writer takes it.
    Require(format.Encode(s, out, error) || format.Id == "n42");
    Require(ztmca::EncodeExchange(format, ztmca::FactsOf(decoded), out, error) || format.Id == "n42" ||
            (format.Id == "chn" && decoded.ChannelsInFile > 65535));
    return 0;
}
