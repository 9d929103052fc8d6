#pragma once
// Distributes detected events over the channels of the memory in use (Vose alias table plus the
// plain probabilities); drawing allocates nothing.
#include <array>
#include <cstdint>
#include <vector>

#include "app/app_state.h"
#include "link/simulated/random.h"
#include "link/simulated/source_spectrum.h"

namespace ztmca {

using SimCounts = std::array<std::uint32_t, kMaxChannels>;

// One source folded onto one memory size: the channels' probabilities and their Vose alias
// table. Never changes once built.
struct SamplerTable {
    int Channels = 0;
    std::vector<double> Probability;
    std::vector<double> Threshold;
    std::vector<std::int32_t> Alias;
};

class ChannelSampler {
public:
    // Folds the source's fine spectrum onto `channels` channels (a divisor of 8192). Each
    // source and size is worked out once and shared by every instrument: only the first build
    // of a pair allocates.
    void Build(SourceKind kind, int channels);

    int Channels() const { return table_->Channels; }
    // Probability of channels low..high inclusive, clipped to the memory.
    double Fraction(int low, int high) const;

    // Adds exactly `events` events to counts[0 .. Channels() - 1].
    void AddEvents(std::uint64_t events, SimRandom& random, SimCounts& counts) const;

private:
    int Draw(SimRandom& random) const;

    const SamplerTable* table_ = nullptr;
};

}  // namespace ztmca
