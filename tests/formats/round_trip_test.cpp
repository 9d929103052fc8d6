// Every exchange format written and read back: same counts, times, start and calibration within
// what the format holds.
#include <gtest/gtest.h>

#include <cmath>

#include "formats/exchange_fixture.h"
#include "formats/export_facts.h"

namespace ztmca::testing {
namespace {

// One row per exchange format: which parts of a spectrum a write followed by a read gives back.
// StartSeconds is false where a start is kept only to the minute.
struct Carries {
    std::string_view Id;
    bool Times;
    bool Start;
    bool StartSeconds;
    bool Comment;
    bool Rois;
};

// Row order must be the order of ExchangeFormats(). The table test checks that Ids, filter indexes
// and extensions all line up with this array.
constexpr Carries kCarries[] = {
    {"n42", true, true, true, true, false}, {"spe", true, true, true, true, true},
    {"chn", true, true, true, true, false}, {"msa", true, true, false, true, false},
    {"csv", false, false, false, false, false},
};

// Each TEST_P runs once per row of kCarries. INSTANTIATE_TEST_SUITE_P below names each instance
// after the format Id.
class RoundTrip : public ::testing::TestWithParam<Carries> {};

TEST_P(RoundTrip, GivesBackTheSpectrumWithinTheFormatsResolution) {
    const Carries c = GetParam();
    // Two channel counts are tried, so a format cannot pass only at one size.
    for (const int channels : {512, 8192}) {
        const SpectrumSnapshot in = SampleSpectrum(channels);
        // A single encode followed by a decode, with no file on disk.
        const DecodedSpectrum d = Decoded(Format(c.Id), Encoded(Format(c.Id), in));
        const SpectrumSnapshot& out = d.Spectrum;
        ASSERT_EQ(out.MemorySize, channels);
        EXPECT_EQ(d.ChannelsInFile, channels);
        EXPECT_TRUE(d.Notice.empty()) << d.Notice;
        // An ASSERT, so the first wrong channel stops the case and is named by its index instead
        // of flooding the log.
        for (int i = 0; i < channels; ++i) ASSERT_EQ(out.Counts[static_cast<std::size_t>(i)], in.Counts[static_cast<std::size_t>(i)]) << i;
        // Every format, CSV included, must bring back a keV calibration. Gain is allowed a
        // relative 1e-6, and offset an absolute 1e-6.
        ASSERT_TRUE(out.Calibrated);
        EXPECT_EQ(out.Unit, "keV");
        EXPECT_NEAR(out.Gain, in.Gain, 1e-6 * in.Gain);
        EXPECT_NEAR(out.Offset, in.Offset, 1e-6);
        // Holds for every format, whatever the source spectrum had there.
        EXPECT_EQ(out.Header.CalibrationMarker, 0.0f);
        if (c.Times) {
            EXPECT_EQ(out.Header.LiveTime, in.Header.LiveTime);
            EXPECT_EQ(out.Header.RealTime, in.Header.RealTime);
        }
        if (c.Start) {
            const SpectrumHeader& h = out.Header;
            EXPECT_EQ((std::array{h.Year, h.Month, h.Day, h.Hour, h.Minute}), (std::array<std::int16_t, 5>{2024, 3, 5, 14, 7}));
            // Formats without seconds give back 0 seconds, not the written 9.
            EXPECT_EQ(h.Second, c.StartSeconds ? 9 : 0);
        } else {
            // Formats without a start must read back with no start date at all, not a zero or
            // default date.
            EXPECT_FALSE(out.HasStartDate());
        }
        EXPECT_EQ(out.CommentBox, c.Comment ? "brass sample" : "");
        // Only SPE keeps regions. When it does, the region's channel limits survive exactly.
        EXPECT_EQ(out.Rois[0].On, c.Rois);
        if (c.Rois) {
            EXPECT_EQ(out.Header.RoiLch[1], 300);
            EXPECT_EQ(out.Header.RoiHch[1], 330);
        }
    }
}

// The operator's unit is converted to keV; any other unit exports as channels, with a remark
// where the format has room for one, and reads back as no calibration.
TEST_P(RoundTrip, ConvertsEnergyUnitsAndWritesUnknownUnitsAsChannels) {
    const Carries c = GetParam();
    // The expectations below imply SampleSpectrum's 0.0125 gain per channel. In eV that is
    // 0.0125e-3 keV. In MEV, the unit matched without regard to case, it is 12.5 keV, and the
    // offset of -0.0625 becomes -62.5 keV.
    const SpectrumSnapshot ev = SampleSpectrum(512, "eV");
    const SpectrumSnapshot mev = SampleSpectrum(512, "MEV");
    const DecodedSpectrum fromEv = Decoded(Format(c.Id), Encoded(Format(c.Id), ev));
    const DecodedSpectrum fromMev = Decoded(Format(c.Id), Encoded(Format(c.Id), mev));
    EXPECT_NEAR(fromEv.Spectrum.Gain, 0.0125e-3, 1e-6 * 0.0125e-3);
    EXPECT_NEAR(fromMev.Spectrum.Gain, 12.5, 1e-5);
    EXPECT_NEAR(fromMev.Spectrum.Offset, -62.5, 1e-4);

    // "Ch" and an empty unit both mean no energy calibration.
    for (const char* unit : {"Ch", ""}) {
        SpectrumSnapshot channels = SampleSpectrum(512, unit);
        const std::vector<std::uint8_t> bytes = Encoded(Format(c.Id), channels);
        const std::string text(bytes.begin(), bytes.end());
        // Whatever the format writes, reading it back must not claim a calibration.
        EXPECT_FALSE(Decoded(Format(c.Id), bytes).Spectrum.Calibrated) << unit;
        // CHN is binary, so it gets no text checks.
        if (c.Id == "chn") continue;
        if (c.Id == "csv") {
            // CSV shows the missing calibration by its header: a Channel column and no energy
            // column.
            EXPECT_TRUE(text.starts_with("Channel,Counts\r\n"));
        } else {
            // Text formats other than CSV carry the channels remark somewhere in the file.
            EXPECT_NE(text.find(kChannelsRemark), std::string::npos);
        }
        if (c.Id == "n42") {
            // N42 still writes coefficients, 0 1 0, which make each channel's energy equal to its
            // number.
            EXPECT_NE(text.find("<CoefficientValues>0 1 0</CoefficientValues>"), std::string::npos);
        }
    }
}

// A spectrum without a start date or real time (the start-up state) is written without them where
// the format allows it, and refused by N42 with what is missing.
TEST_P(RoundTrip, WritesWithoutStartAndRealTimeOrRefusesByName) {
    const Carries c = GetParam();
    SpectrumSnapshot s = SampleSpectrum(512);
    // A zero year stands for no start date. Both times are also zero, as in the start-up state.
    s.Header.Year = 0;
    s.Header.RealTime = 0;
    s.Header.LiveTime = 0;
    std::vector<std::uint8_t> bytes;
    std::string error;
    // Encode is called directly, not through Encoded, because for N42 the failure and its message
    // are what is under test.
    const bool written = Format(c.Id).Encode(s, bytes, error);
    if (c.Id == "n42") {
        EXPECT_FALSE(written);
        // The message names each thing that is missing, here both.
        EXPECT_EQ(error, "N42 needs a start date and a real time: this spectrum has no start date and no real time");
        // No decode for N42, since nothing was written.
        return;
    }
    ASSERT_TRUE(written) << error;
    const DecodedSpectrum d = Decoded(Format(c.Id), bytes);
    EXPECT_FALSE(d.Spectrum.HasStartDate());
    EXPECT_EQ(d.Spectrum.Header.RealTime, 0);
    // One count is checked to show the data survived the missing header facts.
    EXPECT_EQ(d.Spectrum.Counts[7], s.Counts[7]);
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip, ::testing::ValuesIn(kCarries),
                         [](const auto& info) { return std::string(info.param.Id); });

// The table, the open-dialog filter indexes and the extension lookup must agree row for row.
TEST(ExchangeTable, EveryRowHasBothCodecsAndTheFiltersFollowTheTable) {
    ASSERT_EQ(ExchangeFormats().size(), std::size(kCarries));
    for (std::size_t i = 0; i < ExchangeFormats().size(); ++i) {
        const FileFormat& f = ExchangeFormats()[i];
        EXPECT_EQ(f.Id, kCarries[i].Id);
        EXPECT_TRUE(f.Encode && f.Decode);
        EXPECT_EQ(ExchangeFormatByFilterIndex(static_cast<int>(i)), &f);
        // An extension is found with a leading dot, and (see "SPE") without one and in any case.
        EXPECT_EQ(ExchangeFormatByExtension("." + std::string(f.Extension)), &f);
    }
    EXPECT_EQ(ExchangeFormatByExtension("SPE"), &Format("spe"));
    EXPECT_EQ(ExchangeFormatByExtension("dat"), nullptr);
    // Index 5 is one past the five rows.
    EXPECT_EQ(ExchangeFormatByFilterIndex(5), nullptr);
    // The first filter entry lists every extension in table order.
    EXPECT_EQ(ExchangeOpenFilter().substr(0, 52), "spectrum files(*.n42;*.spe;*.chn;*.msa;*.csv)|*.n42;");
    // A dot in a directory name gives no extension. For "x.tar.N42" only the last part is taken,
    // with its case kept.
    EXPECT_EQ(ExtensionOf("/a.b/c"), "");
    EXPECT_EQ(ExtensionOf("dir/x.tar.N42"), "N42");
}

// A comment line that looks like a block header stays text.
TEST(ExchangeText, SpeCommentLinesNeverStartABlock) {
    SpectrumSnapshot s = SampleSpectrum(512);
    // A comment line that reads "$DATA:" comes back with a leading space, so the reader sees text
    // and not a block. A file name of "$ROI:" must not start a block either.
    s.CommentBox = "first\n$DATA:\nlast";
    s.FileName = "$ROI:";
    const DecodedSpectrum d = Decoded(Format("spe"), Encoded(Format("spe"), s));
    EXPECT_EQ(d.Spectrum.CommentBox, "first\n $DATA:\nlast");
    // The block did not cut the data short.
    EXPECT_EQ(d.ChannelsInFile, 512);
}

// Numbers are written with a decimal point and text is cut to the format's limits without
// splitting a character, whatever the comment holds.
TEST(ExchangeText, CommentsAreCutWholeAndEmsaStaysAscii) {
    SpectrumSnapshot s = SampleSpectrum(512);
    // The first é makes the comment 63 characters once it is folded to a plain "e".
    s.CommentBox = std::string(62, 'x') + "\xC3\xA9t\xC3\xA9 \xE6\x97\xA5";  // "x..xété 日"
    const std::vector<std::uint8_t> chn = Encoded(Format("chn"), s);
    const std::size_t sample = 32 + 4 * 512 + 320;
    // The byte before the comment text holds its length, 63. The "t" after it is not kept.
    EXPECT_EQ(chn[sample], 63);
    EXPECT_EQ(std::string(chn.begin() + sample + 1, chn.begin() + sample + 64), std::string(62, 'x') + "e");
    const std::vector<std::uint8_t> msa = Encoded(Format("msa"), s);
    // Every MSA byte is printable ASCII or a line end, so the é is folded and the character after
    // the space is dropped.
    for (const std::uint8_t b : msa) ASSERT_TRUE(b == '\r' || b == '\n' || (b >= 32 && b < 127)) << int(b);
    const std::string text(msa.begin(), msa.end());
    EXPECT_NE(text.find("#TITLE       : " + std::string(62, 'x') + "et\r\n"), std::string::npos);
    // Numbers use a decimal point, and gain and offset appear as written in the sample.
    EXPECT_NE(text.find("#XPERCHAN    : 0.0125\r\n"), std::string::npos);
    EXPECT_NE(text.find("#OFFSET      : -0.0625\r\n"), std::string::npos);
}

}  // namespace
}  // namespace ztmca::testing
