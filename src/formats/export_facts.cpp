/*
 * Gathers from a spectrum what the exchange writers need: the counts, times in seconds, a start
 * only when every clock field is in range, and a calibration converted to keV. FactsOf for a
 * decoded file first takes the snapshot's facts, then swaps in the file's unsummed counts, keV
 * coefficients and full-resolution windows. MissingStartOrRealTime then tells a writer which of
 * the start and real time is lacking.
 */
#include "formats/export_facts.h"

#include <algorithm>
#include <cmath>

#include "app/energy_calibration.h"

namespace ztmca {

namespace {

bool ValidStart(const SpectrumHeader& h) {
    return h.Year >= 1 && h.Year <= 9999 && h.Month >= 1 && h.Month <= 12 && h.Day >= 1 && h.Day <= 31 &&
           h.Hour >= 0 && h.Hour <= 23 && h.Minute >= 0 && h.Minute <= 59 && h.Second >= 0 && h.Second <= 59;
}

}  // namespace

double KeVPerUnit(std::string_view unit) {
    std::string lower;
    // Only ASCII capitals are lowered and the whole text must match, so " keV" with a blank or
    // "keV/ch" gives 0, which callers read as no energy unit.
    for (const char c : unit) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower == "ev") return 0.001;
    if (lower == "kev") return 1.0;
    if (lower == "mev") return 1000.0;
    return 0.0;
}

ExportFacts FactsOf(const SpectrumSnapshot& spectrum) {
    ExportFacts facts;
    const SpectrumHeader& h = spectrum.Header;
    facts.Counts = spectrum.Channels();
    // Counts is a non-owning span, so the facts are usable only while the viewed storage lives;
    // trimming to OwnChannels means 1000 own channels in a 1024 memory give 1000 counts, not the
    // padding.
    if (spectrum.OwnChannels > 0 && static_cast<std::size_t>(spectrum.OwnChannels) < facts.Counts.size())
        facts.Counts = facts.Counts.first(static_cast<std::size_t>(spectrum.OwnChannels));
    // Header times are in tenths of a second, so 1234 becomes 123.4 s; a negative value becomes 0,
    // which for RealSeconds means not known.
    facts.LiveSeconds = std::max(0, h.LiveTime) / 10.0;
    facts.RealSeconds = std::max(0, h.RealTime) / 10.0;
    facts.HasStart = spectrum.HasStartDate() && ValidStart(h);
    if (facts.HasStart) {
        facts.Year = h.Year;
        facts.Month = h.Month;
        facts.Day = h.Day;
        facts.Hour = h.Hour;
        facts.Minute = h.Minute;
        facts.Second = h.Second;
    }
    const double keV = KeVPerUnit(spectrum.Unit);
    // A gain of 10 in eV becomes 0.01 keV; an unknown unit, a zero gain or an out-of-range pair
    // leaves the facts uncalibrated.
    if (spectrum.Calibrated && keV > 0.0 && spectrum.Gain != 0.0f && CalibrationInRange(spectrum.Gain, spectrum.Offset)) {
        facts.Calibrated = true;
        facts.GainKeV = static_cast<double>(spectrum.Gain) * keV;
        facts.OffsetKeV = static_cast<double>(spectrum.Offset) * keV;
        facts.UnitWasEv = keV == 0.001;
        facts.ModelKeV = {facts.OffsetKeV, facts.GainKeV, 0.0};
        if (spectrum.Fitted) facts.ModelKeV = {spectrum.C0 * keV, spectrum.C1 * keV, spectrum.C2 * keV};
    }
    facts.Name = spectrum.FileName;
    facts.Comment = spectrum.CommentBox;
    facts.Instrument = spectrum.Instrument;
    const int last = static_cast<int>(facts.Counts.size()) - 1;
    for (const SnapshotRoi& roi : spectrum.Rois) {
        // Windows are ordered and clipped, so one written 300..200 on 256 channels becomes
        // 200..255; with no channels none are kept.
        if (!roi.On || last < 0) continue;
        const int lo = std::clamp(std::min(roi.Lch, roi.Hch), 0, last);
        const int hi = std::clamp(std::max(roi.Lch, roi.Hch), 0, last);
        facts.Rois.emplace_back(lo, hi);
    }
    return facts;
}

ExportFacts FactsOf(const DecodedSpectrum& decoded) {
    ExportFacts facts = FactsOf(decoded.Spectrum);
    // Without file channels the snapshot's facts stand; otherwise Counts views decoded's vector,
    // which must outlive the facts.
    if (decoded.File.Counts.empty()) return facts;
    facts.Counts = decoded.File.Counts;
    const std::vector<double>& c = decoded.File.CoefficientsKeV;
    // TakeCalibration fills CoefficientsKeV with three entries only for an energy unit, so any
    // other unit leaves the file's facts uncalibrated even when the snapshot holds a line.
    facts.Calibrated = c.size() == 3;
    facts.OffsetKeV = facts.Calibrated ? c[0] : 0.0;
    facts.GainKeV = facts.Calibrated ? c[1] : 0.0;
    facts.ModelKeV = facts.Calibrated ? std::array<double, 3>{c[0], c[1], c[2]} : std::array<double, 3>{};
    facts.UnitWasEv = false;
    facts.Rois = decoded.File.Rois;
    return facts;
}

std::string MissingStartOrRealTime(const ExportFacts& facts) {
    if (!facts.HasStart && facts.RealSeconds <= 0.0) return "no start date and no real time";
    if (!facts.HasStart) return "no start date";
    if (facts.RealSeconds <= 0.0) return "no real time";
    return {};
}

}  // namespace ztmca
