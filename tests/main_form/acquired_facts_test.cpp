// A spectrum acquired in this session keeps its start, real and live time in every file written of
// it and in the report, whatever memory the window showed in between.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "files/spectrum_file.h"
#include "formats/exchange_formats.h"
#include "link/simulated/simulated_transport.h"
#include "main_form/main_form.h"
#include "support/call_log_transport.h"
#include "support/fake_host.h"
#include "support/fake_link_clock.h"

namespace ztmca {
namespace {

using namespace std::chrono_literals;

// Start time to the second plus real and live time; the defaulted == compares all eight fields, so
// one EXPECT_EQ on two Facts checks every one of them.
struct Facts {
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
    std::int32_t Real = 0, Live = 0;  // 0.1 s
    bool operator==(const Facts&) const = default;
};

// Lets gtest print both sides of a failed Facts comparison, e.g. all-zero Facts print as
// "0000/00/00 00:00:00 real 0 live 0"; snprintf cuts the text to the 96-byte buffer rather than
// writing past it.
std::ostream& operator<<(std::ostream& out, const Facts& f) {
    char text[96];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d real %d live %d", f.Year, f.Month, f.Day, f.Hour,
                  f.Minute, f.Second, f.Real, f.Live);
    return out << text;
}

// The one mapping from a file header to Facts, shared by the decoded exports, the saved .dat file
// and the recovery copy, so all three are compared field for field with Shown().
Facts FactsOf(const SpectrumHeader& h) {
    return {h.Year, h.Month, h.Day, h.Hour, h.Minute, h.Second, h.RealTime, h.LiveTime};
}

// One parameter set; name also names the temporary folder and the test suffix, and real is checked
// to within 1 (0.1 s).
struct Case {
    const char* name;
    const char* preset;
    int stopAfterTicks;  // -1: the run ends at its preset
    int lookAfterTicks;  // a look at WK1 and back during the run; -1: none
    std::int32_t real;   // the real time the window shows at the end, 0.1 s
};

class AcquiredFactsTest : public ::testing::TestWithParam<Case> {
protected:
    // simulated is built on clock and log wraps simulated; the members are declared clock,
    // simulated, log in that order, so each exists before the next is constructed from it.
    AcquiredFactsTest() : simulated(clock), log(simulated) {
        SimulationOptions options;
        options.InputRate = 20000;
        simulated.AddInstrument(std::string(kSimulatedSerial), options);
        // One folder per case, emptied first so files left by an earlier run cannot be read as
        // this run's output.
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("facts-" + std::string(GetParam().name));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Set before MainForm is constructed, so the form's state folder, and with it the recovery
        // copies NewestRecoveryCopy scans, lies inside the case folder.
        setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
        form = std::make_unique<MainForm>(host, log, clock);
    }
    ~AcquiredFactsTest() override { std::filesystem::remove_all(folder); }

    // A PHA run of the given preset on the simulated instrument: to its end, or stopped by the
    // operator after the given ticks of 100 ms.
    void Run(const char* preset, int stopAfterTicks, int lookAfterTicks) {
        // Queued before Button10 so the PHA set-up dialog that click opens is answered with the
        // preset real time and confirmed; the lambda copies preset by value.
        host.modalActions.push_back([=](Form& dialog) {
            dialog.EnterText("PresetRT", preset);
            dialog.Click("OkButton");
        });
        // Set-up, open, clear, start: the order an operator uses, so the run starts on an empty
        // memory with the new preset.
        form->Click("Button10");
        form->Click("McaOpen");
        form->Click("McaClear");
        form->Click("McaStart");
        // Ends when the form turns Timer1 off; the 10000-tick bound (1000 s of fake time) keeps a
        // run that never ends from hanging the test.
        for (int ticks = 0; (*form)["Timer1"].Enabled && ticks < 10000; ++ticks) {
            // Checked before the clock moves: with lookAfterTicks 20 the look at WK1 and back
            // happens after 2.0 s of a run that goes on.
            if (ticks == lookAfterTicks) {
                form->Click("Mem1Spec");
                form->Click("MCA1Spec");
            }
            // With stopAfterTicks 40 the clock has moved 40 x 100 ms = 4.0 s when McaStop is
            // clicked, giving the real time 40 the case expects.
            if (ticks == stopAfterTicks) {
                form->Click("McaStop");
                break;
            }
            clock.now += 100ms;
            form->TimerTick("Timer1");
        }
        // Whether the run ended at its preset or by McaStop, acquisition must be over before any
        // fact is read.
        ASSERT_EQ(form->State().Acq.Acquiring, 0);
    }
    // What the window shows for the spectrum on display.
    Facts Shown() const {
        // The date comes from the fake host's clock, not from a control; real and live come from
        // the acquisition state.
        const LocalDateTime& t = host.now;
        return {t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second, form->State().Acq.RealTime, form->State().Acq.LiveTime};
    }
    // The queued path and filter -1 answer the save dialog Export1 opens; the file is read back
    // and decoded by its extension, and on failure the error and Edit1's status text are reported
    // and all-zero Facts returned, which fail the comparison.
    Facts Exported(const char* extension) {
        const std::filesystem::path path = folder / (std::string("out.") + extension);
        host.paths.push_back(path.string());
        host.chosenFilters.push_back(-1);
        form->Click("Export1");
        std::vector<std::uint8_t> bytes;
        std::string error;
        DecodedSpectrum decoded;
        const FileFormat* format = ExchangeFormatByExtension(extension);
        if (!ReadExchangeFile(path, bytes, error) || !format->Decode(bytes, decoded, error)) {
            ADD_FAILURE() << extension << ": " << error << " / " << (*form)["Edit1"].Text;
            return {};
        }
        return FactsOf(decoded.Spectrum.Header);
    }
    // Reads through the fixture's single SpectrumLoadBuffer; a refused file is reported but its
    // header is still returned and compared.
    Facts Loaded(const std::filesystem::path& path) {
        std::string why;
        const SpectrumBlocks file = LoadSpectrumFile(path, *buffer, why);
        EXPECT_TRUE(file.Accepted()) << path << ": " << why;
        return FactsOf(file.Header);
    }
    Facts Saved() {
        const std::filesystem::path path = folder / "saved.dat";
        host.paths.push_back(path.string());
        form->Click("Write1");
        return Loaded(path);
    }
    // Scans the form's recovery folder for .dat files; starting from file_time_type::min lets any
    // file win, and >= lets a later entry with the same write time replace an earlier one.
    Facts NewestRecoveryCopy() {
        std::filesystem::path newest;
        auto when = std::filesystem::file_time_type::min();
        for (const auto& entry : std::filesystem::directory_iterator(form->Comforts.Recovery().Folder()))
            if (entry.path().extension() == ".dat" && entry.last_write_time() >= when)
                newest = entry.path(), when = entry.last_write_time();
        return Loaded(newest);
    }
    // The report's date and real time as printed, beside the texts expected for the facts.
    void ExpectReportShows(const Facts& f) {
        // PlotLpt is clicked with a printer present so the report lands on host.page, where
        // FindText looks for the formatted texts.
        host.hasPrinter = true;
        form->Click("PlotLpt");
        char date[64], real[32];
        // Hour 9, minute 5, second 6 are printed as " 9 : 5 : 6"; the year is four wide, the rest
        // two wide.
        std::snprintf(date, sizeof date, "%4d /%2d /%2d  %2d :%2d :%2d", f.Year, f.Month, f.Day, f.Hour, f.Minute,
                      f.Second);
        // Real 40 tenths gives 4.0 printed eight wide: "     4.0".
        std::snprintf(real, sizeof real, "%8.1f", f.Real * 0.1);
        EXPECT_NE(host.page.FindText(date), nullptr) << "report: no " << date;
        EXPECT_NE(host.page.FindText(real), nullptr) << "report: no real time " << real;
    }

    testing::FakeLinkClock clock;
    SimulatedTransport simulated;
    testing::CallLogTransport log;
    testing::FakeHost host;
    std::filesystem::path folder;
    std::unique_ptr<MainForm> form;
    std::unique_ptr<SpectrumLoadBuffer> buffer = std::make_unique<SpectrumLoadBuffer>();
};

TEST_P(AcquiredFactsTest, EveryFileAndTheReportCarryTheShownFactsAfterALookAtTheWorkMemories) {
    const Case c = GetParam();
    Run(c.preset, c.stopAfterTicks, c.lookAfterTicks);
    const Facts shown = Shown();
    EXPECT_NEAR(shown.Real, c.real, 1);
    // Checked before the look at WK1 below, so the copy reflects the run itself.
    EXPECT_EQ(NewestRecoveryCopy(), shown) << "recovery copy";

    // A look at WK1 and back after the run must leave the read-outs as they were.
    form->Click("Mem1Spec");
    form->Click("MCA1Spec");
    EXPECT_EQ(Shown(), shown) << "the read-outs after a look at WK1";
    // EMSA/MAS times are hours and minutes.
    Facts toTheMinute = shown;
    // Only the .msa export drops the seconds; .spe, .n42 and .dat must match to the second.
    toTheMinute.Second = 0;
    EXPECT_EQ(Exported("spe"), shown) << "spe";
    EXPECT_EQ(Exported("msa"), toTheMinute) << "msa";
    EXPECT_EQ(Exported("n42"), shown) << "n42";
    EXPECT_EQ(Saved(), shown) << ".dat";
    ExpectReportShows(shown);
}

// Three runs: one ending at a 5 s preset (real 50), one stopped at 4 s, one stopped at 4 s after a
// look at WK1 at 2 s.
INSTANTIATE_TEST_SUITE_P(Runs, AcquiredFactsTest,
                         ::testing::Values(Case{"EndedAtItsPreset", "5", -1, -1, 50},
                                           Case{"StoppedByTheOperator", "100", 40, -1, 40},
                                           Case{"LookedAtWk1DuringTheRun", "100", 40, 20, 40}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ztmca
