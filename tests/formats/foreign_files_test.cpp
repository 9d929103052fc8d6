// Files as other programs and instruments write them: variants of the formats that were read wrong
// or refused, each read right, and whatever is dropped said in the notice.
#include <gtest/gtest.h>

#include <numeric>

#include "formats/exchange_fixture.h"
#include "formats/exchange_text.h"

namespace ztmca::testing {
namespace {

std::vector<std::int32_t> First(const DecodedSpectrum& d, std::size_t n) {
    return {d.Spectrum.Counts.begin(), d.Spectrum.Counts.begin() + static_cast<std::ptrdiff_t>(n)};
}

std::array<int, 6> Start(const DecodedSpectrum& d) {
    const SpectrumHeader& h = d.Spectrum.Header;
    return {h.Year, h.Month, h.Day, h.Hour, h.Minute, h.Second};
}

bool Has(const std::string& notice, std::string_view part) { return notice.find(part) != std::string::npos; }

// "Compression" in place of the schema's compressionCode, with the spellings in use: the zero runs
// are expanded, not taken as counts.
TEST(ForeignFiles, CountedZeroesUnderEitherAttributeNameAndSpelling) {
    const DecodedSpectrum d = Decoded(Format("n42"), ReadBytes(DataPath("counted-attribute.n42")));
    EXPECT_EQ(d.ChannelsInFile, 12);
    EXPECT_EQ(First(d, 12), (std::vector<std::int32_t>{7, 0, 12, 57, 230, 61, 3, 1, 0, 0, 0, 0}));
    EXPECT_EQ(std::accumulate(d.File.Counts.begin(), d.File.Counts.end(), 0), 371);

    const std::string n42 = Example("example.n42");
    for (const char* attribute : {"compressionCode=\"CountedZeros\"", "Compression=\"CountedZeroes\"",
                                  "Compression=\"countedzeros\"", "compressionCode=\"Counted Zeroes\""}) {
        const std::string text = Replaced(n42, "compressionCode=\"None\">7 0 12", std::string(attribute) + ">7 0 1 12");
        EXPECT_EQ(Decoded(Format("n42"), TextBytes(text)).ChannelsInFile, 8) << attribute;
    }
    // A compression nobody here knows is refused, never read as plain counts.
    DecodedSpectrum d2;
    std::string error;
    EXPECT_FALSE(Format("n42").Decode(TextBytes(Replaced(n42, "compressionCode=\"None\"", "Compression=\"GZip\"")), d2, error));
    EXPECT_EQ(error, "<ChannelData>: compression \"GZip\" is not read");
}

// A calibration given as channel boundaries names the channel count: a ChannelData that holds
// another number of channels is said.
TEST(ForeignFiles, ChannelDataDisagreeingWithTheCalibrationIsSaid) {
    const std::string text = Replaced(Example("example.n42"), "<CoefficientValues>",
                                      "<EnergyBoundaryValues>0 1 2 3 4 5</EnergyBoundaryValues><CoefficientValues>");
    const DecodedSpectrum d = Decoded(Format("n42"), TextBytes(text));
    EXPECT_TRUE(Has(d.Notice, "<ChannelData> holds 8 channels where the calibration's energy boundaries give 5"))
        << d.Notice;
    EXPECT_TRUE(Has(d.ReadNotice, "energy boundaries give 5"));
}

TEST(ForeignFiles, ClockTimesOnTheTwelveHourClockAndWithFractions) {
    struct Case {
        const char* Text;
        std::array<int, 3> Time;
    };
    for (const Case c : {Case{"3:12:28 PM", {15, 12, 28}}, Case{"3:12:28PM", {15, 12, 28}},
                         Case{"12:00:05 AM", {0, 0, 5}}, Case{"12:30:00 pm", {12, 30, 0}},
                         Case{"13:41:07.0", {13, 41, 7}}, Case{"9:05", {9, 5, 0}}, Case{"23:59:60", {23, 59, 60}}}) {
        int h = -1, m = -1, s = -1;
        EXPECT_TRUE(ParseClock(c.Text, h, m, s)) << c.Text;
        EXPECT_EQ((std::array{h, m, s}), c.Time) << c.Text;
    }
    for (const char* bad : {"13:00 PM", "0:10 AM", "24:00", "12:60", "3", "3::12", "3:12:28.", "3.5:12", "PM", "",
                            "3:12:28 XM"}) {
        int h = 0, m = 0, s = 0;
        EXPECT_FALSE(ParseClock(bad, h, m, s)) << bad;
    }
}

// Every format that holds a clock time reads AM/PM; a time that cannot be read costs the start
// (said), never the spectrum and never a misread hour.
TEST(ForeignFiles, TwelveHourStartsAreReadAndUnreadableOnesDropped) {
    struct Case {
        const char* Format;
        std::string Text;
        std::array<int, 6> Start;  // all 0: dropped
        const char* Notice;
    };
    const std::string n42 = Example("example.n42"), spe = Example("example.spe"), msa = Example("example.msa");
    const Case cases[] = {
        {"n42", Replaced(n42, "2024-03-05T14:07:09", "2014-01-12T3:12:28 PM"), {2014, 1, 12, 15, 12, 28}, ""},
        {"n42", Replaced(n42, "2024-03-05T14:07:09", "2014-01-12T03:12:28.250+01:00"), {2014, 1, 12, 3, 12, 28}, ""},
        {"n42", Replaced(n42, "2024-03-05T14:07:09", "2014-01-12T15:12:28 PM"), {0, 0, 0, 0, 0, 0},
         "<StartDateTime> \"2014-01-12T15:12:28 PM\" is no date and time: start dropped"},
        {"spe", Replaced(spe, "03/05/2024 14:07:09", "01/12/2014 3:12:28 PM"), {2014, 1, 12, 15, 12, 28}, ""},
        {"spe", Replaced(spe, "03/05/2024 14:07:09", "09/17/2012 13:41:07.0"), {2012, 9, 17, 13, 41, 7}, ""},
        {"spe", Replaced(spe, "03/05/2024 14:07:09", "05.03.2024"), {0, 0, 0, 0, 0, 0},
         "line 6: $DATE_MEA: \"05.03.2024\" is not mm/dd/yyyy hh:mm:ss, start dropped"},
        {"spe", Replaced(spe, "03/05/2024 14:07:09", "13/05/2024 14:07:09"), {0, 0, 0, 0, 0, 0},
         "start 2024-13-05 14:07:09 is no date and time: dropped"},
        {"msa", Replaced(msa, "14:07", "2:07 PM"), {2024, 3, 5, 14, 7, 0}, ""},
        {"csv", "LiveTime: 118.2\r\nRealTime: 120.5 s\r\nStartTime: 2014-01-12 3:12:28 PM\r\n" + Example("example.csv"),
         {2014, 1, 12, 15, 12, 28}, ""},
        {"csv", "StartTime: 12/01/2014\r\n" + Example("example.csv"), {0, 0, 0, 0, 0, 0},
         "line 1: start \"12/01/2014\" is no date and time, dropped"},
        {"msa", Replaced(msa, "14:07", "14h07"), {0, 0, 0, 0, 0, 0}, "line 5: #TIME \"14h07\" is not HH:MM, no start taken"},
    };
    for (const Case& c : cases) {
        const DecodedSpectrum d = Decoded(Format(c.Format), TextBytes(c.Text));
        EXPECT_EQ(Start(d), c.Start) << c.Text.substr(0, 0) << c.Notice;
        EXPECT_EQ(d.ChannelsInFile, 8);
        EXPECT_EQ(d.ReadNotice, c.Notice);
    }
}

// "Energy Loss (eV)" is eV: converted to keV and said; a unit that is no energy keeps the numbers
// with its text; channel units mean no calibration.
TEST(ForeignFiles, EmsaUnitsOtherThanKeV) {
    const DecodedSpectrum loss = Decoded(Format("msa"), ReadBytes(DataPath("energy-loss.msa")));
    ASSERT_TRUE(loss.Spectrum.Calibrated);
    EXPECT_EQ(loss.Spectrum.Unit, "keV");
    EXPECT_FLOAT_EQ(loss.Spectrum.Offset, 0.52013f);
    EXPECT_FLOAT_EQ(loss.Spectrum.Gain, 0.0031f);
    EXPECT_EQ(loss.ReadNotice, "energy unit \"Energy Loss (eV)\" read as eV");
    ASSERT_EQ(loss.File.CoefficientsKeV.size(), 3u);
    EXPECT_NEAR(loss.File.CoefficientsKeV[0], 0.52013, 1e-12);

    const std::string msa = Example("example.msa");
    const DecodedSpectrum nm = Decoded(Format("msa"), TextBytes(Replaced(msa, "#XUNITS      : eV", "#XUNITS      : nm")));
    ASSERT_TRUE(nm.Spectrum.Calibrated);
    EXPECT_EQ(nm.Spectrum.Unit, "nm");
    EXPECT_EQ(nm.Spectrum.Gain, 750.0f);
    EXPECT_EQ(nm.ReadNotice, "energy unit \"nm\" is not eV, keV or MeV: calibration kept in \"nm\"");
    EXPECT_TRUE(nm.File.CoefficientsKeV.empty());
    const DecodedSpectrum channel =
        Decoded(Format("msa"), TextBytes(Replaced(msa, "#XUNITS      : eV", "#XUNITS      : Channel")));
    EXPECT_FALSE(channel.Spectrum.Calibrated);
    EXPECT_EQ(channel.ReadNotice, "");
}

// The data decide over #NPOINTS; a malformed or empty #DATE costs the start only.
TEST(ForeignFiles, EmsaPointCountAndDateAreCheckedNotRequired) {
    const std::string msa = Example("example.msa");
    struct Case {
        std::string Text;
        std::size_t Channels;
        bool HasStart;
        const char* Notice;
    };
    const Case cases[] = {
        {Replaced(msa, "#NPOINTS     : 8.", "#NPOINTS     : 7."), 8, true, "#NPOINTS says 7, the data hold 8: the data taken"},
        {Replaced(msa, "1.,\r\n#END", "1.,\r\n4.,\r\n#END"), 9, true, "#NPOINTS says 8, the data hold 9: the data taken"},
        {Replaced(msa, "05-MAR-2024", "2024-03-05"), 8, false, "line 4: #DATE \"2024-03-05\" is not DD-MMM-YYYY, no start taken"},
        {Replaced(msa, "05-MAR-2024", ""), 8, false, "line 4: #DATE is empty, no start taken"},
    };
    for (const Case& c : cases) {
        const DecodedSpectrum d = Decoded(Format("msa"), TextBytes(c.Text));
        EXPECT_EQ(static_cast<std::size_t>(d.ChannelsInFile), c.Channels) << c.Notice;
        EXPECT_EQ(d.Spectrum.HasStartDate(), c.HasStart) << c.Notice;
        EXPECT_EQ(d.ReadNotice, c.Notice);
    }
}

// The content names the format; the extension only decides for content that names none.
TEST(ForeignFiles, FormatsAreKnownByTheirContent) {
    struct Case {
        const char* File;
        const char* Extension;
        const char* Format;
    };
    for (const Case c : {Case{"example.csv", "txt", "csv"}, Case{"example.spe", "txt", "spe"},
                         Case{"example.msa", "txt", "msa"}, Case{"example.n42", "xml", "n42"},
                         Case{"n42-2006.n42", "xml", "n42"}, Case{"example.chn", "bin", "chn"},
                         Case{"example.spe", "csv", "spe"}, Case{"example.csv", "spe", "csv"}}) {
        const FileFormat* format = ExchangeFormatOf(ReadBytes(DataPath(c.File)), c.Extension);
        ASSERT_NE(format, nullptr) << c.File;
        EXPECT_EQ(format->Id, c.Format) << c.File << " as ." << c.Extension;
    }
    EXPECT_TRUE(ExchangeOpenFilter().ends_with("|CSV(*.csv)|*.csv|any file(*)|*"));
    const std::vector<std::uint8_t> binary = {1, 0, 2, 0};
    EXPECT_EQ(ExchangeFormatOf(binary, "spe")->Id, "spe");
    EXPECT_EQ(ExchangeFormatOf(binary, "txt"), nullptr);
    EXPECT_EQ(ExchangeFormatOf({}, "txt"), nullptr);
}

// The 2006 edition: first spectrum, its times as durations, the calibration its CalibrationIDs
// name (not the FWHM one before it), counted zeroes under "Compression".
TEST(ForeignFiles, N42Of2006) {
    const DecodedSpectrum d = Decoded(Format("n42"), ReadBytes(DataPath("n42-2006.n42")));
    EXPECT_EQ(d.ChannelsInFile, 8);
    EXPECT_EQ(First(d, 8), (std::vector<std::int32_t>{3, 0, 0, 5, 9, 4, 0, 1}));
    EXPECT_EQ(d.Spectrum.Header.RealTime, 600);
    EXPECT_EQ(d.Spectrum.Header.LiveTime, 595);
    EXPECT_EQ(Start(d), (std::array<int, 6>{2003, 11, 22, 23, 45, 19}));
    EXPECT_EQ(d.File.CoefficientsKeV, (std::vector<double>{-2.76, 3.01, 0.0004}));
    EXPECT_EQ(d.Spectrum.Instrument, "Example Portal");
    EXPECT_EQ(d.Spectrum.CommentBox, "hand-made 2006 example");
    EXPECT_EQ(d.ReadNotice, "first of 2 spectra taken");

    // Only a polynomial is read; another model is said and left out.
    const std::string other = Replaced(Example("n42-2006.n42"), "Model=\"Polynomial\"><Coefficients>-2.76",
                                       "Model=\"FullRangeFraction\"><Coefficients>-2.76");
    const DecodedSpectrum f = Decoded(Format("n42"), TextBytes(other));
    EXPECT_FALSE(f.Spectrum.Calibrated);
    EXPECT_TRUE(Has(f.ReadNotice, "energy calibration of model \"FullRangeFraction\" not read"));
}

// Fields that programs write differently: the rule each reader follows, and the notice when a file
// breaks it.
TEST(ForeignFiles, FieldsWrittenDifferentlyFollowOneRuleAndSayWhenBroken) {
    struct Case {
        const char* Format;
        std::string Text;
        std::int32_t Channel0;  // the count taken as channel 0
        const char* Notice;
    };
    const std::string spe = Example("example.spe");
    const Case cases[] = {
        {"spe", Replaced(spe, "0 7\r\n", "1 8\r\n"), 7, "line 10: $DATA: first channel 1, the counts are taken from channel 0"},
        {"spe", Replaced(spe, "118.24 120.5", "120.5 118.24"), 7,
         "line 8: $MEAS_TIM: live time 120.5 s is longer than real time 118.24 s; taken as written, live first"},
        {"csv", "Channel,Counts\r\n1,5\r\n2,6\r\n", 5, "line 2: first channel 1, the counts are taken from channel 0"},
        {"csv", "Channel,Counts\r\n0,5\r\n1,6\r\n", 5, ""},
        {"n42", Replaced(Example("example.n42"), "PT2M0.5S", "PT120.500000S"), 7, ""},
    };
    for (const Case& c : cases) {
        const DecodedSpectrum d = Decoded(Format(c.Format), TextBytes(c.Text));
        EXPECT_EQ(d.Spectrum.Counts[0], c.Channel0) << c.Notice;
        EXPECT_EQ(d.ReadNotice, c.Notice);
    }
    std::vector<std::uint8_t> chn = ReadBytes(DataPath("example.chn"));
    chn[28] = 2;
    EXPECT_EQ(Decoded(Format("chn"), chn).ReadNotice, "byte 28: first channel 2, the counts are taken from channel 0");
}

}  // namespace
}  // namespace ztmca::testing
