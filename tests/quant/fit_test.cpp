// The least-squares fit of the displayed spectrum against the loaded standards.
#include <gtest/gtest.h>

#include <cmath>

#include "quant/mlsq_fit.h"
#include "quant_fixture.h"

namespace ztmca {
namespace {

using testing::Peak;
using testing::PeakSpectrum;
using testing::QuantTest;
using testing::WriteSpectrum;

// FitTest adds two steps: Load takes the table from memory, and Fit fits the displayed spectrum
// against it. The cu and zn references each have one peak, of sigma 9, at channel 400 and 600
// respectively.
class FitTest : public QuantTest {
protected:
    // Loads the standards made so far from the table in memory.
    void Load() {
        // An empty path acts as a cancelled dialog: the table in memory is kept, and its spectra
        // are read from TableDirectory, which the fixture points at dir.
        host.paths = {""};
        quant.Dm().LoadStdTable(host);
        // This fails the test at once if any active standard's spectrum could not be read.
        ASSERT_TRUE(quant.Dm().ReferencesComplete());
    }
    // Fits the displayed spectrum with the loaded table.
    void Fit() {
        // The displayed counts and memorySize are copied into the fit workspace before each fit,
        // so a later Display change only reaches the next Fit.
        TakeMeasuredSpectrum(quant.Fit(), mainCounts, memorySize);
        ASSERT_TRUE(RunMlsqFit(quant.Fit(), quant.Dm(), true, host));
    }
    const std::vector<std::int32_t> cu = PeakSpectrum(1024, {{400, 9, 2000}});
    const std::vector<std::int32_t> zn = PeakSpectrum(1024, {{600, 9, 1500}});
};

// A standard fitted against its own spectrum has coefficient 1, so the K-ratio is exactly 100%.
// The expected error, 300 × sqrt(8 / A00), is rebuilt from B[0].
TEST_F(FitTest, AStandardFittedAgainstItselfIs100PercentWithItsThreeSigma) {
    WriteSpectrum(dir / "cu.dat", cu);
    MakeStandard(0, "Cu", "cu.dat", 370, 430);
    Load();
    Display(cu);
    Fit();
    const double a00 = quant.Fit().B[0];  // with x = 1, b equals A[0][0]
    EXPECT_FLOAT_EQ(Slot(0).KRatioPct, 100.0f);
    EXPECT_FLOAT_EQ(Slot(0).KRatioErrPct, static_cast<float>(300.0 * std::sqrt(8.0 / a00)));
}

// The windows 370..430 and 570..630 share no channel, so the cross term of A is zero and each
// ratio is B/A on its own. Heights 1200 of 2000 and 600 of 1500 give about 60% and 40%.
TEST_F(FitTest, WindowsThatDoNotOverlapGiveEachRatioOnItsOwn) {
    WriteSpectrum(dir / "cu.dat", cu);
    WriteSpectrum(dir / "zn.dat", zn);
    MakeStandard(0, "Cu", "cu.dat", 370, 430);
    MakeStandard(1, "Zn", "zn.dat", 570, 630);
    Load();
    Display(PeakSpectrum(1024, {{400, 9, 1200}, {600, 9, 600}}));
    Fit();
    const FitWorkspace& w = quant.Fit();
    // A has been inverted in place; the diagonal of the inverse of a diagonal matrix is 1/A.
    EXPECT_EQ(w.A[0][1], 0.0);
    // After the in-place inversion, A[0][0] holds 1/A00, so the ratio is B0 × that × 100.
    EXPECT_FLOAT_EQ(Slot(0).KRatioPct, static_cast<float>(w.B[0] * w.A[0][0] * 100.0));
    EXPECT_FLOAT_EQ(Slot(1).KRatioPct, static_cast<float>(w.B[1] * w.A[1][1] * 100.0));
    EXPECT_NEAR(Slot(0).KRatioPct, 60.0, 0.5);
    EXPECT_NEAR(Slot(1).KRatioPct, 40.0, 0.5);
}

// Each reference has a main peak plus a smaller one about 45 channels higher, and the windows
// 370..460 and 400..500 overlap. The cross terms are therefore nonzero, and the solve has to split
// the 0.6/0.4 mix.
TEST_F(FitTest, OverlappingPeaksAreSeparated) {
    const auto a = PeakSpectrum(1024, {{400, 9, 2000}, {445, 9, 270}});
    const auto b = PeakSpectrum(1024, {{430, 9, 2000}, {476, 9, 270}});
    WriteSpectrum(dir / "cu.dat", a);
    WriteSpectrum(dir / "zn.dat", b);
    MakeStandard(0, "Cu", "cu.dat", 370, 460);
    MakeStandard(1, "Zn", "zn.dat", 400, 500);
    Load();
    std::vector<std::int32_t> mix(1024);
    // The mix is truncated to integers, so the expected ratios are only met within 1%.
    for (int ch = 0; ch < 1024; ++ch) mix[ch] = static_cast<std::int32_t>(0.6 * a[ch] + 0.4 * b[ch]);
    Display(mix);
    Fit();
    EXPECT_NEAR(Slot(0).KRatioPct, 60.0, 1.0);
    EXPECT_NEAR(Slot(1).KRatioPct, 40.0, 1.0);
}

// Every slot is preset to 7%, so a write to any slot other than 2 and 5 would show. Heights 1000
// of 2000 give 50%, and 1500 of 1500 give 100%.
TEST_F(FitTest, ResultsLandInTheActiveSlotsOnly) {
    WriteSpectrum(dir / "cu.dat", cu);
    WriteSpectrum(dir / "zn.dat", zn);
    for (int s = 0; s < kStdSlots; ++s) Slot(s).KRatioPct = 7.0f;
    MakeStandard(2, "Cu", "cu.dat", 370, 430);
    MakeStandard(5, "Zn", "zn.dat", 570, 630);
    Load();
    Display(PeakSpectrum(1024, {{400, 9, 1000}, {600, 9, 1500}}));
    Fit();
    for (int s = 0; s < kStdSlots; ++s) {
        if (s == 2 || s == 5) continue;
        EXPECT_EQ(Slot(s).KRatioPct, 7.0f) << s;
    }
    EXPECT_NEAR(Slot(2).KRatioPct, 50.0, 0.5);
    EXPECT_NEAR(Slot(5).KRatioPct, 100.0, 0.5);
}

// Each case gives a zero pivot for the second standard. The FitError names "Std No. 5" (slot 4),
// and both preset K-ratios survive, so nothing is written unless the solve completes.
TEST_F(FitTest, ZeroPivotsEndTheFitNamingTheStandardAndChangeNoSlot) {
    WriteSpectrum(dir / "cu.dat", cu);
    struct Case {
        const char* What;
        int From, To;  // of the second standard, which uses cu.dat too
        const char* Named;
    };
    for (const Case c : {Case{"same window, same reference", 370, 430, "Std No. 5"},
                         Case{"a window where the reference is flat", 800, 860, "Std No. 5"},
                         Case{"an empty window", 500, 500, "Std No. 5"},
                         Case{"a window past channel 4095", 5000, 6000, "Std No. 5"}}) {
        // Both standards are rebuilt on every pass, so each case starts from the same table.
        MakeStandard(0, "Cu", "cu.dat", 370, 430);
        MakeStandard(4, "Cu2", "cu.dat", c.From, c.To);
        Slot(0).KRatioPct = 12.0f;
        Slot(4).KRatioPct = 13.0f;
        Load();
        Display(cu);
        TakeMeasuredSpectrum(quant.Fit(), mainCounts, memorySize);
        try {
            RunMlsqFit(quant.Fit(), quant.Dm(), true, host);
            // This is reached only if the fit returned instead of throwing.
            ADD_FAILURE() << c.What;
        } catch (const FitError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Named), std::string::npos) << c.What << ": " << e.what();
        }
        EXPECT_EQ(Slot(0).KRatioPct, 12.0f) << c.What;
        EXPECT_EQ(Slot(4).KRatioPct, 13.0f) << c.What;
    }
}

// Only the first 4096 channels take part, so the peak at 6000 is ignored. N still reports all 8192
// channels, and the filtered Y ends before channel 4082, as the top-hat test shows.
TEST_F(FitTest, An8192ChannelSpectrumIsFittedOnItsFirst4096Channels) {
    auto big = PeakSpectrum(8192, {{4000, 9, 2000}, {6000, 9, 2000}});
    WriteSpectrum(dir / "big.dat", big);
    // The window reaches past channel 4095: it is clipped to the arrays.
    MakeStandard(0, "Xx", "big.dat", 3950, 4300);
    Load();
    Display(big);
    Fit();
    EXPECT_FLOAT_EQ(Slot(0).KRatioPct, 100.0f);
    EXPECT_EQ(quant.Fit().N, 8192);
    EXPECT_NE(quant.Fit().Y[4000], 0.0);
    EXPECT_EQ(quant.Fit().Y[4082], 0.0);
}

// A 4096-channel flat spectrum fills the store first. The later 512-channel spectrum must leave
// channels 512 and up at zero, not at the earlier 500s.
TEST_F(FitTest, TheStoreBeyondTheSpectrumIsClearedBeforeAFit) {
    std::vector<std::int32_t> full(4096, 500);
    Display(full);
    TakeMeasuredSpectrum(quant.Fit(), mainCounts, 4096);
    Display(PeakSpectrum(512, {{250, 9, 1000}}));
    TakeMeasuredSpectrum(quant.Fit(), mainCounts, memorySize);
    EXPECT_EQ(quant.Fit().Counts[512], 0);
    EXPECT_EQ(quant.Fit().Counts[4095], 0);
    EXPECT_EQ(quant.Fit().N, 512);
}

// With no active standard, fitting changes no slot, and neither does fitting with memorySize 0.
TEST_F(FitTest, NoStandardsOrNoChannelsChangeNothing) {
    Slot(3).KRatioPct = 9.0f;
    Load();
    Display(cu);
    Fit();
    memorySize = 0;
    Fit();
    EXPECT_EQ(Slot(3).KRatioPct, 9.0f);
}

}  // namespace
}  // namespace ztmca
