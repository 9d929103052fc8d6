#include "files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

#include "files/temporary_names.h"

namespace ztmca {
namespace {

// A new file gets the permissions a plain create would give; a replaced file keeps its own.
mode_t ModeFor(const struct stat* existing) {
    if (existing != nullptr) return existing->st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void SyncDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: the rename itself has already succeeded
    ::close(fd);
}

std::string TemporaryFor(const std::filesystem::path& dir, const std::filesystem::path& target) {
    char pattern[PATH_MAX];
    if (!TemporaryPattern(pattern, sizeof pattern, dir.c_str(), target.filename().c_str())) return {};
    return pattern;
}

// Gives a complete unnamed file a temporary name beside the target; false when this system
// cannot (no /proc, or a name was taken between the probe and the link).
bool LinkUnnamed(int fd, std::string& temp) {
    char procPath[64];
    std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", fd);
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name = temp;
        // mkstemp picks a free name; it is removed again so that the link can take it.
        const int probe = ::mkostemp(name.data(), O_CLOEXEC);
        if (probe < 0) return false;
        ::close(probe);
        ::unlink(name.c_str());
        if (::linkat(AT_FDCWD, procPath, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temp = name;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

// Writes, flushes and names the temporary file. Saved: `temp` names it; otherwise nothing is
// left behind.
SaveResult WriteTemporary(const std::filesystem::path& dir, mode_t mode, std::span<const std::uint8_t> bytes,
                          std::string& temp) {
    // The unnamed file has no name a kill could leave behind until its bytes are complete.
    const int unnamed = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (unnamed >= 0) {
        bool written = ::fchmod(unnamed, mode) == 0 && WriteAll(unnamed, bytes) && ::fsync(unnamed) == 0;
        const bool named = written && LinkUnnamed(unnamed, temp);
        written = (::close(unnamed) == 0) && written;
        if (!written) return SaveResult::WriteFailed;
        if (named) return SaveResult::Saved;
        // Complete but unnamable: written again under a temporary name.
    }
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return SaveResult::NotOpened;
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) return SaveResult::Saved;
    ::unlink(temp.c_str());
    return SaveResult::WriteFailed;
}

}  // namespace

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

SaveResult SaveFileAtomically(const std::filesystem::path& requested, std::span<const std::uint8_t> bytes) {
    std::error_code ec;
    std::filesystem::path target = requested;
    // Saving over a link replaces the file it points to, not the link.
    if (std::filesystem::is_symlink(target, ec)) {
        const auto resolved = std::filesystem::canonical(target, ec);
        if (!ec) target = resolved;
    }
    if (std::filesystem::is_directory(target, ec) || target.filename().empty()) return SaveResult::NotOpened;
    std::filesystem::path dir = target.parent_path();
    if (dir.empty()) dir = ".";

    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    // A file its owner protected stays as it is, whoever saves: the rename would not ask.
    if (exists && (existing.st_mode & S_IWUSR) == 0) return SaveResult::WriteFailed;

    RemoveStaleTemporaries(dir);
    std::string temp = TemporaryFor(dir, target);
    if (temp.empty()) return SaveResult::NotOpened;
    const SaveResult written = WriteTemporary(dir, ModeFor(exists ? &existing : nullptr), bytes, temp);
    if (written != SaveResult::Saved) return written;
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return SaveResult::WriteFailed;
    }
    SyncDirectory(dir);
    return SaveResult::Saved;
}

}  // namespace ztmca
