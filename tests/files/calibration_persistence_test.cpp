// A spectrum saved by the program and read back keeps its whole calibration; the reserved bytes
// stay as loaded where the header's own fields hold it.
#include <gtest/gtest.h>

#include "files/files_fixture.h"

namespace ztmca::testing {
namespace {

struct CalibrationPersistence : FilesTest {};

TEST_F(CalibrationPersistence, QuadraticAndUnitComeBackFromTheFile) {
    EnergyCalibration quadratic;
    SetFittedCalibration(quadratic, {-0.5, 0.7312, 3.25e-6}, 1024, "eV");
    form->Calibration() = quadratic;
    Save(PathOf("quadratic.dat"));
    form->Calibration() = EnergyCalibration{};
    Load(PathOf("quadratic.dat"));
    const EnergyCalibration& back = form->Calibration();
    EXPECT_TRUE(back.Fitted);
    EXPECT_EQ(back.C0, quadratic.C0);
    EXPECT_EQ(back.C1, quadratic.C1);
    EXPECT_EQ(back.C2, quadratic.C2);
    EXPECT_EQ(FieldText(back.Unit), "eV");
    EXPECT_EQ(back.Gain, quadratic.Gain);

    // Saved again, the file is byte for byte the same.
    Save(PathOf("again.dat"));
    EXPECT_EQ(ReadAll(PathOf("again.dat")), ReadAll(PathOf("quadratic.dat")));
}

TEST_F(CalibrationPersistence, AStraightLineInKeVLeavesTheReservedBytesAsLoaded) {
    SpectrumHeader header;
    SetMakerLine(header);
    for (std::size_t i = 0; i < kExtendedCalibrationBytes; ++i)
        header.Reserved[kExtendedCalibrationOffset + i] = static_cast<std::uint8_t>(i + 1);
    header.CalibrationMarker = 0.0f;
    header.CalibrationGain = 0.5f;
    header.CalibrationOffset = 1.0f;
    WriteAll(PathOf("line.dat"), MakeSpectrumFile(header, 1024, 1024));
    Load(PathOf("line.dat"));
    EXPECT_FALSE(form->Calibration().Fitted);
    Save(PathOf("line2.dat"));
    const std::vector<std::uint8_t> saved = ReadAll(PathOf("line2.dat"));
    ASSERT_GE(saved.size(), kHeaderBytes);
    for (std::size_t i = 0; i < kExtendedCalibrationBytes; ++i)
        EXPECT_EQ(saved[kExtendedCalibrationOffset + i], i + 1) << i;
}

}  // namespace
}  // namespace ztmca::testing
