#pragma once
// Reading a file the operator named. It opens without blocking, so a FIFO or a device never
// holds the window, and only regular files are read.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace ztmca {

class RegularFile {
public:
    RegularFile() = default;
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // False, with the reason, when the path cannot be opened or is not a regular file.
    bool Open(const std::filesystem::path& path, std::string& why);
    std::uintmax_t Size() const { return size_; }
    // Reads from the start until `into` is full or the file ends; false with the reason.
    bool ReadStart(std::span<std::uint8_t> into, std::size_t& received, std::string& why);

private:
    int fd_ = -1;
    std::uintmax_t size_ = 0;
};

}  // namespace ztmca
