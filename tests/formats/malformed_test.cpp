// Readers refuse damaged files with the line or byte where it shows, and accept the line ends,
// byte-order mark and blanks that the common readers accept.
#include <gtest/gtest.h>

#include "formats/exchange_fixture.h"
#include "formats/n42_format.h"

namespace ztmca::testing {
namespace {

// One damaged input per row: the format Id whose decoder gets it, the text handed over as bytes,
// and the exact error that decoder must give.
struct Bad {
    const char* Format;
    std::string Text;
    const char* Error;
};

// Most rows edit a known-good example with Replaced, so the line named in the message is the line
// the edit touched, and the rest of the file stays valid.
TEST(Malformed, FilesAreRefusedNamingWhere) {
    const std::string spe = Example("example.spe");
    const std::string msa = Example("example.msa");
    const std::string n42 = Example("example.n42");
    const Bad cases[] = {
        {"spe", "", "line 1: not an SPE file (no \"$\" block)"},
        {"spe", Replaced(spe, "230\r\n", "2,30\r\n"), "line 15: count is not a number"},
        {"spe", Replaced(spe, "0 7\r\n", "0 8\r\n"), "line 19: $DATA: 8 counts for 9 channels"},
        {"spe", Replaced(spe, "0 7\r\n", "0 6\r\n"), "line 18: more counts than the channel range 0 6"},
        {"spe", Replaced(spe, "118.24 120.5", "118,24 120,5"), "line 8: $MEAS_TIM: is not \"live real\""},
        {"spe", Replaced(spe, "$DATA:", "$DATUM:"), "no $DATA: block"},
        {"msa", "#TITLE : x\r\n", "line 1: not an EMSA/MAS file (#FORMAT first)"},
        {"msa", Replaced(msa, "750.0", "750,0"), "line 12: #XPERCHAN is not a number"},
        {"msa", Replaced(msa, "57.,", "5 7.,"), "line 21: value is not a number"},
        {"csv", "Channel,Counts\r\n0,1\r\n1,2,3\r\n", "line 3: 3 columns where the first row has 2"},
        {"csv", "Channel,Counts\r\n0,1\r\n1,x\r\n", "line 3: not a row of numbers"},
        {"csv", "Channel,Counts\r\n", "line 2: no rows of numbers"},
        {"n42", "<RadInstrumentData><Spectrum>", "line 1: element <Spectrum> not closed"},
        {"n42", "<Other/>", "not an N42 file: the root element is <Other>"},
        {"n42", Replaced(n42, "PT118.24S", "118.24"), "<LiveTimeDuration> is not a duration: 118.24"},
        {"n42", Replaced(n42, "12 57", "12 fifty"), "<ChannelData>: value 4 is not a number"},
        {"n42", Replaced(n42, "<RadInstrumentData", "<!DOCTYPE x [<!ENTITY a 'b'>]>\n<RadInstrumentData"),
         "line 2: document type declarations are not read"},
        {"n42", Replaced(n42, "compressionCode=\"None\">7 0 12", "compressionCode=\"CountedZeroes\">7 0 -3 12"),
         "<ChannelData>: a zero without its count of zero channels"},
        {"n42", Replaced(n42, "Example MCA", "Example &bogus; MCA"), "line 6: unknown entity &bogus;"},
        {"chn", "\xFF\xFF", "byte 2: file ends inside the 32-byte CHN header"},
        {"chn", std::string(32, '\0'), "byte 0: not an integer CHN file (type -1 expected)"},
    };
    // Decode must return false, and the expected text is streamed with the failure so a broken row
    // can be found; the message is then compared character for character.
    for (const Bad& c : cases) {
        // A new result and a new error string for each row, so nothing from the previous case can
        // satisfy the checks.
        DecodedSpectrum d;
        std::string error;
        EXPECT_FALSE(Format(c.Format).Decode(TextBytes(c.Text), d, error)) << c.Error;
        EXPECT_EQ(error, c.Error);
    }
    // The real CHN example is cut to 60 bytes: the header stays whole and the file ends early
    // inside the counts.
    std::vector<std::uint8_t> chn = ReadBytes(DataPath("example.chn"));
    chn.resize(60);
    DecodedSpectrum d;
    std::string error;
    EXPECT_FALSE(Format("chn").Decode(chn, d, error));
    // The message gives both the size the header's channel count needs and the size that is there.
    EXPECT_EQ(error, "byte 30: 8 channels need 64 bytes, the file has 60");
}

// LF in place of CR LF, a byte-order mark, trailing blanks and an empty last line change nothing.
TEST(Malformed, LineEndsMarkAndBlanksAreAccepted) {
    // Each example yields three variants that must decode like the original.
    for (const char* name : {"example.spe", "example.msa", "example.csv", "example.n42"}) {
        const std::string original = Example(name);
        std::string lf, blanks;
        // Both variants drop every CR. "blanks" also puts two spaces and a tab before each LF, so
        // every line ends in trailing blanks.
        for (const char c : original) {
            if (c == '\r') continue;
            if (c == '\n') blanks += "  \t";
            lf += c;
            blanks += c;
        }
        // The reference result comes from the unchanged text.
        const DecodedSpectrum want = Decoded(Format(ExtensionOf(name)), TextBytes(original));
        // The second variant puts the UTF-8 byte-order mark before the text. The third adds an
        // empty CR LF line at the end of the blanks variant.
        for (const std::string& variant : {lf, "\xEF\xBB\xBF" + original, blanks + "\r\n"}) {
            const DecodedSpectrum got = Decoded(Format(ExtensionOf(name)), TextBytes(variant));
            // Only counts, gain and live time are compared, and each failure names the file.
            EXPECT_EQ(got.Spectrum.Counts, want.Spectrum.Counts) << name;
            EXPECT_EQ(got.Spectrum.Gain, want.Spectrum.Gain) << name;
            EXPECT_EQ(got.Spectrum.Header.LiveTime, want.Spectrum.Header.LiveTime) << name;
        }
    }
}

// Durations use the ISO 8601 form, as in xs:duration. "PT2M0.5S" is 2 × 60 + 0.5 = 120.5 s.
// "P1DT1H" is 86400 + 3600 = 90000 s. Blanks around the text are allowed.
TEST(Malformed, DurationsAreReadAsTheSchemaWritesThem) {
    struct Case {
        const char* Text;
        double Seconds;
    };
    for (const Case c : {Case{"PT2M0.5S", 120.5}, Case{"PT118.24S", 118.24}, Case{"P1DT1H", 90000.0},
                         Case{" PT0S ", 0.0}}) {
        // Starting at -1 means a parse that leaves s unset cannot pass, even in the zero case.
        double s = -1;
        EXPECT_TRUE(ParseDuration(c.Text, s)) << c.Text;
        EXPECT_DOUBLE_EQ(s, c.Seconds) << c.Text;
    }
    // Refused: no leading P, a month count, a P or PT with no fields, a sign, a number without its
    // unit letter, a unit letter without a number, and digits after the final S.
    for (const char* bad : {"120.5", "P1M", "PT", "P", "-PT1S", "PT1.5", "PTS", "PT1S2"}) {
        double s = 0;
        EXPECT_FALSE(ParseDuration(bad, s)) << bad;
    }
}

}  // namespace
}  // namespace ztmca::testing
