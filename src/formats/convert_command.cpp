/*
 * Runs the ztmca-convert command line. RunConvert parses options into one of three modes:
 * describing files with --info, converting one IN to one OUT, or converting many files into a
 * directory in a single target format. Every mode loads through Load, which reads the whole file
 * and decodes a .dat file with ReadSpectrumBlocks or any other file with the exchange format
 * picked from its content and extension; Save encodes by the target's extension and writes through
 * SaveFileAtomically. A failure on one file is reported and sets the exit status to
 * kConvertFileFailed while later files go on; usage errors return before any file is read.
 */
#include "formats/convert_command.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "app/energy_calibration.h"
#include "files/atomic_file.h"
#include "files/file_names.h"
#include "files/spectrum_file.h"
#include "formats/exchange_formats.h"
#include "formats/exchange_text.h"
#include "formats/export_facts.h"
#include "formats/import_rules.h"

namespace ztmca {

namespace {

constexpr char kUsage[] =
    "usage: ztmca-convert [--unit eV|keV|MeV] IN OUT\n"
    "       ztmca-convert [--unit eV|keV|MeV] --to FORMAT --out-dir DIR FILE...\n"
    "       ztmca-convert [--unit eV|keV|MeV] --info FILE...\n"
    "formats by extension: dat (this program's spectrum file), n42, spe, chn, msa, csv\n"
    "--unit: the energy unit of a .dat file's calibration (default keV)\n";

using Loaded = LoadedSpectrum;

// Compared without regard to case, so "DAT" also counts.
bool IsDat(std::string_view extension) { return EqualsIgnoringCase(extension, "dat"); }

// Used to check --to and OUT before any input is read.
bool KnownFormat(std::string_view id) { return IsDat(id) || ExchangeFormatByExtension(id) != nullptr; }

// A .dat file by its extension; every other file by its content, so a CSV named .txt is read too.
bool Load(const std::filesystem::path& path, std::string_view unit, Loaded& loaded, std::string& error) {
    const std::string name = path.filename().string();
    const std::string_view extension = ExtensionOf(name);
    std::vector<std::uint8_t> bytes;
    if (!ReadExchangeFile(path, bytes, error)) return false;
    if (IsDat(extension)) {
        // Static, so every .dat load reuses one array; each load overwrites it and only the first
        // file.Channels entries, just written, are read.
        static ChannelArray counts;
        const SpectrumBlocks file = ReadSpectrumBlocks(bytes, counts);
        if (!file.Accepted()) {
            // The message gives the header's declared channels against the whole 512-channel
            // blocks read.
            error = "not a spectrum file: the header declares " + std::to_string(file.Header.MemorySize) +
                    " channels, the file holds " + std::to_string(file.Channels);
            return false;
        }
        // The .dat calibration carries no unit, so the --unit value is applied.
        loaded.Spectrum = SnapshotOfSpectrumFile(file.Header, std::span(counts).first(static_cast<std::size_t>(file.Channels)), unit);
        loaded.FormatId = "dat";
        loaded.ChannelsInFile = file.Channels;
    } else {
        // The format is picked by content as well as extension, so a CSV file named with another
        // extension can still be read.
        const FileFormat* format = ExchangeFormatOf(bytes, extension);
        if (!format) {
            error = "unknown format (extension \"" + std::string(extension) + "\")";
            return false;
        }
        if (!format->Decode(bytes, loaded.Decoded, error)) return false;
        loaded.Spectrum = loaded.Decoded.Spectrum;
        loaded.FormatId = std::string(format->Id);
        loaded.ChannelsInFile = loaded.Decoded.ChannelsInFile;
    }
    loaded.Spectrum.FileName = name;
    // Both copies carry the input's name, since Save and PrintInfo read from either.
    loaded.Decoded.Spectrum.FileName = name;
    loaded.Notice = loaded.Decoded.Notice;
    return true;
}

// Writes the spectrum as the target's format holds it: a .dat file as a memory holds it (summed
// and padded to a memory size), an exchange format with the file's own channels and calibration.
// notice says what had to change on the way.
bool Save(const Loaded& loaded, const std::filesystem::path& target, std::string& notice, std::string& error) {
    std::vector<std::uint8_t> bytes;
    // The view must not outlive the name it points into.
    const std::string name = target.filename().string();
    const std::string_view extension = ExtensionOf(name);
    if (IsDat(extension)) {
        // A .dat target is written from the snapshot's header and channels, as a memory holds
        // them.
        bytes = EncodeSpectrumFile(loaded.Spectrum.Header, loaded.Spectrum.Channels());
        notice = loaded.Decoded.Notice;
    } else if (const FileFormat* format = ExchangeFormatByExtension(extension)) {
        // An exchange input fills Decoded.File.Counts, so its own channels and calibration are
        // used; a .dat input leaves them empty and the snapshot is used instead.
        ExportFacts facts = loaded.Decoded.File.Counts.empty() ? FactsOf(loaded.Spectrum) : FactsOf(loaded.Decoded);
        notice = loaded.Decoded.ReadNotice;
        // EMSA/MAS holds a straight line only.
        if (format->Id == "msa" && facts.ModelKeV[2] != 0.0) {
            double offset = 0.0, gain = 0.0;
            const std::string dropped = StraightenedCalibration(facts.ModelKeV[0], facts.ModelKeV[1], facts.ModelKeV[2],
                                                                facts.Counts.size(), "keV", offset, gain);
            if (!dropped.empty()) AddNotice(notice, dropped);
            facts.OffsetKeV = offset, facts.GainKeV = gain, facts.ModelKeV = {offset, gain, 0.0};
        }
        if (!EncodeExchange(*format, facts, bytes, error)) return false;
    } else {
        error = "unknown format (extension \"" + std::string(extension) + "\")";
        return false;
    }
    // Each SaveResult maps to a message; only Saved returns true.
    switch (SaveFileAtomically(target, bytes)) {
        case SaveResult::Saved: return true;
        case SaveResult::NotOpened: error = "cannot be created"; return false;
        case SaveResult::WriteFailed: error = "write failed, nothing replaced"; return false;
    }
    // Reached only for a value outside the three listed cases.
    return false;
}

std::string ShortNumber(float value) {
    char buffer[32];
    // to_chars without a precision gives the shortest text that reads back to the same float.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, result.ptr};
}

// The file's own facts: every channel and the calibration as the file holds it.
void PrintInfo(const Loaded& loaded, std::ostream& out) {
    const SpectrumSnapshot& s = loaded.Spectrum;
    const SpectrumHeader& h = s.Header;
    const std::vector<std::int32_t>& fileCounts = loaded.Decoded.File.Counts;
    // An exchange file's own counts when present, else the snapshot's channels from a .dat file.
    const std::span<const std::int32_t> counts = fileCounts.empty() ? s.Channels() : std::span(fileCounts);
    std::int64_t sum = 0;
    // A 64-bit sum: 65536 channels of counts near 2^31 add up to about 2^47, beyond int32.
    for (const std::int32_t c : counts) sum += c;
    out << "format: " << loaded.FormatId << '\n';
    out << "channels: " << loaded.ChannelsInFile << '\n';
    out << "sum: " << sum << '\n';
    // Header times are in tenths of a second: 1205 prints as 120.5.
    out << "real_time_s: " << FormatNumber(h.RealTime / 10.0) << '\n';
    out << "live_time_s: " << FormatNumber(h.LiveTime / 10.0) << '\n';
    char start[80] = "none";
    if (s.HasStartDate())
        std::snprintf(start, sizeof start, "%04d-%02d-%02dT%02d:%02d:%02d", h.Year, h.Month, h.Day, h.Hour, h.Minute,
                      h.Second);
    out << "start: " << start << '\n';
    const std::vector<double>& c = loaded.Decoded.File.CoefficientsKeV;
    std::string calibration = "none";
    // The file's own coefficients take precedence over the snapshot's calibration; the square term
    // prints only when nonzero.
    if (c.size() == 3)
        calibration = "offset " + FormatFloat(c[0]) + " gain " + FormatFloat(c[1]) +
                      (c[2] != 0.0 ? " square " + FormatFloat(c[2]) : "") + " keV";
    else if (s.Calibrated)
        calibration = "offset " + ShortNumber(s.Offset) + " gain " + ShortNumber(s.Gain) + " " + s.Unit;
    out << "calibration: " << calibration << '\n';
    std::string comment = s.CommentBox;
    // Line breaks become spaces so the comment stays on one output line.
    for (char& ch : comment)
        if (ch == '\n' || ch == '\r') ch = ' ';
    out << "comment: " << comment << '\n';
}

int Usage(std::ostream& err, std::string_view why) {
    err << "ztmca-convert: " << why << '\n' << kUsage;
    // Usage errors always return kConvertUsage, 2.
    return kConvertUsage;
}

}  // namespace

bool LoadSpectrum(const std::filesystem::path& path, std::string_view unit, LoadedSpectrum& loaded,
                  std::string& error) {
    return Load(path, unit, loaded, error);
}

SpectrumSnapshot SnapshotOfSpectrumFile(const SpectrumHeader& header, std::span<const std::int32_t> counts,
                                        std::string_view unit) {
    SpectrumSnapshot s;
    // counts must fit in s.Counts; std::copy does not check the size.
    std::copy(counts.begin(), counts.end(), s.Counts.begin());
    s.MemorySize = static_cast<std::int32_t>(counts.size());
    s.Header = header;
    // The calibration is taken only when the marker is not 1.0, the gain is nonzero and
    // CalibrationInRange accepts it.
    s.Calibrated = header.CalibrationMarker != 1.0f && header.CalibrationGain != 0.0f &&
                   CalibrationInRange(header.CalibrationGain, header.CalibrationOffset);
    if (s.Calibrated) {
        s.Gain = header.CalibrationGain;
        s.Offset = header.CalibrationOffset;
    }
    s.Unit = std::string(unit);
    Coefficients model;
    std::string modelUnit;
    // An extended calibration in the header replaces the unit given on the command line with its
    // own.
    if (s.Calibrated && ReadExtendedCalibration(header, model, modelUnit)) {
        s.Fitted = true;
        s.C0 = model.C0;
        s.C1 = model.C1;
        s.C2 = model.C2;
        s.Unit = modelUnit;
    }
    for (std::size_t k = 0; k < s.Rois.size(); ++k) {
        SnapshotRoi& roi = s.Rois[k];
        roi.Lch = header.RoiLch[k];
        roi.Hch = header.RoiHch[k];
        roi.Color = static_cast<std::uint32_t>(header.RoiColor[k]);
        // Example: Lch 100 and Hch 200 give an active ROI; an empty slot, 0 and 0, stays off.
        roi.On = roi.Hch > roi.Lch;  // the file keeps no on/off state; an empty slot is 0 .. 0
    }
    s.CommentBox = HeaderComment(header);
    return s;
}

int RunConvert(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    std::string to, outDir, unit = "keV";
    bool info = false;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and advances i past it; false when the
        // option is the last argument.
        const auto value = [&](std::string& target) {
            if (i + 1 >= args.size()) return false;
            target = args[++i];
            return true;
        };
        // Help prints and returns at once, whatever else was given.
        if (a == "--help" || a == "-h") {
            out << kUsage;
            return kConvertOk;
        }
        if (a == "--to") {
            if (!value(to)) return Usage(err, "--to needs a format");
        } else if (a == "--out-dir") {
            if (!value(outDir)) return Usage(err, "--out-dir needs a directory");
        } else if (a == "--unit") {
            // KeVPerUnit returns 0 for a unit it does not know, which counts as a usage error.
            if (!value(unit) || KeVPerUnit(unit) == 0.0) return Usage(err, "--unit takes eV, keV or MeV");
        } else if (a == "--info") {
            info = true;
        } else if (a.starts_with("--")) {
            return Usage(err, "unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    // The checks run in this order, so with several problems only the first is reported.
    if (info && (!to.empty() || !outDir.empty())) return Usage(err, "--info converts nothing; no --to or --out-dir");
    if (files.empty()) return Usage(err, "no input file");
    if (!info && to.empty() && !outDir.empty()) return Usage(err, "--out-dir goes with --to");
    if (!to.empty() && outDir.empty()) return Usage(err, "--to needs --out-dir");
    if (!to.empty() && !KnownFormat(to)) return Usage(err, "unknown format " + to);
    // Example: "a.dat b.n42 c.spe" without --to fails here, as three files are not IN and OUT.
    if (!info && to.empty() && files.size() != 2) return Usage(err, "give IN and OUT, or --to FORMAT --out-dir DIR FILE...");

    // Any single failed file turns this to kConvertFileFailed; it never returns to kConvertOk.
    int status = kConvertOk;
    const auto fail = [&](const std::string& file, const std::string& why) {
        err << "ztmca-convert: " << file << ": " << why << '\n';
        status = kConvertFileFailed;
    };
    const auto note = [&](const std::string& file, const std::string& notice) {
        if (!notice.empty()) err << "ztmca-convert: " << file << ": note: " << notice << '\n';
    };
    std::string notice;
    std::string error;
    if (info) {
        for (std::size_t k = 0; k < files.size(); ++k) {
            Loaded loaded;
            // error is shared across files; each failure writes its own reason into it before fail
            // prints it.
            if (!Load(PathFromUtf8(files[k]), unit, loaded, error)) {
                fail(files[k], error);
                continue;
            }
            // A blank line goes before every description after the first input, even when the
            // first failed to load.
            if (k > 0) out << '\n';
            PrintInfo(loaded, out);
            // What taking it into a memory (the window, a .dat file) changes, as a conversion says it.
            note(files[k], loaded.Decoded.Notice);
        }
        return status;
    }
    if (to.empty()) {
        const std::string_view extension = ExtensionOf(files[1]);
        // The output format is checked before the input is read, and an unknown one is a usage
        // error.
        if (!KnownFormat(extension)) return Usage(err, "unknown output format (extension \"" + std::string(extension) + "\")");
        Loaded loaded;
        if (!Load(PathFromUtf8(files[0]), unit, loaded, error)) {
            fail(files[0], error);
        } else {
            if (Save(loaded, PathFromUtf8(files[1]), notice, error))
                note(files[0], notice);
            else
                fail(files[1], error);
        }
        return status;
    }
    const std::filesystem::path dir = PathFromUtf8(outDir);
    std::error_code ec;
    // An error here is ignored; the is_directory check below decides whether the run can go on.
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir, ec)) {
        err << "ztmca-convert: " << outDir << ": not a directory and cannot be created\n";
        return kConvertFileFailed;
    }
    // "--to .csv" and "--to csv" give the same extension.
    const std::string extension = std::string(to.starts_with('.') ? to.substr(1) : to);
    std::set<std::filesystem::path> written;
    for (const std::string& file : files) {
        const std::filesystem::path input = PathFromUtf8(file);
        std::filesystem::path target = dir / input.stem();
        target += "." + extension;
        // Two inputs of the same name in other formats would otherwise overwrite each other.
        if (!written.insert(target.lexically_normal()).second) {
            fail(file, "would overwrite " + target.string() + ", written from another file in this run");
            continue;
        }
        Loaded loaded;
        if (!Load(input, unit, loaded, error)) {
            fail(file, error);
            continue;
        }
        if (Save(loaded, target, notice, error))
            note(file, notice);
        else
            fail(target.string(), error);
    }
    return status;
}

}  // namespace ztmca
