/*
 * Writes and reads the remembered session as "key value" lines. Encoding prints each field under a
 * fixed key, the ROI table through EncodeRoiSet and the calibration only when valid; decoding
 * hands each line to TakeLine, which picks the field by key and stores the value only when its
 * checker accepts it. Checkers write their output only on success, so a failing line leaves the
 * caller's value as it was.
 */
#include "main_form/remembered_session.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "app/setup_field_check.h"
#include "app/spectrum_header.h"
#include "app/text_convert.h"
#include "link/protocol.h"
#include "roi/roi_set_file.h"

namespace ztmca {
namespace {

// Far above the few dozen lines written; anything larger was not written by this program.
constexpr std::size_t kMaxTextBytes = 64 * 1024;
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// The first word of a line and the text after the blank that ends it.
void SplitKey(std::string_view line, std::string_view& key, std::string_view& value) {
    // Only the first blank splits, so the value keeps any further blanks: "pha.comment a b" gives
    // key "pha.comment" and value "a b"; a line with no blank gives an empty value.
    const std::size_t blank = line.find(' ');
    key = line.substr(0, blank);
    value = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
}

bool IntIn(std::string_view text, std::int32_t low, std::int32_t high, std::int32_t& out) {
    std::int32_t value = 0;
    if (!TryStrToInt(text, value) || value < low || value > high) return false;
    out = value;
    return true;
}

bool PowerOfTwoIn(std::string_view text, std::int32_t low, std::int32_t high, std::int32_t& out) {
    std::int32_t value = 0;
    // value & (value - 1) clears the lowest set bit, leaving zero only for a power of two: 1024 &
    // 1023 is 0 and passes, 1000 & 999 is 992 and fails.
    if (!IntIn(text, low, high, value) || (value & (value - 1)) != 0) return false;
    out = value;
    return true;
}

bool Flag(std::string_view text, bool& out) {
    std::int32_t value = 0;
    if (!IntIn(text, 0, 1, value)) return false;
    out = value == 1;
    return true;
}

bool ColourValue(std::string_view text, Colour& out) {
    std::int32_t value = 0;
    if (!IntIn(text, 0, 0xFFFFFF, value)) return false;
    out = static_cast<Colour>(value);
    return true;
}

// Whole text, finite, in the C locale's notation the encoder writes.
bool FiniteDouble(std::string_view text, double& out) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars must take every character: "1.5x" stops before the x and is refused, as are inf
    // and nan, which it parses but isfinite rejects.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// Printable ASCII that fits the field with its NUL: the comment and the unit are shown as typed.
bool FieldTextFits(std::string_view text, std::size_t fieldBytes) {
    // The field needs room for its NUL, so a field of n bytes takes at most n - 1 characters;
    // anything outside blank to tilde, tabs and bytes above 127 included, is refused.
    if (text.size() >= fieldBytes) return false;
    for (const char c : text)
        if (c < ' ' || c > '~') return false;
    return true;
}

std::string_view NextWord(std::string_view& rest) {
    const std::size_t blank = rest.find(' ');
    const std::string_view word = rest.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    return word;
}

// "<fitted 0|1> <gain> <offset> <c0> <c1> <c2> <unit>": all of it, or nothing.
bool TakeCalibration(std::string_view value, EnergyCalibration& out) {
    EnergyCalibration c;
    // Built in a local copy: out is assigned only after every word and every range has passed.
    c.Valid = 1;
    double gain = 0.0, offset = 0.0;
    if (!Flag(NextWord(value), c.Fitted) || !FiniteDouble(NextWord(value), gain) ||
        !FiniteDouble(NextWord(value), offset) || !FiniteDouble(NextWord(value), c.C0) ||
        !FiniteDouble(NextWord(value), c.C1) || !FiniteDouble(NextWord(value), c.C2))
        return false;
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    // Checked as doubles before narrowing, since a double beyond the float range has no defined
    // conversion to float.
    if (std::fabs(gain) > kFloatMax || std::fabs(offset) > kFloatMax) return false;
    c.Gain = static_cast<float>(gain);
    c.Offset = static_cast<float>(offset);
    // The unit is everything after the sixth word, blanks included.
    if (!CalibrationInRange(c.Gain, c.Offset) || !FieldTextFits(value, kUnitBytes)) return false;
    SetFieldText(c.Unit, value);
    out = c;
    return true;
}

bool TakeRoi(std::string_view line, std::int32_t channels, RoiTable& rois) {
    std::vector<RoiSetLine> parsed;
    int badLine = 0;
    std::string why;
    // The whole line, key included, goes to DecodeRoiSet, which reads it as EncodeRoiSet wrote it;
    // a line that decodes to anything but exactly one ROI is dropped.
    if (!DecodeRoiSet(line, channels, parsed, badLine, why) || parsed.size() != 1) return false;
    const RoiSetLine& r = parsed.front();
    if (r.Name.size() > kElementNameBytes) return false;
    RoiEntry& roi = rois.Entries[static_cast<std::size_t>(r.Number)];
    // The entry is reset before filling, so no field of the old entry survives into the one read.
    roi = RoiEntry{};
    roi.Defined = 1;
    roi.On = r.On ? 1 : 0;
    roi.RoiLch = r.Low;
    roi.RoiHch = r.High;
    roi.Color = static_cast<std::int32_t>(r.Color);
    SetFieldText(roi.ElementName, r.Name);
    return true;
}

bool TakeSetupKind(std::string_view text, SetupKind& out) {
    if (text == "none") out = SetupKind::None;
    else if (text == "pha") out = SetupKind::Pha;
    else if (text == "mcs") out = SetupKind::Mcs;
    else return false;
    return true;
}

const char* SetupKindName(SetupKind kind) {
    return kind == SetupKind::Pha ? "pha" : kind == SetupKind::Mcs ? "mcs" : "none";
}

void TakeLine(std::string_view line, RememberedSession& s) {
    std::string_view key, value;
    SplitKey(line, key, value);
    PhaSetup& p = s.Pha;
    McsSetup& m = s.Mcs;
    // The upper limit comes from the preset-time field's maximum as converted by PresetTimeTenths.
    const std::int32_t presetTimeMax = PresetTimeTenths(setup_field::kPresetTime.Max);
    // Keys compare exactly; an unknown key, an empty line or a value that fails its check changes
    // nothing.
    if (key == "pha.stop") IntIn(value, 0, 1, p.StopCondition);
    else if (key == "pha.memory") PowerOfTwoIn(value, 512, 4096, p.MemorySize);
    else if (key == "pha.preset_time") IntIn(value, 0, presetTimeMax, p.PresetTime);
    else if (key == "pha.preset_counts") IntIn(value, 1, kInt32Max, p.PresetCounts);
    else if (key == "pha.dead_time") {
        double dead = 0.0;
        if (FiniteDouble(value, dead) && dead >= setup_field::kDeadTime.Min && dead <= setup_field::kDeadTime.Max)
            p.DeadTimePerEvent = static_cast<float>(dead);
    } else if (key == "pha.comment") {
        if (FieldTextFits(value, kCommentTextBytes)) SetCommentText(p, value);
    } else if (key == "mcs.mode") IntIn(value, 0, 255, m.ModeCode);
    else if (key == "mcs.memory") PowerOfTwoIn(value, 256, kMaxChannels, m.MemorySize);
    else if (key == "mcs.dwell_unit") IntIn(value, 0, 5, m.DwellUnit);
    else if (key == "mcs.dwell") IntIn(value, 1, kInt32Max, m.DwellMultiplier);
    else if (key == "mcs.sweeps") IntIn(value, 0, kInt32Max, m.SweepCount);
    else if (key == "setup.confirmed") TakeSetupKind(value, s.Confirmed);
    else if (key == "memory") PowerOfTwoIn(value, 256, kMaxChannels, s.MemorySize);
    else if (key == "view.log") IntIn(value, 0, 1, s.LogScale);
    else if (key == "view.full_scale") IntIn(value, 1, protocol::kMaxFullScaleIndex, s.VfsIndex);
    else if (key == "view.large") Flag(value, s.LargeLayout);
    else if (key == "view.energy_axis") Flag(value, s.EnergyAxis);
    else if (key == "scheme.back") ColourValue(value, s.BackColor);
    else if (key == "scheme.data") ColourValue(value, s.DataColor);
    else if (key == "ROI") TakeRoi(line, s.MemorySize, s.Rois);
    else if (key == "calibration") TakeCalibration(value, s.Calibration);
}

}  // namespace

std::string EncodeRememberedSession(const RememberedSession& s) {
    const PhaSetup& p = s.Pha;
    const McsSetup& m = s.Mcs;
    std::string text;
    text += Format("pha.stop %d\npha.memory %d\npha.preset_time %d\npha.preset_counts %d\npha.dead_time %.9g\n",
                   p.StopCondition, p.MemorySize, p.PresetTime, p.PresetCounts,
                   static_cast<double>(p.DeadTimePerEvent));
    text += "pha.comment " + CommentText(p) + "\n";
    text += Format("mcs.mode %d\nmcs.memory %d\nmcs.dwell_unit %d\nmcs.dwell %d\nmcs.sweeps %d\n", m.ModeCode,
                   m.MemorySize, m.DwellUnit, m.DwellMultiplier, m.SweepCount);
    // memory is written before EncodeRoiSet's lines so that decoding already has the memory size
    // when it checks the ROI channels.
    text += Format("setup.confirmed %s\nmemory %d\n", SetupKindName(s.Confirmed), s.MemorySize);
    text += Format("view.log %d\nview.full_scale %d\nview.large %d\nview.energy_axis %d\n", s.LogScale, s.VfsIndex,
                   s.LargeLayout ? 1 : 0, s.EnergyAxis ? 1 : 0);
    text += Format("scheme.back %u\nscheme.data %u\n", static_cast<unsigned>(s.BackColor),
                   static_cast<unsigned>(s.DataColor));
    text += EncodeRoiSet(s.Rois);
    const EnergyCalibration& c = s.Calibration;
    if (c.Valid == 1)
        text += Format("calibration %d %.9g %.9g %.17g %.17g %.17g %s\n", c.Fitted ? 1 : 0,
                       static_cast<double>(c.Gain), static_cast<double>(c.Offset), c.C0, c.C1, c.C2,
                       FieldText(c.Unit).c_str());
    return text;
}

void DecodeRememberedSession(std::string_view text, RememberedSession& session) {
    // Too large a text is ignored whole: session keeps every value it came with.
    if (text.size() > kMaxTextBytes) return;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // One trailing carriage return is dropped so text with CR LF line ends reads the same as
        // with LF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        TakeLine(line, session);
    }
}

}  // namespace ztmca
