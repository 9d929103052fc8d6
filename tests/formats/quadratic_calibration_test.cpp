// A quadratic calibration written into the formats that hold one and read back into the program.
#include <gtest/gtest.h>

#include <string>

#include "app/energy_calibration.h"
#include "formats/exchange_fixture.h"

namespace ztmca::testing {
namespace {

TEST(QuadraticCalibration, SurvivesTheFormatsWithThreeCoefficients) {
    SpectrumSnapshot in = SampleSpectrum(4096);
    in.Fitted = true;
    in.C0 = -0.75;
    in.C1 = 0.36125;
    in.C2 = 2.5e-6;
    float gain = 0.0f, offset = 0.0f;
    BestStraightLine({in.C0, in.C1, in.C2}, 4096, gain, offset);
    in.Gain = gain;
    in.Offset = offset;
    struct Case {
        std::string_view Id;
        double Precision;  // relative: CHN keeps single precision
    } cases[] = {{"n42", 1e-9}, {"spe", 1e-9}, {"chn", 1e-6}};
    for (const Case& c : cases) {
        const DecodedSpectrum d = Decoded(Format(c.Id), Encoded(Format(c.Id), in));
        EnergyCalibration taken;
        TakeHeaderCalibration(taken, d.Spectrum.Header);
        ASSERT_TRUE(taken.Fitted) << c.Id;
        EXPECT_NEAR(taken.C0, in.C0, 1e-6) << c.Id;
        EXPECT_NEAR(taken.C1, in.C1, c.Precision * in.C1) << c.Id;
        EXPECT_NEAR(taken.C2, in.C2, c.Precision * in.C2) << c.Id;
        EXPECT_EQ(FieldText(taken.Unit), "keV");
        // A reader of the header's plain fields gets the best straight line.
        EXPECT_NEAR(d.Spectrum.Header.CalibrationGain, gain, 1e-6 * gain) << c.Id;
    }
    // The CSV lists each channel's energy under the whole calibration.
    const std::vector<std::uint8_t> csv = Encoded(Format("csv"), in);
    const std::string text(csv.begin(), csv.end());
    const std::size_t row = text.find("\n4000,");
    ASSERT_NE(row, std::string::npos);
    EXPECT_NEAR(std::stod(text.substr(row + 6)), in.C0 + 4000 * (in.C1 + 4000 * in.C2), 1e-6);
}

}  // namespace
}  // namespace ztmca::testing
