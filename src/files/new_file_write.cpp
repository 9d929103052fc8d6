#include "files/new_file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <limits.h>

#include "files/atomic_file.h"
#include "files/temporary_names.h"

namespace ztmca {
namespace {

bool WriteAllAndSync(int fd, std::span<const std::uint8_t> bytes) { return WriteAll(fd, bytes) && ::fsync(fd) == 0; }

}  // namespace

bool WriteNewFileAtomically(const char* folder, const char* name, std::span<const std::uint8_t> bytes) {
    char target[PATH_MAX];
    if (std::snprintf(target, sizeof target, "%s/%s", folder, name) >= static_cast<int>(sizeof target)) return false;

    const int unnamed = ::open(folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (unnamed >= 0) {
        char procPath[64];
        std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", unnamed);
        // linkat never replaces: an existing name makes it fail, so no copy overwrites another.
        const bool ok = WriteAllAndSync(unnamed, bytes) &&
                        ::linkat(AT_FDCWD, procPath, AT_FDCWD, target, AT_SYMLINK_FOLLOW) == 0;
        ::close(unnamed);
        if (ok) return true;
        if (errno == EEXIST) return false;
    }
    return WriteNewFileViaTemporary(folder, name, bytes);
}

bool WriteNewFileViaTemporary(const char* folder, const char* name, std::span<const std::uint8_t> bytes) {
    char target[PATH_MAX];
    char temp[PATH_MAX];
    if (std::snprintf(target, sizeof target, "%s/%s", folder, name) >= static_cast<int>(sizeof target) ||
        !TemporaryPattern(temp, sizeof temp, folder, name))
        return false;
    // The temporary takes the safe writers' common pattern, so their stale rule removes what a
    // kill leaves; the link to the final name again never replaces a file.
    const int fd = ::mkostemp(temp, O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = WriteAllAndSync(fd, bytes);
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::link(temp, target) == 0;
    ::unlink(temp);
    return ok;
}

}  // namespace ztmca
