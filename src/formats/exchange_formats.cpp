#include "formats/exchange_formats.h"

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

constexpr std::array<FileFormat, 5> kFormats = {{
    {"n42", "n42", {"Export", "N42 XML(*.n42)|*.n42", "n42"}, {"Import", "N42 XML(*.n42)|*.n42", "n42"}, EncodeN42,
     DecodeN42},
    {"spe", "spe", {"Export", "IAEA SPE(*.spe)|*.spe", "spe"}, {"Import", "IAEA SPE(*.spe)|*.spe", "spe"}, EncodeSpe,
     DecodeSpe},
    {"chn", "chn", {"Export", "CHN integer(*.chn)|*.chn", "chn"}, {"Import", "CHN integer(*.chn)|*.chn", "chn"},
     EncodeChn, DecodeChn},
    {"msa", "msa", {"Export", "EMSA/MAS(*.msa)|*.msa", "msa"}, {"Import", "EMSA/MAS(*.msa)|*.msa", "msa"}, EncodeMsa,
     DecodeMsa},
    {"csv", "csv", {"Export", "CSV(*.csv)|*.csv", "csv"}, {"Import", "CSV(*.csv)|*.csv", "csv"}, EncodeCsv,
     DecodeCsv},
}};

}  // namespace

std::span<const FileFormat> ExchangeFormats() { return kFormats; }

const FileFormat* ExchangeFormatByExtension(std::string_view extension) {
    if (extension.starts_with('.')) extension.remove_prefix(1);
    for (const FileFormat& format : kFormats)
        if (EqualsIgnoringCase(format.Extension, extension) || EqualsIgnoringCase(format.Id, extension)) return &format;
    return nullptr;
}

const FileFormat* ExchangeFormatByFilterIndex(int index) {
    return index >= 0 && index < static_cast<int>(kFormats.size()) ? &kFormats[static_cast<std::size_t>(index)]
                                                                    : nullptr;
}

bool ReadExchangeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, std::string& error) {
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
    bytes.resize(received);
    return true;
}

std::string_view ExtensionOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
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
    std::string filter = all + patterns + ")|" + patterns;
    for (const FileFormat& format : kFormats) filter += "|" + std::string(format.Open.Filter);
    return filter;
}

}  // namespace ztmca
