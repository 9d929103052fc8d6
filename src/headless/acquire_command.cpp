/*
 * Runs acquisitions from the command line. RunAcquire parses the options and refuses a bad output
 * format, pattern, folder or existing file before the instrument is contacted, then picks the
 * transport and hands it to a Series. Series owns its own session, driver and acquisition control
 * and opens the instrument and sends the set-up. For each run it clears and starts, polls until
 * the run ends, is stopped or loses the link, and saves the spectrum through the chosen format.
 * While a run lasts, progress lines go out every second and recovery copies are written every
 * minute; the copies are removed once the run's file is saved.
 */
#include "headless/acquire_command.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numeric>
#include <optional>

#include "app/run_start.h"
#include "files/recovery_copies.h"
#include "files/atomic_file.h"
#include "files/own_formats.h"
#include "files/snapshot_builder.h"
#include "formats/exchange_formats.h"
#include "formats/exchange_text.h"
#include "headless/output_names.h"
#include "headless/progress_lines.h"
#include "headless/serial_choice_transport.h"
#include "link/acquisition_control.h"
#include "link/mca_driver.h"
#include "link/open_failure.h"
#include "session/session.h"

namespace ztmca {
namespace {

using namespace std::chrono_literals;

// The window's poll timer.
constexpr auto kPollInterval = 100ms;
constexpr auto kReportInterval = 1s;
constexpr auto kRecoveryInterval = 60s;
constexpr char kRecoveryFolder[] = ".ztmca-recovery";

enum class RunEnd { Ended, Stopped, LinkLost, NotStarted };

// The program's own format is matched first; an exchange format qualifies only when it has an
// encoder, so a format without one counts as unknown.
const FileFormat* OutputFormat(std::string_view extension) {
    const FileFormat& own = SpectrumFileFormat();
    if (EqualsIgnoringCase(extension, own.Extension)) return &own;
    const FileFormat* format = ExchangeFormatByExtension(extension);
    return format != nullptr && format->Encode != nullptr ? format : nullptr;
}

bool Exists(const std::string& name) {
    std::error_code ec;
    // A path whose existence cannot be determined counts as taken, so an uncertain name is never
    // chosen as free.
    return std::filesystem::exists(name, ec) || ec;
}

class EndRecorder final : public SessionObserver {
public:
    void AcquisitionEnded(AcquisitionEnd reason) override { Last = reason; }
    std::optional<AcquisitionEnd> Last;
};

// One series on one instrument.
class Series {
public:
    // driver_ and control_ are built after session_, in declaration order, and use it. The
    // recovery folder sits beside the output, or in the working directory when the pattern has no
    // folder.
    Series(const AcquireOptions& options, AcquireEnvironment& env, UsbTransport& transport, const FileFormat& format)
        : o_(options),
          env_(env),
          transport_(transport),
          format_(format),
          driver_(transport, env.Clock),
          control_(driver_, session_),
          recovery_((std::filesystem::path(options.OutPattern).parent_path() / kRecoveryFolder).string()) {
        session_.AddObserver(ends_);
    }
    // Unregistered in the destructor body, which runs before any member is destroyed.
    ~Series() { session_.RemoveObserver(ends_); }

    int Run() {
        if (env_.Stop) return kAcquireStopped;
        const OpenOutcome opened = control_.Open();
        if (!opened.Opened) {
            std::string why = OpenFailureText(transport_.LastError());
            // An empty transport error falls back on the listing: a listing that succeeded with no
            // devices means nothing was connected.
            if (why.empty()) why = opened.Listed && opened.DeviceCount == 0 ? "no instrument found" : "the instrument did not open";
            return Fail(why);
        }
        // The set-up goes out once before the first run, and later runs resend it only with
        // --keep, to raise the presets. Each run's file is saved before a stop or lost link is
        // acted on, so the counts reach the disk and those exit codes take precedence over a
        // failed save.
        if (!SendSetup(1)) return kAcquireFailed;
        for (std::int32_t run = 1; run <= o_.Runs; ++run) {
            if (env_.Stop) return kAcquireStopped;
            if (run > 1 && o_.Keep && !SendSetup(run)) return kAcquireFailed;
            const auto start = env_.Clock.Now();
            const RunEnd end = Acquire(run, start);
            if (end == RunEnd::NotStarted) return Fail("the instrument did not accept the clear or the start");
            const bool saved = Save(run, end);
            if (end == RunEnd::Stopped) return kAcquireStopped;
            if (end == RunEnd::LinkLost) return Fail("the instrument stopped answering (link lost)");
            if (!saved) return kAcquireFailed;
            // The interval counts from this run's start, not its end, so a run longer than the
            // interval starts the next one at once.
            if (run < o_.Runs && !WaitUntil(start + std::chrono::seconds(o_.IntervalSeconds))) return kAcquireStopped;
        }
        return kAcquireOk;
    }

private:
    int Fail(const std::string& why) {
        env_.Err << "ztmca-acquire: " << why << '\n';
        return kAcquireFailed;
    }

    std::int32_t Mode() const { return o_.Mcs ? session_.State().Mcs.ModeCode : 0; }

    // What the set-up dialog's OK sends with an instrument open. With --keep, run k sends k
    // times the preset: the instrument counts on from the previous runs, and a preset already
    // reached would end the run at once.
    bool SendSetup(std::int32_t run) {
        AppState& s = session_.State();
        SetupTransfer sent;
        if (o_.Mcs) {
            s.Mcs.MemorySize = o_.Channels;
            s.Mcs.ModeCode = o_.McsModeCode;
            s.Mcs.DwellMultiplier = o_.DwellMultiplier;
            s.Mcs.DwellUnit = o_.DwellUnit;
            s.Mcs.SweepCount = o_.Sweeps * run;
            sent = control_.TransferMcs();
        } else {
            PhaSetup& p = s.Pha;
            p.MemorySize = o_.Channels;
            // A count preset keeps the preset time the dialog holds, as its OK would send it.
            const std::int32_t held = p.PresetTime <= 0 ? 100 : p.PresetTime;
            // The base time is fixed on run 1: the given preset time, otherwise the dialog's held
            // time for a count preset, otherwise 100 tenths. For example --preset-time 10 gives
            // 100, and run 3 with --keep sends 300.
            if (run == 1) basePresetTime_ = o_.PresetTimeTenths.value_or(o_.PresetCounts ? held : 100);
            p.PresetTime = o_.PresetCounts ? basePresetTime_ : basePresetTime_ * run;
            p.StopCondition = o_.PresetCounts ? 1 : 0;
            // With --preset-count 5000, run 2 asks for 10000 counts while the time stays at its
            // base.
            if (o_.PresetCounts) p.PresetCounts = *o_.PresetCounts * run;
            p.DeadTimePerEvent = o_.DeadTimePerEvent;
            SetCommentText(p, o_.Comment);
            sent = control_.TransferPha();
            std::size_t received = 0;
            // The memory size follows the instrument's status, not o_.Channels, and is read only
            // after both parts of the transfer were accepted.
            if (sent.MemoryAccepted && sent.ModeAccepted && control_.ReadStatus(received))
                s.Memory.MemorySize = StatusMemorySize(s.Status);
        }
        if (!sent.MemoryAccepted)
            Fail("the instrument refused the memory size of " + std::to_string(o_.Channels) + " channels");
        else if (!sent.ModeAccepted)
            Fail("the instrument refused the set-up's mode " + std::to_string(sent.Mode));
        return sent.MemoryAccepted && sent.ModeAccepted;
    }

    RunEnd Acquire(std::int32_t run, std::chrono::steady_clock::time_point start) {
        AppState& s = session_.State();
        SpectrumMemory& m = s.Memory;
        // The clear and the start as the window's buttons send them.
        if (run == 1 || !o_.Keep) {
            control_.SendMode(Mode());
            // With --keep, later runs skip the clear, so their counts add to the previous runs'.
            if (!control_.SendClear()) return RunEnd::NotStarted;
        }
        m.CurrentHeader = m.LiveHeader;
        control_.SendMode(Mode());
        // Cleared before the start so a recorded end belongs to this run.
        ends_.Last.reset();
        if (!control_.SendStart()) return RunEnd::NotStarted;
        runStart_ = env_.WallNow();
        MarkRunStart(m, runStart_);
        // Each run begins its own set of recovery copies.
        copiesBegun_ = false;

        auto lastReport = start;
        auto lastCopy = start;
        for (;;) {
            if (env_.Stop) return StopByOperator();
            env_.Clock.Pause(kPollInterval);
            // A signal during the pause goes back to the top of the loop, where it is handled as a
            // stop without another tick.
            if (env_.Stop) continue;
            const TickReport tick = control_.Tick();
            const auto now = env_.Clock.Now();
            elapsed_ = now - start;
            // A lost link is checked before an end, so a tick reporting both is treated as a lost
            // link.
            if (tick.LinkLost) return RunEnd::LinkLost;
            if (tick.Ended) return RunEnd::Ended;
            if (now - lastReport >= kReportInterval) {
                Report(run, "acquiring", now - start, {});
                lastReport = now;
            }
            if (now - lastCopy >= kRecoveryInterval) {
                WriteRecoveryCopy();
                lastCopy = now;
            }
        }
    }

    // The stop button: the mode, the stop, then one more read-out so the file holds every
    // count up to the stop.
    RunEnd StopByOperator() {
        control_.SendMode(Mode());
        // Read before the stop is sent; the session records the stop only when the instrument
        // accepted it and a run was in progress.
        const bool wasAcquiring = session_.State().Acq.Acquiring == 1;
        if (control_.SendStop() && wasAcquiring) session_.EndAcquisition(AcquisitionEnd::Stopped);
        control_.ReadSpectrum();
        return RunEnd::Stopped;
    }

    void WriteRecoveryCopy() {
        // BeginRun is tried again on each copy until it succeeds; copiesBegun_ is reset in Acquire
        // for every run.
        if (!copiesBegun_) copiesBegun_ = recovery_.BeginRun(runStart_);
        // Recovery copies carry the plain comment, with no stopped or link-lost mark.
        if (!copiesBegun_ || !recovery_.Write(Snapshot(CommentOfRun(RunEnd::Ended)))) {
            env_.Err << "ztmca-acquire: recovery copy not written in " << recovery_.Folder() << '\n';
        }
    }

    std::string CommentOfRun(RunEnd end) const {
        std::string mark;
        if (end == RunEnd::Stopped) mark = "(stopped)";
        if (end == RunEnd::LinkLost) mark = "(link lost)";
        if (o_.Comment.empty()) return mark;
        // For example the comment "calib" on a stop gives "calib (stopped)"; an empty comment
        // gives just the mark, or an empty string for a normal end.
        return mark.empty() ? o_.Comment : o_.Comment + " " + mark;
    }

    // Refills the one snapshot_ allocated per series and returns it, so each call overwrites what
    // an earlier caller holds.
    const SpectrumSnapshot& Snapshot(const std::string& comment) {
        SpectrumMemory& m = session_.State().Memory;
        SetHeaderComment(m.CurrentHeader, comment);
        FillSnapshot(*snapshot_, session_.State(), session_.Calibration(), session_.Rois(), comment,
                     transport_.Describe());
        return *snapshot_;
    }

    bool Save(std::int32_t run, RunEnd end) {
        std::string name = OutputName(o_.OutPattern, run, o_.Runs, runStart_);
        if (!o_.Overwrite) {
            // FreeName asks Exists about each candidate, and the name actually used is reported on
            // the error stream.
            const std::string free = FreeName(name, Exists);
            if (free != name) env_.Err << "ztmca-acquire: " << name << " exists; written as " << free << '\n';
            name = free;
        }
        const SpectrumSnapshot& snapshot = Snapshot(CommentOfRun(end));
        // Set after Snapshot, which refills the snapshot, so the stored name is just the last
        // component of the path.
        snapshot_->FileName = std::filesystem::path(name).filename().string();
        std::vector<std::uint8_t> bytes;
        std::string error;
        bool saved = format_.Encode(snapshot, bytes, error);
        if (saved) {
            const SaveResult result = SaveFileAtomically(name, bytes);
            saved = result == SaveResult::Saved;
            // An encoder failure keeps the error text the format gave; only a failed file save is
            // worded here.
            if (!saved) error = result == SaveResult::NotOpened ? "cannot be created" : "write failed, nothing replaced";
        }
        if (!saved) {
            // The counts stay on the disk as a recovery copy.
            WriteRecoveryCopy();
            env_.Err << "ztmca-acquire: " << name << ": " << error << "; the spectrum is kept in "
                     << recovery_.Folder() << '\n';
            Report(run, "failed", elapsed_, {});
            return false;
        }
        session_.MarkSaved(name, SaveKind::Export);
        // The recovery copies are dropped only once the file is saved, and only if this run wrote
        // any.
        if (copiesBegun_) recovery_.RemoveRun();
        const std::string_view state = end == RunEnd::Ended     ? "done"
                                       : end == RunEnd::Stopped ? "stopped"
                                                                : "link_lost";
        Report(run, state, elapsed_, name);
        return true;
    }

    void Report(std::int32_t run, std::string_view state, std::chrono::steady_clock::duration elapsed,
                std::string_view file) {
        const AppState& s = session_.State();
        const SpectrumMemory& m = s.Memory;
        RunProgress p;
        p.State = state;
        p.Run = run;
        p.Runs = o_.Runs;
        p.Elapsed = std::chrono::duration<double>(elapsed).count();
        if (o_.Mcs) {
            p.Preset = s.Mcs.SweepCount;
            p.PresetUnit = "sweeps";
        } else if (s.Pha.StopCondition == 1) {
            p.Preset = s.Pha.PresetCounts;
            p.PresetUnit = "counts";
        } else {
            p.Preset = s.Pha.PresetTime / 10.0;
            p.PresetUnit = "s";
        }
        p.RealTime = s.Acq.RealTime / 10.0;
        p.LiveTime = s.Acq.LiveTime / 10.0;
        // Summed as 64-bit over the channels in use, so many well-filled channels cannot overflow
        // the total.
        p.Counts = std::accumulate(m.MainCounts.begin(), m.MainCounts.begin() + ChannelsInUse(m.MemorySize),
                                   std::int64_t{0});
        p.File = file;
        // Every state other than acquiring ends that run's line.
        const bool final = state != "acquiring";
        if (o_.Json) {
            env_.Out << JsonLine(p) << '\n' << std::flush;
        } else if (env_.Terminal) {
            // On a terminal the line is rewritten in place: a carriage return, the text, then an
            // erase to the end of the line, with a newline only for a final state so the next run
            // starts a new line. Without a terminal, only final lines are written, one per run.
            env_.Out << '\r' << TerminalLine(p) << "\x1b[K" << (final ? "\n" : "") << std::flush;
        } else if (final) {
            env_.Out << TerminalLine(p) << '\n' << std::flush;
        }
    }

    // The wait between run starts; false when a signal ends it.
    bool WaitUntil(std::chrono::steady_clock::time_point next) {
        while (env_.Clock.Now() < next) {
            if (env_.Stop) return false;
            // Each pause lasts at most one poll interval, so a signal is noticed within 100 ms,
            // and never longer than the time left.
            env_.Clock.Pause(std::min<std::chrono::microseconds>(
                kPollInterval, std::chrono::duration_cast<std::chrono::microseconds>(next - env_.Clock.Now())));
        }
        return !env_.Stop;
    }

    const AcquireOptions& o_;
    AcquireEnvironment& env_;
    UsbTransport& transport_;
    const FileFormat& format_;
    Session session_;
    McaDriver driver_;
    AcquisitionControl control_;
    EndRecorder ends_;
    RecoveryCopies recovery_;
    std::unique_ptr<SpectrumSnapshot> snapshot_ = std::make_unique<SpectrumSnapshot>();
    LocalDateTime runStart_;
    // Kept across runs so later runs scale the first run's preset time.
    std::int32_t basePresetTime_ = 100;
    // Elapsed time at the last tick, used by Save for the final progress line.
    std::chrono::steady_clock::duration elapsed_{};
    bool copiesBegun_ = false;
};

int Usage(AcquireEnvironment& env, const std::string& why) {
    env.Err << "ztmca-acquire: " << why << "\n(ztmca-acquire --help lists the options)\n";
    return kAcquireUsage;
}

int List(const AcquireOptions& o, AcquireEnvironment& env) {
    std::vector<ListedBridge> bridges;
    std::string error;
    if (!env.ListBridges(o, bridges, error)) {
        env.Err << "ztmca-acquire: the bridges could not be listed" << (error.empty() ? "" : ": " + error) << '\n';
        return kAcquireFailed;
    }
    for (const ListedBridge& b : bridges) {
        char ids[16];
        // Each id is masked to 16 bits and printed as four lowercase hex digits: vendor 0x1234 and
        // product 0xabcd give "1234:abcd".
        std::snprintf(ids, sizeof ids, "%04x:%04x", b.Id.Vendor & 0xFFFF, b.Id.Product & 0xFFFF);
        env.Out << b.Serial << '\t' << ids << '\t' << b.Description << '\n';
    }
    return kAcquireOk;
}

}  // namespace

int RunAcquire(std::span<const std::string> args, AcquireEnvironment& env) {
    AcquireOptions o;
    std::string error;
    if (!ParseAcquireOptions(args, o, error)) return Usage(env, error);
    if (o.Help) {
        env.Out << kAcquireUsageText;
        return kAcquireOk;
    }
    if (o.List) return List(o, env);

    // Everything that can be refused is refused before the instrument hears a word.
    const std::string leaf = std::filesystem::path(o.OutPattern).filename().string();
    // The format comes from the extension of the pattern's last component.
    const FileFormat* format = OutputFormat(ExtensionOf(leaf));
    if (format == nullptr)
        return Usage(env, "--out: unknown format (extension \"" + std::string(ExtensionOf(leaf)) +
                              "\"); dat, n42, spe, chn, msa or csv");
    if (o.Runs > 1 && !NamesDifferPerRun(o.OutPattern))
        return Usage(env, "--out: a series of runs needs {n} or {time} in the pattern");
    const std::filesystem::path folder = std::filesystem::path(o.OutPattern).parent_path();
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
        return Usage(env, "--out: the folder " + folder.string() + " does not exist");
    if (!o.Overwrite && NamesKnownBeforehand(o.OutPattern)) {
        for (std::int32_t run = 1; run <= o.Runs; ++run) {
            // Checked here only when NamesKnownBeforehand holds, so the default time passed cannot
            // change the names.
            const std::string name = OutputName(o.OutPattern, run, o.Runs, {});
            if (Exists(name)) return Usage(env, "--out: " + name + " exists (--overwrite replaces it)");
        }
    }
    UsbTransport* transport = env.Transport(o, error);
    if (transport == nullptr) {
        env.Err << "ztmca-acquire: " << error << '\n';
        return kAcquireFailed;
    }
    std::optional<SerialChoiceTransport> chosen;
    // The serial wrapper lives in chosen until RunAcquire returns, so it outlives series, which
    // holds a reference to it.
    if (!o.Serial.empty()) transport = &chosen.emplace(*transport, o.Serial);
    Series series(o, env, *transport, *format);
    return series.Run();
}

}  // namespace ztmca
