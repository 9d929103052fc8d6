/*
 * Holds the fixed table of five exchange formats and answers which format a file, a name or a
 * dialog filter means. Each row pairs a snapshot encoder, made by EncodeSnapshot from a facts
 * encoder, with a decoder. kFactsEncoders keeps the bare facts encoders row by row, so
 * EncodeExchange can write facts without a snapshot. ExchangeFormatOf asks FormatOfContent first
 * and falls back to the extension only when the content is neither a known signature nor text. The
 * dialog filters are built from the same table, so a filter's position maps to a row.
 */
#include "formats/exchange_formats.h"

#include <algorithm>
#include <array>

#include "app/regular_file.h"
#include "formats/chn_format.h"
#include "formats/csv_format.h"
#include "formats/exchange_text.h"
#include "formats/msa_format.h"
#include "formats/n42_format.h"
#include "formats/spe_format.h"

namespace ztmca {

namespace {

using FactsEncodeFn = bool (*)(const ExportFacts& facts, std::vector<std::uint8_t>& out, std::string& error);

// A spectrum on display is written with the facts of its snapshot.
template <FactsEncodeFn Encode>
bool EncodeSnapshot(const SpectrumSnapshot& spectrum, std::vector<std::uint8_t>& out, std::string& error) {
    // Adapts a facts encoder to the snapshot signature the FileFormat rows hold, so one encoder
    // per format serves both the table and EncodeExchange.
    return Encode(FactsOf(spectrum), out, error);
}

// Row order is dialog order: the save filter's index is the row index, the open filter's index is
// one more, and the first row is the fallback when nothing else decides.
constexpr std::array<FileFormat, 5> kFormats = {{
    {"n42", "n42", {"Export", "N42 XML(*.n42)|*.n42", "n42"}, {"Import", "N42 XML(*.n42)|*.n42", "n42"},
     EncodeSnapshot<EncodeN42>, DecodeN42},
    {"spe", "spe", {"Export", "IAEA SPE(*.spe)|*.spe", "spe"}, {"Import", "IAEA SPE(*.spe)|*.spe", "spe"},
     EncodeSnapshot<EncodeSpe>, DecodeSpe},
    {"chn", "chn", {"Export", "CHN integer(*.chn)|*.chn", "chn"}, {"Import", "CHN integer(*.chn)|*.chn", "chn"},
     EncodeSnapshot<EncodeChn>, DecodeChn},
    {"msa", "msa", {"Export", "EMSA/MAS(*.msa)|*.msa", "msa"}, {"Import", "EMSA/MAS(*.msa)|*.msa", "msa"},
     EncodeSnapshot<EncodeMsa>, DecodeMsa},
    {"csv", "csv", {"Export", "CSV(*.csv)|*.csv", "csv"}, {"Import", "CSV(*.csv)|*.csv", "csv"},
     EncodeSnapshot<EncodeCsv>, DecodeCsv},
}};

// The same formats, row by row, writing facts that need not come from a memory.
constexpr std::array<FactsEncodeFn, kFormats.size()> kFactsEncoders = {EncodeN42, EncodeSpe, EncodeChn, EncodeMsa,
                                                                       EncodeCsv};

bool IsBlankByte(std::uint8_t b) { return b == ' ' || b == '\t' || b == '\r' || b == '\n'; }

// What the content says, before the extension is asked: a format, "text" (a table of numbers
// for the CSV reader), or nothing.
const FileFormat* FormatOfContent(std::span<const std::uint8_t> bytes, bool& text) {
    text = false;
    // Two leading 0xFF bytes choose CHN, and this is checked before the NUL test below, which
    // refuses binary content.
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFF) return ExchangeFormatByExtension("chn");
    const std::span<const std::uint8_t> head = bytes.first(std::min<std::size_t>(bytes.size(), 4096));
    // A zero byte in the first 4096 bytes marks binary content: the result is null with text still
    // false, so the extension decides and its reader can say what is wrong.
    if (std::find(head.begin(), head.end(), std::uint8_t{0}) != head.end()) return nullptr;
    // A UTF-8 byte-order mark and then any blanks are skipped, so an N42 file that opens with a
    // mark and an empty line is still seen to start with '<'.
    std::size_t at = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
    while (at < bytes.size() && IsBlankByte(bytes[at])) ++at;
    // Empty or all-blank content names nothing and is not text either, leaving the choice to the
    // extension.
    if (at == bytes.size()) return nullptr;
    const std::string_view rest(reinterpret_cast<const char*>(bytes.data()) + at, bytes.size() - at);
    if (rest.starts_with('<')) return ExchangeFormatByExtension("n42");
    if (rest.starts_with('$')) return ExchangeFormatByExtension("spe");
    if (StartsWithIgnoringCase(rest, "#FORMAT")) return ExchangeFormatByExtension("msa");
    // Any other readable text goes to the CSV reader, whatever its first character.
    text = true;
    return nullptr;
}

}  // namespace

bool EncodeExchange(const FileFormat& format, const ExportFacts& facts, std::vector<std::uint8_t>& out,
                    std::string& error) {
    // Finds the row whose Id matches and calls the facts encoder at the same index, so
    // kFactsEncoders must keep kFormats' order; a format from outside the table is refused with an
    // error.
    for (std::size_t i = 0; i < kFormats.size(); ++i)
        if (kFormats[i].Id == format.Id) return kFactsEncoders[i](facts, out, error);
    error = "not an exchange format";
    return false;
}

const FileFormat* ExchangeFormatOf(std::span<const std::uint8_t> bytes, std::string_view extension) {
    bool text = false;
    if (const FileFormat* format = FormatOfContent(bytes, text)) return format;
    if (text) return ExchangeFormatByExtension("csv");
    return ExchangeFormatByExtension(extension);
}

std::span<const FileFormat> ExchangeFormats() { return kFormats; }

const FileFormat* ExchangeFormatByExtension(std::string_view extension) {
    // ".CSV", "csv" and a row's Id all match; letter case is folded for A-Z only.
    if (extension.starts_with('.')) extension.remove_prefix(1);
    for (const FileFormat& format : kFormats)
        if (EqualsIgnoringCase(format.Extension, extension) || EqualsIgnoringCase(format.Id, extension)) return &format;
    return nullptr;
}

const FileFormat* ExchangeFormatByFilterIndex(int index) {
    // Negative indexes, including the -1 of a dialog that chose no filter, give null.
    return index >= 0 && index < static_cast<int>(kFormats.size()) ? &kFormats[static_cast<std::size_t>(index)]
                                                                    : nullptr;
}

bool ReadExchangeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    // 64 << 20 is 67,108,864 bytes.
    constexpr std::uintmax_t kMaxBytes = 64u << 20;
    RegularFile file;
    if (!file.Open(path, error)) return false;
    if (file.Size() > kMaxBytes) {
        error = "larger than 64 MiB, no spectrum file";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(file.Size()));
    std::size_t received = 0;
    if (!file.ReadStart(bytes, received, error)) return false;
    // Shrinks the buffer to what ReadStart delivered, in case that is fewer bytes than Size
    // reported.
    bytes.resize(received);
    return true;
}

std::string_view ExtensionOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // Only the part after the last slash or backslash counts, and a dot at its start is no
    // extension: "a/b.tar.gz" gives "gz", ".csv" and "dir.x/file" give empty.
    return dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot + 1);
}

std::string ExchangeSaveFilter() {
    std::string filter;
    for (const FileFormat& format : kFormats) {
        if (!filter.empty()) filter += '|';
        filter += format.Save.Filter;
    }
    return filter;
}

std::string ExchangeOpenFilter() {
    std::string all = "spectrum files(";
    std::string patterns;
    for (const FileFormat& format : kFormats) {
        if (!patterns.empty()) patterns += ';';
        patterns += "*." + std::string(format.Extension);
    }
    // The combined entry comes first, for example "spectrum
    // files(*.n42;*.spe;...)|*.n42;*.spe;...", so the open dialog's index 0 means every format and
    // index i+1 means row i.
    std::string filter = all + patterns + ")|" + patterns;
    for (const FileFormat& format : kFormats) filter += "|" + std::string(format.Open.Filter);
    // Formats are known by their content, so a CSV named .txt or an N42 named .xml can be chosen too.
    return filter + "|any file(*)|*";
}

}  // namespace ztmca
