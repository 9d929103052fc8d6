// A week of PHA acquisition at 10 000 counts/s on the simulated instrument, on an injected
// clock: polled at 10 Hz in a sample window every simulated hour, in one large step between.
// What the read-outs and the saved files show must match the instrument's own tally to the
// count, through the wrap of the 32-bit total after about five days; memory and file handles
// stay flat.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "files/spectrum_file.h"
#include "link/simulated/simulated_transport.h"
#include "main_form/main_form.h"
#include "support/fake_host.h"
#include "support/fake_link_clock.h"

namespace ztmca {
namespace {

using namespace std::chrono_literals;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

std::size_t OpenFiles() {
    std::size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++n;
    }
    return n;
}

class Soak : public ::testing::Test {
protected:
    Soak() : transport(clock) {
        SimulationOptions options;
        options.InputRate = 10000;
        instrument = &transport.AddInstrument("ZTSIM001", options);
        form = std::make_unique<MainForm>(host, transport, clock);
        form->Click("McaOpen");
        std::string pattern = (std::filesystem::temp_directory_path() / "ztmca-soak-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    ~Soak() override { std::filesystem::remove_all(dir); }

    void Tick() {
        form->TimerTick("Timer1");
        form->Paint("PaintBox1");
    }

    // Everything shown and saved against the instrument's own counts.
    void CheckAgainstTheInstrument(const std::string& when) {
        SCOPED_TRACE(when);
        const SpectrumMemory& m = form->State().Memory;
        const int n = m.MemorySize;
        ASSERT_EQ(n, instrument->MemorySize());
        std::uint64_t below10 = 0;
        int mismatches = 0;
        for (int ch = 0; ch < n; ++ch) {
            mismatches += m.MainCounts[ch] != static_cast<std::int32_t>(instrument->Count(ch));
            if (ch < 10) below10 += instrument->Count(ch);
        }
        EXPECT_EQ(mismatches, 0);
        EXPECT_EQ(m.CountsSoFar + below10, instrument->RecordedEvents());
        // The 32-bit total and its read-out wrap modulo 2^32, as designed.
        EXPECT_EQ(m.TotalCounts, static_cast<float>(static_cast<std::uint32_t>(m.CountsSoFar)));
        char kcts[32];
        std::snprintf(kcts, sizeof kcts, "%8.2f", m.TotalCounts * 0.001);
        bool shown = false;
        for (const auto& text : host.texts) shown = shown || text.Text == kcts;
        EXPECT_TRUE(shown) << kcts;

        // Real time against the clock; live time is that less 1.2 us for each event the
        // instrument counted from channel 10 on (the read-outs leave channels 0 to 9 out).
        const AcquisitionState& acq = form->State().Acq;
        const std::int64_t realTenths = (clock.now - start) / 100ms;
        EXPECT_EQ(acq.RealTime, realTenths);
        const double deadTenths = static_cast<double>(instrument->RecordedEvents() - below10) * 1.2e-5;
        EXPECT_NEAR(acq.LiveTime, static_cast<double>(realTenths) - deadTenths, 1.0);

        // A saved spectrum reads back with every count.
        const std::filesystem::path file = dir / "week.dat";
        host.paths.push_back(file.string());
        form->Click("Write1");
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ChannelArray read{};
        const SpectrumBlocks blocks = ReadSpectrumBlocks(bytes, read);
        ASSERT_TRUE(blocks.Accepted());
        ASSERT_EQ(blocks.Channels, n);
        for (int ch = 0; ch < n; ++ch) mismatches += read[ch] != static_cast<std::int32_t>(instrument->Count(ch));
        EXPECT_EQ(mismatches, 0);
    }

    testing::FakeHost host;
    testing::FakeLinkClock clock;
    SimulatedTransport transport;
    SimulatedInstrument* instrument = nullptr;
    std::unique_ptr<MainForm> form;
    std::filesystem::path dir;
    std::chrono::steady_clock::time_point start;
};

TEST_F(Soak, AWeekAtTenThousandCountsPerSecondLosesNothing) {
    // No preset time: the run lasts as long as the test polls.
    host.modalActions.push_back([](Form& dialog) {
        dialog.EnterText("PresetRT", "0");
        dialog.Click("OkButton");
    });
    form->Click("Button10");
    form->Click("McaStart");
    start = clock.now;
    ASSERT_TRUE((*form)["Timer1"].Enabled);

    // Warm-up: one hour, so that every buffer has reached its size before memory is measured.
    const auto window = [&] {
        for (int i = 0; i < 10; ++i) {
            clock.now += 100ms;
            Tick();
        }
        host.texts.clear();
    };
    const auto stepTo = [&](std::chrono::hours at) {
        clock.now = start + at - 1s;
        window();
    };
    stepTo(1h);
    Tick();
    CheckAgainstTheInstrument("after an hour");
    host.texts.clear();
    const long residentBefore = ResidentKiB();
    const std::size_t filesBefore = OpenFiles();

    bool wrapped = false;
    for (int hour = 2; hour <= 7 * 24; ++hour) {
        stepTo(std::chrono::hours(hour));
        ASSERT_EQ(form->State().Acq.Acquiring, 1) << "hour " << hour;
        wrapped = wrapped || form->State().Memory.CountsSoFar > 0xFFFFFFFFu;
        if (hour % 24 == 0) {
            Tick();
            CheckAgainstTheInstrument("day " + std::to_string(hour / 24));
            host.texts.clear();
        }
    }
    EXPECT_TRUE(wrapped);
    EXPECT_GT(form->State().Memory.CountsSoFar, 5'900'000'000u);
    EXPECT_EQ(OpenFiles(), filesBefore);
    if (!kSanitized) {
        EXPECT_LE(ResidentKiB(), residentBefore + 1024);
    }
}

}  // namespace
}  // namespace ztmca
