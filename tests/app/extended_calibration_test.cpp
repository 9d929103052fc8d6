#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "app/energy_calibration.h"
#include "app/spectrum_header.h"

namespace ztmca {
namespace {

SpectrumHeader ThroughBytes(const SpectrumHeader& header) {
    std::array<std::uint8_t, kHeaderBytes> bytes{};
    EncodeHeader(header, bytes);
    return DecodeHeader(bytes);
}

EnergyCalibration Quadratic(const char* unit) {
    EnergyCalibration c;
    SetFittedCalibration(c, {-0.731, 0.36512345678901, 1.25e-6}, 4096, unit);
    return c;
}

// What a save puts in the header's own fields, as the spectrum file writer does.
void Save(SpectrumHeader& header, const EnergyCalibration& c) {
    header.CalibrationMarker = 0.0f;
    header.CalibrationGain = c.Gain;
    header.CalibrationOffset = c.Offset;
    StoreExtendedCalibration(header, c);
}

TEST(ExtendedCalibration, QuadraticAndUnitSurviveTheHeader) {
    for (const char* unit : {"keV", "eV", "MeV", "channel"}) {
        const EnergyCalibration saved = Quadratic(unit);
        SpectrumHeader header;
        Save(header, saved);
        EnergyCalibration loaded;
        TakeHeaderCalibration(loaded, ThroughBytes(header));
        EXPECT_EQ(loaded.Valid, 1);
        EXPECT_TRUE(loaded.Fitted);
        EXPECT_EQ(loaded.C0, saved.C0);
        EXPECT_EQ(loaded.C1, saved.C1);
        EXPECT_EQ(loaded.C2, saved.C2);
        EXPECT_EQ(FieldText(loaded.Unit), unit);
        EXPECT_EQ(EnergyAt(loaded, 3000.5), EnergyAt(saved, 3000.5));
        // A reader of the plain layout gets the model's best line over the memory.
        EXPECT_NEAR(header.CalibrationGain * 3000.0 + header.CalibrationOffset, EnergyAt(saved, 3000.0), 2.0);
    }
}

TEST(ExtendedCalibration, BestStraightLineOfAQuadratic) {
    float gain = 0.0f, offset = 0.0f;
    BestStraightLine({1.0, 2.0, 0.0}, 1024, gain, offset);
    EXPECT_EQ(gain, 2.0f);
    EXPECT_EQ(offset, 1.0f);
    // y = x^2 over x = 0, 1, 2: the line 1 x - 1/3 ... least squares gives slope 2 and offset -1/3.
    BestStraightLine({0.0, 0.0, 1.0}, 3, gain, offset);
    EXPECT_FLOAT_EQ(gain, 2.0f);
    EXPECT_FLOAT_EQ(offset, -1.0f / 3.0f);
}

TEST(ExtendedCalibration, ReservedBytesStayWhenThePartsFieldsHoldTheCalibration) {
    SpectrumHeader loaded;
    for (std::size_t i = 0; i < kExtendedCalibrationBytes; ++i)
        loaded.Reserved[kExtendedCalibrationOffset + i] = static_cast<std::uint8_t>(0xA0 + i);
    const SpectrumHeader original = loaded;
    EnergyCalibration classic{1, {'k', 'e', 'V'}, 0.5f, 1.0f};
    EnergyCalibration linearKeV;
    SetFittedCalibration(linearKeV, {1.0, 0.5, 0.0}, 4096, "keV");
    for (const EnergyCalibration& c : {classic, linearKeV, EnergyCalibration{}}) {
        SpectrumHeader header = original;
        StoreExtendedCalibration(header, c);
        EXPECT_EQ(header.Reserved, original.Reserved);
    }
    // A record of ours that no longer applies goes, or it would override the fields on reading.
    SpectrumHeader header;
    Save(header, Quadratic("keV"));
    StoreExtendedCalibration(header, classic);
    EXPECT_EQ(header.Reserved, SpectrumHeader{}.Reserved);
}

TEST(ExtendedCalibration, DamagedRecordReadsAsTheHeaderAlone) {
    SpectrumHeader good;
    Save(good, Quadratic("keV"));
    good.CalibrationGain = 0.25f;
    good.CalibrationOffset = 2.0f;
    // Each damage: bytes of the record (from its start) and what they become.
    const std::vector<std::vector<std::pair<std::size_t, std::uint8_t>>> damages = {
        {{0, 'X'}},                          // marker
        {{4 + 7, 0x7F}, {4 + 6, 0xF8}},      // c0 NaN
        {{12 + 7, 0x7F}, {12 + 6, 0xF0}},    // c1 infinite
    };
    for (const auto& damage : damages) {
        SpectrumHeader header = good;
        for (const auto& [at, byte] : damage) header.Reserved[kExtendedCalibrationOffset + at] = byte;
        EnergyCalibration c;
        TakeHeaderCalibration(c, ThroughBytes(header));
        EXPECT_FALSE(c.Fitted) << damage.front().first;
        EXPECT_EQ(c.Gain, 0.25f);
    }
    SpectrumHeader noNul = good;
    std::memset(noNul.Reserved.data() + kExtendedCalibrationOffset + 28, 'x', kExtendedUnitBytes);
    EnergyCalibration c;
    TakeHeaderCalibration(c, ThroughBytes(noNul));
    EXPECT_FALSE(c.Fitted);
}

}  // namespace
}  // namespace ztmca
