/*
 * Keeps numbered recovery copies of the spectrum in one folder. BeginRun fixes a stamp from the
 * run's start time and resets the counter. Each Write encodes into the member buffer and gives the
 * bytes a new name, never over an existing file. RemoveRun deletes the current run's copies, Prune
 * keeps the newest kKeep across runs, and Newest reads the run start back from the newest name.
 * Every scan matches the same prefix and extension, so other files in the folder are not listed.
 */
#include "files/recovery_copies.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "files/new_file_write.h"
#include "files/temporary_names.h"
#include "graphics/byte_order.h"

namespace ztmca {
namespace {

constexpr char kPrefix[] = "recovery-";
constexpr char kExtension[] = ".dat";

}  // namespace

// XDG_STATE_HOME counts only as an absolute path. Otherwise HOME is used, and with neither the
// empty folder makes BeginRun and Write return false.
std::string DefaultRecoveryFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') return std::string(state) + "/ztmca/recovery";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/state/ztmca/recovery";
    return {};
}

RecoveryCopies::RecoveryCopies(std::string folder) : folder_(std::move(folder)) {}

bool RecoveryCopies::BeginRun(const LocalDateTime& start) {
    // The modulo keeps each field within its digit count, so the stamp has one fixed width and the
    // names sort by start time.
    std::snprintf(runStamp_.data(), runStamp_.size(), "%04d%02d%02d-%02d%02d%02d", start.Year % 10000,
                  start.Month % 100, start.Day % 100, start.Hour % 100, start.Minute % 100, start.Second % 100);
    sequence_ = 0;
    std::error_code ec;
    if (folder_.empty()) return false;
    std::filesystem::create_directories(folder_, ec);
    return !ec;
}

bool RecoveryCopies::Write(const SpectrumSnapshot& snapshot) {
    if (folder_.empty()) return false;
    const std::size_t size = EncodeSpectrumFileInto(snapshot.Header, snapshot.Channels(), bytes_);
    if (size == 0) return false;
    const std::span<const std::uint8_t> out(bytes_.data(), size);
    // A name taken already (two runs started within one second) moves on to the next number.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        ++sequence_;
        // The name wraps the counter at 10000: sequence 10001 is written as 0001.
        std::snprintf(name_.data(), name_.size(), "%s%s-%04d%s", kPrefix, runStamp_.data(), sequence_ % 10000,
                      kExtension);
        if (WriteNewFileAtomically(folder_.c_str(), name_.data(), out)) return true;
        std::error_code ec;
        const std::filesystem::path taken = std::filesystem::path(folder_) / name_.data();
        // A failed write whose name is free was not a name clash, so trying another number would
        // not help. After 1000 taken names it also gives up.
        if (!std::filesystem::exists(taken, ec)) return false;
    }
    return false;
}

void RecoveryCopies::RemoveRun() {
    std::error_code ec;
    // The trailing dash, followed by the sequence number, makes the stamp match this run's copies
    // alone.
    const std::string stamp = std::string(kPrefix) + runStamp_.data() + "-";
    std::vector<std::filesystem::path> copies;
    for (auto it = std::filesystem::directory_iterator(folder_, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const std::string leaf = it->path().filename().string();
        if (leaf.starts_with(stamp) && leaf.ends_with(kExtension)) copies.push_back(it->path());
    }
    for (const auto& copy : copies) std::filesystem::remove(copy, ec);
    // The folder is removed only when it could be read and holds nothing, such as copies of other
    // runs.
    if (std::filesystem::is_empty(folder_, ec) && !ec) std::filesystem::remove(folder_, ec);
}

void RecoveryCopies::Prune() {
    RemoveStaleTemporaries(folder_);
    std::error_code ec;
    std::vector<std::filesystem::path> copies;
    for (auto it = std::filesystem::directory_iterator(folder_, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const std::string leaf = it->path().filename().string();
        if (leaf.starts_with(kPrefix) && leaf.ends_with(kExtension)) copies.push_back(it->path());
    }
    if (copies.size() <= kKeep) return;
    // The names sort by start time and sequence number: the oldest come first.
    std::sort(copies.begin(), copies.end());
    // Removes the first size minus kKeep names: with 53 copies and kKeep 50, indices 0 to 2 go.
    for (std::size_t i = 0; i + kKeep < copies.size(); ++i) std::filesystem::remove(copies[i], ec);
}

}  // namespace ztmca

namespace ztmca {

bool RecoveryCopies::Newest(LocalDateTime& runStart, std::int64_t& written) const {
    std::error_code ec;
    std::filesystem::path newest;
    for (auto it = std::filesystem::directory_iterator(folder_, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const std::string leaf = it->path().filename().string();
        // Path comparison keeps the largest name, which by the fixed-width stamp is the latest run
        // and, within it, the highest sequence number.
        if (leaf.starts_with(kPrefix) && leaf.ends_with(kExtension) && it->path() > newest) newest = it->path();
    }
    if (newest.empty()) return false;
    const auto time = std::filesystem::last_write_time(newest, ec);
    if (ec) return false;
    written = static_cast<std::int64_t>(time.time_since_epoch().count());
    LocalDateTime t;
    const std::string leaf = newest.filename().string();
    // sizeof kPrefix - 1 skips "recovery-" without its terminator, so the scan starts at the
    // stamp.
    if (std::sscanf(leaf.c_str() + sizeof kPrefix - 1, "%4d%2d%2d-%2d%2d%2d", &t.Year, &t.Month, &t.Day, &t.Hour,
                    &t.Minute, &t.Second) != 6)
        return false;
    runStart = t;
    return true;
}

std::int64_t FileClockTicksNow() {
    return static_cast<std::int64_t>(std::filesystem::file_time_type::clock::now().time_since_epoch().count());
}

}  // namespace ztmca
