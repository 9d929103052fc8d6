// "Subtract background..." and "Add spectra..." on the main form: the results in their work
// memory, their times and comments, and refusals that change nothing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "files/spectrum_file.h"
#include "support/main_form_fixture.h"

namespace ztmca {
namespace {

using testing::MainFormTest;

// The size of every spectrum these tests set up, unless a case gives another.
constexpr int kChannels = 1024;

struct SpectrumArithmetic : MainFormTest {
    // The spectrum on display: counts by channel, times in 0.1 s.
    void Display(std::int32_t (*count)(int), std::int32_t live, std::int32_t real) {
        SpectrumMemory& m = form->State().Memory;
        for (int ch = 0; ch < kChannels; ++ch) m.MainCounts[static_cast<std::size_t>(ch)] = count(ch);
        m.MemorySize = kChannels;
        m.CurrentName = "sample.dat";
        form->State().Acq.LiveTime = live;
        form->State().Acq.RealTime = real;
    }
    // k is 1-based, so WK1 is index 0. Only the first channels are written, and the header carries
    // that size, so a smaller value (512) or 0 gives a memory whose size differs from the
    // display's or that is empty.
    void Work(int k, std::int32_t (*count)(int), std::int32_t live, std::int32_t real, int channels = kChannels) {
        SpectrumMemory& m = form->State().Memory;
        const std::size_t i = static_cast<std::size_t>(k - 1);
        for (int ch = 0; ch < channels; ++ch) m.WorkCounts[i][static_cast<std::size_t>(ch)] = count(ch);
        m.WorkHeaders[i].MemorySize = static_cast<std::int16_t>(channels);
        m.WorkHeaders[i].LiveTime = live;
        m.WorkHeaders[i].RealTime = real;
    }
    // Runs a dialog from its menu item: its three lists' items chosen, then "Apply"; returns the
    // dialog's message.
    using Choices = std::array<std::pair<const char*, int>, 3>;
    // The queued action picks each list's item and clicks prefix + "Apply" once the menu click
    // opens the dialog; the message is read from the dialog after it closes, which is why the
    // dialog is passed in.
    std::string Run(const char* menu, const char* prefix, const Choices& choices, const Form& dialog) {
        host.modalActions.push_back([=](Form& d) {
            for (const auto& [list, item] : choices) d.SelectItem(list, item);
            d.Click(std::string(prefix) + "Apply");
        });
        form->Click(menu);
        return dialog[std::string(prefix) + "Message"].Text;
    }
    // The arguments are list items, as these tests use them: source 0 is WK1, 2 is WK3 and 3 a
    // file; target t is WK(t+1); scale 0 is by live time, 1 by real time.
    std::string Subtract(int source, int scale, int target) {
        return Run("SubtractBg1", "Bg", {{{"BgSource", source}, {"BgScale", scale}, {"BgTarget", target}}},
                   form->Arithmetic.BgDialog);
    }
    // Source item 0 is the spectrum on display and item k is WKk; target t is WK(t+1).
    std::string Add(int a, int b, int target) {
        return Run("AddSpectra1", "Add", {{{"AddSourceA", a}, {"AddSourceB", b}, {"AddTarget", target}}},
                   form->Arithmetic.AddDialog);
    }
    const ChannelArray& Wk(int k) const { return form->State().Memory.WorkCounts[static_cast<std::size_t>(k - 1)]; }
    const SpectrumHeader& WkHeader(int k) const { return form->State().Memory.WorkHeaders[static_cast<std::size_t>(k - 1)]; }
};

// Sample runs from 1000 to 1500 and Background from 400 to 700; at channel 1 they give 1037 and
// 413.
std::int32_t Sample(int ch) { return 1000 + (ch * 37) % 501; }
std::int32_t Background(int ch) { return 400 + (ch * 13) % 301; }

// The same spectrum with the same live times gives a factor of 6000/6000 = 1. WK2 is filled with
// background first, so every zero shows it was overwritten, and its times and size come from the
// display.
TEST_F(SpectrumArithmetic, ASpectrumLessItselfIsZeroEverywhere) {
    Display(Sample, 6000, 6500);
    Work(1, Sample, 6000, 6500);
    Work(2, Background, 1, 1);
    EXPECT_EQ(Subtract(0, 0, 1), "");
    EXPECT_EQ(host.modalForms.back(), "TSubtractBgDialog");
    for (int ch = 0; ch < kChannels; ++ch) ASSERT_EQ(Wk(2)[static_cast<std::size_t>(ch)], 0) << ch;
    EXPECT_EQ(WkHeader(2).LiveTime, 6000);
    EXPECT_EQ(WkHeader(2).RealTime, 6500);
    EXPECT_EQ(WkHeader(2).MemorySize, kChannels);
    EXPECT_EQ(HeaderComment(WkHeader(2)), "sample.dat - 1 x WK1");
    EXPECT_EQ(Text("Edit1"), "Subtracted into WK2");
}

TEST_F(SpectrumArithmetic, BackgroundScaledByTheRatioOfTheChosenTimesRoundedNegativesKept) {
    struct Case {
        int scale;               // 0 live, 1 real
        std::int32_t bgLive, bgReal;
        double factor;
        const char* comment;
    };
    // The factor is the sample's chosen time over the background's: live 6000/3000 = 2, real
    // 6500/2000 = 3.25, live 6000/18000 = 1/3, which the comment prints to six digits.
    const Case cases[] = {
        {0, 3000, 9000, 2.0, "sample.dat - 2 x WK3"},         // half the live time: twice the background
        {1, 9000, 2000, 3.25, "sample.dat - 3.25 x WK3"},     // by the real times, whatever the live ones
        {0, 18000, 1, 1.0 / 3.0, "sample.dat - 0.333333 x WK3"},  // a factor that needs rounding
    };
    for (const Case& c : cases) {
        Display(Sample, 6000, 6500);
        Work(3, Background, c.bgLive, c.bgReal);
        ASSERT_EQ(Subtract(2, c.scale, 0), "") << c.comment;
        bool negative = false;
        for (int ch = 0; ch < kChannels; ++ch) {
            const double exact = Sample(ch) - c.factor * Background(ch);
            const std::int32_t got = Wk(1)[static_cast<std::size_t>(ch)];
            // Each channel must be within 0.5 of the exact value, that is, rounded to the nearest
            // count.
            ASSERT_LE(std::fabs(got - exact), 0.5) << c.comment << " channel " << ch;
            negative = negative || got < 0;
        }
        // Only the 3.25 case must go below zero: at channel 0, 1000 - 3.25 x 400 = -300.
        EXPECT_TRUE(negative || c.factor < 3.0) << "negative results are kept";
        EXPECT_EQ(HeaderComment(WkHeader(1)), c.comment);
    }
}

TEST_F(SpectrumArithmetic, ZeroTimesAndOtherSizesAreRefusedAndChangeNothing) {
    struct Case {
        std::int32_t sampleLive, bgLive, bgReal;
        int scale;
        int bgChannels;
        const char* why;
    };
    // Each case breaks one rule. WK2, the target, is filled with Sample and times 77/88 first, so
    // the checks show that the refusal left it unchanged.
    const Case cases[] = {
        {6000, 0, 100, 0, kChannels, "live time of WK1 is 0: nothing subtracted"},
        {0, 100, 100, 0, kChannels, "live time of sample.dat is 0: nothing subtracted"},
        {6000, 100, 0, 1, kChannels, "real time of WK1 is 0: nothing subtracted"},
        {6000, 100, 100, 0, 512, "sample.dat has 1024 channels, WK1 512"},
        {6000, 100, 100, 0, 0, "WK1 holds no spectrum"},
    };
    for (const Case& c : cases) {
        Display(Sample, c.sampleLive, 6500);
        Work(1, Background, c.bgLive, c.bgReal, c.bgChannels);
        Work(2, Sample, 77, 88);
        const ChannelArray before = Wk(2);
        EXPECT_EQ(Subtract(0, c.scale, 1), c.why);
        EXPECT_EQ(Text("Edit1"), "Error ! Subtract BG");
        EXPECT_EQ(form->Why(), c.why);
        EXPECT_EQ(form->Arithmetic.BgDialog.Result, ModalResult::Cancel) << "the dialog stayed open until closed";
        EXPECT_EQ(Wk(2), before) << c.why;
        EXPECT_EQ(WkHeader(2).LiveTime, 77);
    }
}

TEST_F(SpectrumArithmetic, BackgroundFromASpectrumFile) {
    // The process id in the name keeps concurrent test runs from sharing the file. Its live time
    // of 3000 against the display's 6000 gives a factor of 2, so the exact result is an integer.
    const std::string path = (std::filesystem::temp_directory_path() / ("bg-" + std::to_string(::getpid()) + ".dat")).string();
    SpectrumHeader header;
    header.MemorySize = kChannels;
    header.LiveTime = 3000;
    header.RealTime = 3100;
    std::vector<std::int32_t> counts(kChannels);
    for (int ch = 0; ch < kChannels; ++ch) counts[static_cast<std::size_t>(ch)] = Background(ch);
    const std::vector<std::uint8_t> bytes = EncodeSpectrumFile(header, counts);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    Display(Sample, 6000, 6500);
    // The host's file dialog returns this path when source item 3 asks for a file.
    host.paths = {path};
    EXPECT_EQ(Subtract(3, 0, 2), "");
    // Removed once the subtraction has read it, since the result is already in WK3.
    std::filesystem::remove(path);
    for (int ch = 0; ch < kChannels; ++ch)
        ASSERT_EQ(Wk(3)[static_cast<std::size_t>(ch)], Sample(ch) - 2 * Background(ch)) << ch;
    EXPECT_EQ(HeaderComment(WkHeader(3)), "sample.dat - 2 x " + std::filesystem::path(path).filename().string());
}

TEST_F(SpectrumArithmetic, AddSpectraSumsChannelsAndTimesIntoTheShownWorkMemory) {
    Display(Sample, 6000, 6500);
    Work(1, Background, 3000, 3100);
    // With WK2 on display, the sum into WK2 also shows in the main counts; Display then refills
    // the main memory as the first source.
    form->Click("Mem2Spec");  // WK2 (empty) on display: the sum shows at once
    Display(Sample, 6000, 6500);
    EXPECT_EQ(Add(0, 1, 1), "");
    EXPECT_EQ(host.modalForms.back(), "TAddSpectraDialog");
    for (int ch = 0; ch < kChannels; ++ch) {
        ASSERT_EQ(Wk(2)[static_cast<std::size_t>(ch)], Sample(ch) + Background(ch)) << ch;
        ASSERT_EQ(form->State().Memory.MainCounts[static_cast<std::size_t>(ch)], Sample(ch) + Background(ch)) << ch;
    }
    // The times add: 6000 + 3000 live, 6500 + 3100 real.
    EXPECT_EQ(WkHeader(2).LiveTime, 9000);
    EXPECT_EQ(WkHeader(2).RealTime, 9600);
    EXPECT_EQ(form->State().Memory.CurrentName, "sample.dat + WK1");

    // A 512-channel WK3 against WK2's 1024 is refused, and WK1, the target, keeps its counts.
    Work(3, Background, 1, 1, 512);
    const ChannelArray before = Wk(1);
    EXPECT_EQ(Add(2, 3, 0), "WK2 has 1024 channels, WK3 512; nothing added");
    EXPECT_EQ(Wk(1), before);
}

}  // namespace
}  // namespace ztmca
