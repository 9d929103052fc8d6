/*
 * Tells which remembered folder a file dialog belongs to, using only its options. The recovery
 * title gets no kind, and the export and import titles share "exchange". Any other dialog is
 * judged by the first pattern after the first '|' of its filter, looked up in a fixed table;
 * unmatched or malformed filters get an empty kind.
 */
#include "main_form/folder_kind.h"

#include <array>
#include <utility>

namespace ztmca {

std::string_view FolderKindOf(const FileDialogOptions& options) {
    if (options.Title == kRecoverTitle) return {};
    if (options.Title == "Export" || options.Title == "Import") return "exchange";
    // The first pattern of the filter names the kind: "spectrum(*.dat)|*.dat|...".
    const std::string_view filter = options.Filter;
    const std::size_t bar = filter.find('|');
    if (bar == std::string_view::npos) return {};
    std::string_view pattern = filter.substr(bar + 1);
    // For example, "spectrum(*.dat)|*.dat|all(*.*)|*.*" leaves "*.dat" after the cut. A list such
    // as "*.csv;*.txt" is cut at ';' and yields "*.csv".
    pattern = pattern.substr(0, pattern.find_first_of("|;"));
    constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kKinds{{{"*.dat", "spectra"},
                                                                                    {"*.txt", "dumps"},
                                                                                    {"*.ini", "information"},
                                                                                    {"*.pdf", "reports"},
                                                                                    {"*.csv", "reports"},
                                                                                    {"*.ref", "standards"},
                                                                                    {"*.roi", "rois"},
                                                                                    {"*.png", "pictures"}}};
    // The match is exact and case-sensitive, so "*.DAT" gets no kind; both "*.pdf" and "*.csv" map
    // to "reports".
    for (const auto& [ending, kind] : kKinds)
        if (pattern == ending) return kind;
    return {};
}

}  // namespace ztmca
