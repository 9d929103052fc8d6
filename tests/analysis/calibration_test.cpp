/*
 * Tests the two-point energy calibration: the arithmetic and its range checks, and the parsing of
 * edit texts as float32. Through a MainForm built over a FakeHost and a RecordingTransport, it
 * also drives the form's calibration edits and buttons, peak snapping and FWHM. Last, it checks
 * when a calibration stored in a spectrum header replaces the current one.
 */
#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <memory>

#include "app/energy_calibration.h"
#include "main_form/main_form.h"
#include "app/text_convert.h"
#include "support/fake_host.h"
#include "support/recording_transport.h"

namespace ztmca {
namespace {

using testing::FakeHost;
using testing::RecordingTransport;

TEST(EnergyCalibration, TwoPointLine) {
    float gain = 0.0f, offset = 0.0f;
    // The gain is (10 - 1) / (1000 - 100) = 0.01 and the offset is 1 - 0.01 * 100, about 0.
    // Channel 512 then reads as 5.12.
    ASSERT_EQ(ComputeCalibration(100.0f, 1000.0f, 1.0f, 10.0f, gain, offset), CalibrationOutcome::Done);
    EXPECT_FLOAT_EQ(gain, 0.01f);
    // EXPECT_NEAR, since 0.01 has no exact float, so the offset may keep a rounding remainder.
    EXPECT_NEAR(offset, 0.0f, 1e-6f);
    EnergyCalibration c{1, {}, gain, offset};
    EXPECT_EQ(Format("%8.2f", static_cast<double>(EnergyOf(c, 512))), "    5.12");
    // The line passes through the high point exactly.
    EXPECT_EQ(EnergyOf(c, 1000), 10.0f);
}

TEST(EnergyCalibration, RefusedInputsLeaveGainAndOffsetAlone) {
    struct Case {
        float cL, cH, eL, eH;
        CalibrationOutcome outcome;
    } cases[] = {
        {500.0f, 500.0f, 1.0f, 2.0f, CalibrationOutcome::EqualChannels},
        {-3e38f, 3e38f, 1.0f, 2.0f, CalibrationOutcome::OutOfRange},   // channel difference overflows
        {0.0f, 1.0f, -3e38f, 3e38f, CalibrationOutcome::OutOfRange},   // energy difference overflows
        {0.0f, 1e-30f, 0.0f, 1e30f, CalibrationOutcome::OutOfRange},   // gain overflows
        {0.0f, 1.0f, 0.0f, 1e30f, CalibrationOutcome::OutOfRange},     // channel 2^31 would overflow
    };
    for (const Case& c : cases) {
        // Gain 7 and offset 8 are sentinels. Every refusal must leave both untouched.
        float gain = 7.0f, offset = 8.0f;
        EXPECT_EQ(ComputeCalibration(c.cL, c.cH, c.eL, c.eH, gain, offset), c.outcome);
        EXPECT_EQ(gain, 7.0f);
        EXPECT_EQ(offset, 8.0f);
    }
    // CalibrationInRange takes gain then offset: it refuses NaN or infinity, but takes large
    // finite values.
    EXPECT_FALSE(CalibrationInRange(NAN, 0.0f));
    EXPECT_FALSE(CalibrationInRange(1.0f, INFINITY));
    EXPECT_TRUE(CalibrationInRange(1.0e20f, -1.0e30f));
}

TEST(EnergyCalibration, EditTextsInSinglePrecision) {
    float v = 0.0f;
    EXPECT_TRUE(TryStrToSingle("  512.34", v));
    EXPECT_FLOAT_EQ(v, 512.34f);
    EXPECT_TRUE(TryStrToSingle("-1.5E2 ", v));
    EXPECT_EQ(v, -150.0f);
    // 1e39 parses as a number, but exceeds the float maximum of about 3.4e38.
    EXPECT_FALSE(TryStrToSingle("1e39", v));  // a number, but no float32
    EXPECT_FALSE(TryStrToSingle("Low Ch", v));
    EXPECT_FALSE(TryStrToSingle("", v));
}

// A fresh MainForm is built for each test. Enter fills the four calibration edits in the order low
// channel, high channel, low energy, high energy.
class CalibrationForm : public ::testing::Test {
protected:
    void SetUp() override { form = std::make_unique<MainForm>(host, t); }

    void Enter(const char* low, const char* high, const char* lowEnergy, const char* highEnergy) {
        form->EnterText("LowCh", low);
        form->EnterText("HiCh", high);
        form->EnterText("LoEng", lowEnergy);
        form->EnterText("HiEng", highEnergy);
    }

    std::string Text(const char* control) { return (*form)[control].Text; }

    FakeHost host;
    RecordingTransport t;
    std::unique_ptr<MainForm> form;
};

TEST_F(CalibrationForm, ExecCalibStoresGainOffsetAndUnit) {
    Enter("100", "1000", "1.0", "10.0");
    form->EnterText("ChKev", "keV");
    form->Click("EngCalib");
    EXPECT_EQ(form->Calibration().Valid, 1);
    EXPECT_EQ(Format("%8.2f", static_cast<double>(EnergyOf(form->Calibration(), 512))), "    5.12");
    EXPECT_STREQ(form->Calibration().Unit.data(), "keV");

    form->EnterText("ChKev", "kiloelectronvolt");
    form->Click("EngCalib");
    // "kiloelectronvolt" is stored cut to its first seven characters.
    EXPECT_STREQ(form->Calibration().Unit.data(), "kiloele");
}

// The cases fail at the low channel, then at the high channel, then at each energy, then at equal
// channels, then at range, in that order. "  512.00" and "512" parse to the same value, so they
// fail as equal channels. The unit stays "keV" although "eV" was entered each time, so a refused
// calibration stores no unit either.
TEST_F(CalibrationForm, ErrorsNameTheFirstBadEditAndChangeNothing) {
    Enter("100", "1000", "1.0", "10.0");
    form->EnterText("ChKev", "keV");
    form->Click("EngCalib");
    const EnergyCalibration before = form->Calibration();

    struct Case {
        const char* low;
        const char* high;
        const char* lowEnergy;
        const char* highEnergy;
        const char* message;
    } cases[] = {
        {"Low Ch", "x", "x", "x", "Error ! Energy Calib LowCh"},
        {"100", "High Ch", "x", "x", "Error ! Energy Calib HighCh"},
        {"100", "1000", "Low Energy", "x", "Error ! Energy Calib LowEng"},
        {"100", "1000", "1.0", "Hi Energy", "Error ! Energy Calib HighEng"},
        {"1e39", "1000", "1.0", "10", "Error ! Energy Calib LowCh"},
        {"  512.00", "512", "1.0", "10", "Error ! Energy Calib Channels"},
        {"0", "1e-30", "0", "1e30", "Error ! Energy Calib Range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Enter(c.low, c.high, c.lowEnergy, c.highEnergy);
        form->EnterText("ChKev", "eV");
        form->Click("EngCalib");
        EXPECT_EQ(Text("Edit1"), c.message);
        EXPECT_EQ(form->Calibration().Gain, before.Gain);
        EXPECT_EQ(form->Calibration().Offset, before.Offset);
        EXPECT_STREQ(form->Calibration().Unit.data(), "keV");
    }
}

// These messages read "EngCalib", while a failed Exec Calib reads "Energy Calib". An error stays
// shown until something else overwrites Edit1.
TEST_F(CalibrationForm, TypedChannelsAreCheckedOnEveryChange) {
    form->EnterText("LowCh", "12a");
    EXPECT_EQ(Text("Edit1"), "Error ! EngCalib LowCh");
    form->EnterText("LowCh", "12");
    EXPECT_EQ(Text("Edit1"), "Error ! EngCalib LowCh");  // a valid text does not clear it
    form->EnterText("HiCh", "--1");
    EXPECT_EQ(Text("Edit1"), "Error ! EngCalib HiCh");
}

// While the cursor stands on the snapped channel, the button takes the snapped centroid, formatted
// %8.2f. Away from it, the button takes the cursor's whole channel, as "600" shows. The button
// does not stay checked after the click.
TEST_F(CalibrationForm, CursorChannelButtonsTakeTheSnappedCentroidWhileTheCursorStandsOnIt) {
    // Start: no snap yet (0.0) and the cursor on channel 0.
    form->Display().CursorCh = 0;
    form->Click("LengCh");
    EXPECT_EQ(Text("LowCh"), "    0.00");
    EXPECT_FALSE((*form)["LengCh"].Checked);

    form->Analysis.SnappedPeak = 512.34f;
    form->Display().CursorCh = 512;
    form->Click("HengCh");
    EXPECT_EQ(Text("HiCh"), "  512.34");
    EXPECT_FALSE((*form)["HengCh"].Checked);

    form->Display().CursorCh = 600;
    form->Click("LengCh");
    EXPECT_EQ(Text("LowCh"), "600");
    EXPECT_EQ(Text("Edit1"), "");  // both texts convert
}

// Channels 99 to 101 hold 10, 20 and 10 counts in an otherwise empty first 1024 channels. The
// centroid is (990 + 2000 + 1010) / 40 = 100. The cursor starts at 97, three channels below the
// peak.
class PeakForm : public CalibrationForm {
protected:
    void SetUp() override {
        CalibrationForm::SetUp();
        auto& counts = form->State().Memory.MainCounts;
        std::fill_n(counts.begin(), 1024, 0);
        counts[99] = 10;
        counts[100] = 20;
        counts[101] = 10;
        form->Display().CursorCh = 97;
    }
};

// A device count of 1 and a non-zero handle slot make the instrument present. The cursor move is
// then sent as "$@C0100;" for channel 100, and RedrawNeeded is not raised.
TEST_F(PeakForm, SnapPeakMovesTheCursorAndTellsTheInstrument) {
    form->State().Acq.DeviceCount = 1;
    form->Link().HandleSlots[0] = 1;
    form->Display().RedrawNeeded = 0;
    form->Click("SnapPeak");
    EXPECT_EQ(form->Analysis.SnappedPeak, 100.0f);
    EXPECT_EQ(Text("Edit1"), "  100.00");
    EXPECT_EQ(Text("Label3"), "100");
    EXPECT_EQ(form->Display().CursorCh, 100);
    EXPECT_EQ(form->Display().RedrawNeeded, 0);
    EXPECT_EQ(t.writes, std::vector<std::string>{"$@C0100;"});

    // The centroid now serves as calibration channel.
    form->Click("LengCh");
    EXPECT_EQ(Text("LowCh"), "  100.00");
}

// Without an instrument, the cursor still moves to the centroid, but nothing is written.
TEST_F(PeakForm, WithoutInstrumentNothingIsSent) {
    form->Click("SnapPeak");
    EXPECT_EQ(form->Display().CursorCh, 100);
    EXPECT_TRUE(t.writes.empty());
}

TEST_F(PeakForm, FwhmReportsCentroidAndWidthInChannels) {
    form->Display().CursorCh = 100;
    form->Click("FWHM");
    EXPECT_EQ(Text("Edit1"), "Peak   100.00 Ch.");
    // The half maximum of 10 counts is met exactly at channels 99 and 101, two channels apart.
    EXPECT_EQ(Text("FwhmVal"), "    2.00 ch");
    EXPECT_EQ(form->Display().CursorCh, 100);
}

// No peak near channel 300 leaves the cursor, the snapped value, Label3 and FwhmVal as they were,
// and sends nothing.
TEST_F(PeakForm, NoPeakNearTheCursorChangesNothingButTheStatusLine) {
    form->State().Acq.DeviceCount = 1;
    form->Link().HandleSlots[0] = 1;
    form->Display().CursorCh = 300;
    form->Analysis.SnappedPeak = 42.0f;
    form->Click("SnapPeak");
    EXPECT_EQ(Text("Edit1"), "Error ! No Peak");
    EXPECT_EQ(form->Display().CursorCh, 300);
    EXPECT_EQ(form->Analysis.SnappedPeak, 42.0f);
    EXPECT_EQ(Text("Label3"), "512");
    EXPECT_TRUE(t.writes.empty());

    form->SetText("Edit1", "");
    form->Click("FWHM");
    EXPECT_EQ(Text("Edit1"), "Error ! No Peak");
    EXPECT_EQ(Text("FwhmVal"), "Ch [ keV ]");

    // Channels past the memory in use do not count as a peak.
    form->State().Memory.MemorySize = 512;
    form->State().Memory.MainCounts[515] = 1000;
    form->Display().CursorCh = 511;
    // The 1000 counts at channel 515 lie past the 512-channel memory in use, so a FWHM from cursor
    // 511 finds no peak.
    form->Click("FWHM");
    EXPECT_EQ(Text("FwhmVal"), "Ch [ keV ]");
}

}  // namespace
}  // namespace ztmca

namespace ztmca {
namespace {

// A marker of 0 means a stored calibration. Even then, a zero gain, a NaN or a gain of 1e30 is
// refused. The calibration stays Valid whether or not the header is taken.
TEST(HeaderCalibration, OnlyAUsableStoredCalibrationReplacesTheCurrentOne) {
    struct Case {
        float marker, gain, offset;
        bool taken;
    };
    const Case cases[] = {
        {0.0f, 0.01f, 0.5f, true},                         // stored by a save with a calibration
        {1.0f, 0.01f, 0.5f, false},                        // marked as not stored
        {0.0f, 0.0f, 0.0f, false},                         // a header nothing has filled
        {0.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f, false},  // damaged
        {0.0f, 1e30f, 0.0f, false},                        // energies would overflow
    };
    for (const Case& c : cases) {
        EnergyCalibration calibration;
        calibration.Valid = 1;
        calibration.Gain = 2.0f;
        calibration.Offset = 3.0f;
        SpectrumHeader header;
        header.CalibrationMarker = c.marker;
        header.CalibrationGain = c.gain;
        header.CalibrationOffset = c.offset;
        TakeHeaderCalibration(calibration, header);
        EXPECT_EQ(calibration.Gain, c.taken ? c.gain : 2.0f) << c.gain;
        EXPECT_EQ(calibration.Offset, c.taken ? c.offset : 3.0f) << c.gain;
        EXPECT_EQ(calibration.Valid, 1);
    }
}

}  // namespace
}  // namespace ztmca
