/*
 * Opens a named path read-only and reads its leading bytes into a caller's buffer, refusing
 * anything that is not a regular file. Open must succeed before ReadStart, and the one descriptor
 * kept is closed on reopen or destruction; each failure hands back a short reason text for the
 * caller to show.
 */
#include "app/regular_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ztmca {
namespace {

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a directory";
    if (S_ISFIFO(mode)) return "is a pipe (FIFO), not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
    return "is not a regular file";
}

}  // namespace

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool RegularFile::Open(const std::filesystem::path& path, std::string& why) {
    if (fd_ >= 0) ::close(fd_);
    size_ = 0;
    // O_NONBLOCK keeps the open of a FIFO with no writer from waiting, and O_NOCTTY stops a
    // terminal from becoming the controlling one.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) {
        why = std::string("cannot be opened (") + std::strerror(errno) + ")";
        return false;
    }
    struct stat info{};
    // Checked on the open descriptor rather than the path, so the kind tested is that of the
    // object actually read.
    const bool examined = ::fstat(fd_, &info) == 0;
    if (!examined || !S_ISREG(info.st_mode)) {
        why = examined ? KindOf(info.st_mode) : "cannot be examined";
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    size_ = static_cast<std::uintmax_t>(info.st_size);
    return true;
}

bool RegularFile::ReadStart(std::span<std::uint8_t> into, std::size_t& received, std::string& why) {
    received = 0;
    // Seeking to 0 lets each call read from the start again; after a failed Open fd_ is -1 and the
    // call ends here.
    if (fd_ < 0 || ::lseek(fd_, 0, SEEK_SET) != 0) {
        why = "cannot be read";
        return false;
    }
    while (received < into.size()) {
        const ssize_t n = ::read(fd_, into.data() + received, into.size() - received);
        // End of file before the span fills still returns true, with received below into.size().
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            why = std::string("cannot be read (") + std::strerror(errno) + ")";
            return false;
        }
        received += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace ztmca
