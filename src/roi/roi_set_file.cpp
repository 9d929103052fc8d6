/*
 * Turns the ROI table into text and reads such text back into a list of checked lines.
 * EncodeRoiSet writes a header comment and then one line per defined ROI: number, low, high, on or
 * off, the colour as #RRGGBB taken from the 0x00BBGGRR value, and the name. DecodeRoiSet splits
 * the text into lines, skips blank and '#' lines and checks each of the rest with ParseLine
 * against the channels in use. The first bad line or repeated ROI number rejects the whole text
 * and leaves the list empty; no table is touched here.
 */
#include "roi/roi_set_file.h"

#include <array>
#include <cstdio>

#include "app/text_convert.h"
#include "app/utf8_text.h"
#include "roi/roi_integration.h"

namespace ztmca {
namespace {

// Only spaces and tabs part words; any other character, '\r' included, belongs to a word.
constexpr std::string_view kBlanks = " \t";

// The next word of a line, and the rest after the blanks that end it.
std::string_view NextWord(std::string_view& rest) {
    const std::size_t start = rest.find_first_not_of(kBlanks);
    if (start == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(start);
    const std::size_t end = std::min(rest.find_first_of(kBlanks), rest.size());
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    const std::size_t next = rest.find_first_not_of(kBlanks);
    // Skipping the blanks after the word means whatever is left after the colour is the name, with
    // no leading blanks.
    rest.remove_prefix(next == std::string_view::npos ? rest.size() : next);
    return word;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseColour(std::string_view text, Colour& colour) {
    if (text.size() != 7 || text[0] != '#') return false;
    std::array<int, 3> rgb{};
    for (std::size_t i = 0; i < 3; ++i) {
        const int high = HexDigit(text[1 + 2 * i]), low = HexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0) return false;
        rgb[i] = high * 16 + low;
    }
    // Red goes in the low byte: "#FF8000" gives 255, 128 and 0 and so 0x000080FF.
    colour = static_cast<Colour>(rgb[0]) | static_cast<Colour>(rgb[1]) << 8 | static_cast<Colour>(rgb[2]) << 16;
    return true;
}

bool ValidUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        // A length of 0 marks a bad sequence; an empty text passes.
        const std::size_t length = Utf8SequenceLength(text, pos);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

// One ROI line; empty when it is right, else what is wrong with it.
std::string ParseLine(std::string_view line, std::int32_t channels, RoiSetLine& roi) {
    std::string_view rest = line;
    if (NextWord(rest) != "ROI") return "a line must start with \"ROI\"";
    std::int32_t number = 0;
    const std::string_view numberText = NextWord(rest);
    if (!TryStrToInt(numberText, number) || number < 0 || number >= kRoiCount)
        return "ROI number \"" + std::string(numberText) + "\" is not 0 to 15";
    roi.Number = number;
    const std::string_view lowText = NextWord(rest);
    if (!TryStrToInt(lowText, roi.Low)) return "low channel \"" + std::string(lowText) + "\" is no whole number";
    const std::string_view highText = NextWord(rest);
    if (!TryStrToInt(highText, roi.High)) return "high channel \"" + std::string(highText) + "\" is no whole number";
    if (std::string problem = WindowProblem(roi.Low, roi.High, channels); !problem.empty()) return problem;
    const std::string_view on = NextWord(rest);
    if (on != "on" && on != "off") return "\"" + std::string(on) + "\" is neither on nor off";
    roi.On = on == "on";
    const std::string_view colour = NextWord(rest);
    if (!ParseColour(colour, roi.Color)) return "colour \"" + std::string(colour) + "\" is not #RRGGBB";
    // The name is everything after the colour, so it may hold blanks or be empty.
    if (!ValidUtf8(rest)) return "the name is not UTF-8 text";
    roi.Name.assign(rest);
    return {};
}

}  // namespace

// Undefined ROIs are left out. ROI 2 at 100..200, on, colour 0x0000FF00 and named Fe gives "ROI 2
// 100 200 on #00FF00 Fe".
std::string EncodeRoiSet(const RoiTable& rois) {
    std::string out = "# ROI <number> <low> <high> <on|off> <#RRGGBB> <name>\n";
    for (int i = 0; i < kRoiCount; ++i) {
        const RoiEntry& roi = rois.Entries[static_cast<std::size_t>(i)];
        if (roi.Defined != 1) continue;
        const Colour c = static_cast<Colour>(roi.Color);
        char line[96];
        std::snprintf(line, sizeof line, "ROI %d %d %d %s #%02X%02X%02X ", i, roi.RoiLch, roi.RoiHch,
                      roi.On == 1 ? "on" : "off", c & 0xFFu, (c >> 8) & 0xFFu, (c >> 16) & 0xFFu);
        out += line;
        // The name is appended outside the fixed buffer, so its length is not limited by it; an
        // empty name leaves a trailing blank that DecodeRoiSet reads back as an empty name.
        out += ElementText(roi);
        out += '\n';
    }
    return out;
}

bool DecodeRoiSet(std::string_view text, std::int32_t channels, std::vector<RoiSetLine>& out, int& badLine,
                  std::string& why) {
    out.clear();
    std::array<bool, kRoiCount> named{};
    int number = 0;
    while (!text.empty()) {
        // Counts every line, blank and comment lines too, so badLine is the 1-based line of the
        // text.
        ++number;
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // The +1 drops the '\n'; without one, the rest of the text is taken and the loop ends, and
        // a final '\n' adds no empty line.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t first = line.find_first_not_of(kBlanks);
        if (first == std::string_view::npos || line[first] == '#') continue;
        RoiSetLine roi;
        why = ParseLine(line, channels, roi);
        if (why.empty() && named[static_cast<std::size_t>(roi.Number)])
            why = "ROI " + std::to_string(roi.Number) + " is named twice";
        if (!why.empty()) {
            badLine = number;
            out.clear();
            return false;
        }
        named[static_cast<std::size_t>(roi.Number)] = true;
        out.push_back(std::move(roi));
    }
    return true;
}

}  // namespace ztmca
