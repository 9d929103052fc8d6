// Few events go one by one through the alias table; many are drawn as one Poisson count per
// channel and the total is then corrected to the exact number, so the cost stays O(channels)
// however long the simulation was left alone.
#include "link/simulated/channel_sampler.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace ztmca {

namespace {

std::unique_ptr<SamplerTable> MakeTable(const FineSpectrum& fine, int channels) {
    auto t = std::make_unique<SamplerTable>();
    t->Channels = channels;
    const auto n = static_cast<std::size_t>(channels);
    t->Probability.resize(n);
    t->Threshold.resize(n);
    t->Alias.resize(n);
    const int fold = kMaxChannels / channels;
    for (int c = 0; c < channels; ++c) {
        double sum = 0.0;
        for (int k = 0; k < fold; ++k) sum += fine[static_cast<std::size_t>(c * fold + k)];
        t->Probability[static_cast<std::size_t>(c)] = sum;
    }
    std::vector<std::int32_t> small, large;
    small.reserve(n);
    large.reserve(n);
    for (int c = 0; c < channels; ++c) {
        const auto i = static_cast<std::size_t>(c);
        t->Threshold[i] = t->Probability[i] * channels;
        t->Alias[i] = c;
        (t->Threshold[i] < 1.0 ? small : large).push_back(c);
    }
    while (!small.empty() && !large.empty()) {
        const auto s = static_cast<std::size_t>(small.back());
        small.pop_back();
        const auto l = static_cast<std::size_t>(large.back());
        t->Alias[s] = static_cast<std::int32_t>(l);
        t->Threshold[l] -= 1.0 - t->Threshold[s];
        if (t->Threshold[l] < 1.0) {
            large.pop_back();
            small.push_back(static_cast<std::int32_t>(l));
        }
    }
    // Whatever rounding leaves over stands for itself.
    for (const std::int32_t c : small) t->Threshold[static_cast<std::size_t>(c)] = 1.0;
    for (const std::int32_t c : large) t->Threshold[static_cast<std::size_t>(c)] = 1.0;
    return t;
}

}  // namespace

void ChannelSampler::Build(SourceKind kind, int channels) {
    struct Entry {
        SourceKind Kind;
        std::unique_ptr<SamplerTable> Table;
    };
    static std::mutex guard;
    static std::vector<Entry> tables;
    channels = std::clamp(channels, 1, kMaxChannels);
    const std::lock_guard<std::mutex> lock(guard);
    for (const Entry& e : tables)
        if (e.Kind == kind && e.Table->Channels == channels) {
            table_ = e.Table.get();
            return;
        }
    tables.push_back({kind, MakeTable(SourceSpectrum(kind), channels)});
    table_ = tables.back().Table.get();
}

double ChannelSampler::Fraction(int low, int high) const {
    const SamplerTable& t = *table_;
    double sum = 0.0;
    for (int c = std::max(low, 0); c <= std::min(high, t.Channels - 1); ++c) sum += t.Probability[static_cast<std::size_t>(c)];
    return sum;
}

int ChannelSampler::Draw(SimRandom& random) const {
    const SamplerTable& t = *table_;
    const auto c = static_cast<std::size_t>(random.Below(static_cast<std::uint32_t>(t.Channels)));
    return random.Uniform() < t.Threshold[c] ? static_cast<int>(c) : t.Alias[c];
}

void ChannelSampler::AddEvents(std::uint64_t events, SimRandom& random, SimCounts& counts) const {
    const SamplerTable& t = *table_;
    if (events < static_cast<std::uint64_t>(t.Channels)) {
        for (std::uint64_t k = 0; k < events; ++k) ++counts[static_cast<std::size_t>(Draw(random))];
        return;
    }
    const double total = static_cast<double>(events);
    std::uint64_t added = 0;
    // Counts only ever grow, as in a real memory: the Poisson draws stop at the exact total, and
    // the pass starts at a random channel so that no part of the spectrum always comes short.
    const int start = static_cast<int>(random.Below(static_cast<std::uint32_t>(t.Channels)));
    for (int k = 0; k < t.Channels && added < events; ++k) {
        const auto i = static_cast<std::size_t>((start + k) % t.Channels);
        const std::uint64_t n = std::min(random.Poisson(total * t.Probability[i]), events - added);
        counts[i] += static_cast<std::uint32_t>(n);
        added += n;
    }
    // The Poisson total misses the exact one by about its square root; settle a shortfall with
    // single events drawn from the same distribution.
    for (; added < events; ++added) ++counts[static_cast<std::size_t>(Draw(random))];
}

}  // namespace ztmca
