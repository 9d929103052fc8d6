#pragma once
// The quantification on a fake desktop with a fresh temporary directory: a displayed spectrum,
// the ROI table, the status line and the AddStd caption as plain values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/byte_order.h"
#include "quant/quant_part.h"
#include "support/fake_host.h"

namespace ztmca::testing {

// A spectrum data file: a zero header, then the counts as int32.
inline void WriteSpectrum(const std::filesystem::path& path, const std::vector<std::int32_t>& counts) {
    std::vector<std::uint8_t> bytes(1024 + 4 * counts.size(), 0);
    for (std::size_t i = 0; i < counts.size(); ++i) WriteI32(bytes, 1024 + 4 * i, counts[i]);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Gaussian peaks (centre, sigma, height) on a flat background, over n channels.
struct Peak {
    double Centre, Sigma, Height;
};
inline std::vector<std::int32_t> PeakSpectrum(int n, std::initializer_list<Peak> peaks, int background = 10) {
    std::vector<std::int32_t> counts(static_cast<std::size_t>(n), background);
    for (int ch = 0; ch < n; ++ch)
        for (const Peak& p : peaks) {
            const double d = (ch - p.Centre) / p.Sigma;
            counts[static_cast<std::size_t>(ch)] += static_cast<std::int32_t>(p.Height * std::exp(-0.5 * d * d));
        }
    return counts;
}

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class QuantTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "ztmca-quant-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // As if a table in dir had been chosen before: a cancelled dialog reads the spectra there.
        quant.Dm().TableDirectory = pattern + "/";
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir, ec);
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    // Shows counts as the displayed spectrum.
    void Display(const std::vector<std::int32_t>& counts) {
        mainCounts.fill(0);
        std::copy(counts.begin(), counts.end(), mainCounts.begin());
        memorySize = static_cast<std::int32_t>(counts.size());
    }
    StdEntry& Slot(int s) { return quant.Dm().Table[static_cast<std::size_t>(s)]; }
    void MakeStandard(int slot, const char* element, const char* file, int from, int to) {
        StdEntry& e = Slot(slot);
        e.Active = 1;
        SetFieldText(e.ElementName, element);
        SetFieldText(e.SpecFileName, file);
        e.WindowStart = from;
        e.WindowEnd = to;
    }

    std::filesystem::path dir;
    FakeHost host;
    ChannelArray mainCounts{};
    std::int32_t memorySize = 1024;
    std::string currentName;
    std::int32_t liveTime = 0;
    RoiTable rois;
    std::string status;
    std::string caption;
    std::string why;
    int redraws = 0;
    QuantPart quant{host, QuantSpectrum{mainCounts, memorySize, currentName, liveTime}, rois,
                    QuantWindow{[this](std::string_view t) { status = t; }, [this](std::string_view t) { caption = t; },
                                [this] { ++redraws; }, [this](std::string_view t) { why = t; }}};
};

}  // namespace ztmca::testing
