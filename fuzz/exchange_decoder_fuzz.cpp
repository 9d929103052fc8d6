// Feeds arbitrary bytes to the exchange formats' decoders; the first byte picks the decoder. Besides
// the sanitizers' checks, whatever a decoder takes must be a spectrum this program can hold, and
// must encode again in its own format.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "formats/exchange_formats.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto formats = ztmca::ExchangeFormats();
    const ztmca::FileFormat& format = formats[data[0] % formats.size()];
    ztmca::DecodedSpectrum decoded;
    std::string error;
    if (!format.Decode(std::span(data + 1, size - 1), decoded, error)) {
        Require(!error.empty());
        return 0;
    }
    const ztmca::SpectrumSnapshot& s = decoded.Spectrum;
    Require(s.MemorySize >= 512 && s.MemorySize <= ztmca::kMaxChannels);
    Require(decoded.ChannelsInFile > 0 && decoded.ChannelsInFile <= s.MemorySize);
    Require(s.Header.MemorySize == s.MemorySize);
    for (const std::int32_t c : s.Channels()) Require(c >= 0);
    std::vector<std::uint8_t> bytes;
    // N42 may refuse a spectrum without start or real time; every other writer takes it.
    Require(format.Encode(s, bytes, error) || format.Id == "n42");
    return 0;
}
