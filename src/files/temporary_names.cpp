/*
 * Builds and recognises the names of temporary files and removes old ones: TemporaryPattern makes
 * the mkstemp template whose filled-in names IsTemporaryName matches, and RemoveStaleTemporaries
 * deletes regular files that match and were last written more than an hour ago.
 */
#include "files/temporary_names.h"

#include <chrono>
#include <cstdio>
#include <system_error>

namespace ztmca {
namespace {

constexpr std::string_view kTempMark = ".ztmca-save-";
constexpr std::size_t kTempRandomChars = 6;
constexpr auto kStaleAge = std::chrono::hours(1);

}  // namespace

bool TemporaryPattern(char* out, std::size_t size, const char* folder, const char* name) {
    // Example: folder "/d" and name "a.dat" give "/d/.a.dat.ztmca-save-XXXXXX"; the precision
    // argument prints exactly the mark's characters.
    const int n = std::snprintf(out, size, "%s/.%s%.*sXXXXXX", folder, name, static_cast<int>(kTempMark.size()),
                                kTempMark.data());
    // snprintf returns the length it needed, so n >= size means the text was cut and the pattern
    // is refused.
    return n >= 0 && static_cast<std::size_t>(n) < size;
}

bool IsTemporaryName(std::string_view name) {
    if (name.size() < 1 + kTempMark.size() + kTempRandomChars || name.front() != '.') return false;
    // The mark must end exactly six characters before the name's end, after the leading dot.
    const std::size_t mark = name.size() - kTempRandomChars - kTempMark.size();
    return mark >= 1 && name.substr(mark, kTempMark.size()) == kTempMark;
}

void RemoveStaleTemporaries(const std::filesystem::path& dir) {
    std::error_code ec;
    const auto cutoff = std::filesystem::file_time_type::clock::now() - kStaleAge;
    // Iteration stops at the first directory error; per-entry errors go to entryError, so a bad
    // entry skips only itself.
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        std::error_code entryError;
        if (!IsTemporaryName(it->path().filename().string()) || !it->is_regular_file(entryError)) continue;
        const auto written = it->last_write_time(entryError);
        // A file whose time cannot be read, or that is younger than the cutoff, is kept; a failed
        // removal is ignored.
        if (!entryError && written < cutoff) std::filesystem::remove(it->path(), entryError);
    }
}

}  // namespace ztmca
