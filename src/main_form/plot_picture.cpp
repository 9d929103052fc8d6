/*
 * Writes a plot bitmap as a picture file: the extension picks the kind, the host encodes PNG
 * bytes, and for .svg those bytes are wrapped, base64-encoded, inside an SVG image element.
 * Whatever the kind, the bytes go out through SaveFileAtomically, and each refusal fills why with
 * the file's name and its reason.
 */
#include "main_form/plot_picture.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

#include "files/atomic_file.h"
#include "files/file_names.h"

namespace ztmca {
namespace {

std::string Base64(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Four digits per started group of three bytes: 4 bytes reserve (4 + 2) / 3 * 4 = 8
    // characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // Up to three bytes are packed high-first into 24 bits; bytes past the end count as zero
        // and their digits become '=' below, so 4 bytes end with a group of two digits and "==".
        const std::uint32_t chunk = static_cast<std::uint32_t>(bytes[i]) << 16 |
                                    (left > 1 ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0u) |
                                    (left > 2 ? static_cast<std::uint32_t>(bytes[i + 2]) : 0u);
        out += kDigits[chunk >> 18 & 63];
        out += kDigits[chunk >> 12 & 63];
        out += left > 1 ? kDigits[chunk >> 6 & 63] : '=';
        out += left > 2 ? kDigits[chunk & 63] : '=';
    }
    return out;
}

std::string LowerExtension(const std::string& path) {
    std::string ext = PathFromUtf8(path).extension().string();
    // Lower-cased so that ".PNG" and ".Svg" are taken like ".png" and ".svg".
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

}  // namespace

bool SavePlotPicture(FormHost& host, const Bitmap& picture, const std::string& path, std::string& why) {
    const std::string ext = LowerExtension(path);
    if (ext != ".png" && ext != ".svg") {
        why = FileNamePart(path) + ": a picture is saved as .png or .svg";
        return false;
    }
    std::vector<std::uint8_t> png;
    // Both kinds need the PNG bytes, so encoding comes first; it is skipped only for a refused
    // extension.
    if (!host.EncodePng(picture, png)) {
        why = FileNamePart(path) + ": the picture could not be encoded";
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (ext == ".svg") {
        // The plot is pixels: the drawing holds them at their own size, one pixel per unit.
        const std::string w = std::to_string(picture.Width()), h = std::to_string(picture.Height());
        const std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w +
                                "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
                                "\">\n<image width=\"" + w + "\" height=\"" + h +
                                "\" style=\"image-rendering:pixelated\" href=\"data:image/png;base64," + Base64(png) +
                                "\"/>\n</svg>\n";
        bytes.assign(svg.begin(), svg.end());
    } else {
        bytes = std::move(png);
    }
    if (SaveFileAtomically(PathFromUtf8(path), bytes) != SaveResult::Saved) {
        why = FileNamePart(path) + ": not written; the file there is as it was";
        return false;
    }
    return true;
}

}  // namespace ztmca
