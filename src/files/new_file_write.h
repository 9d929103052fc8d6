#pragma once
// Writing a file under a name that is not taken yet, without a heap allocation: for the poll
// tick's recovery copies. The bytes go to an unnamed file (or a temporary name) in the folder,
// are flushed, and only then get their name, so a kill never leaves a partial file under it.
#include <cstdint>
#include <span>

namespace ztmca {

// folder and name are NUL-terminated; the name must not exist yet. False when nothing was written.
bool WriteNewFileAtomically(const char* folder, const char* name, std::span<const std::uint8_t> bytes);
// The way on file systems without unnamed files (vfat, NFS, CIFS): a temporary file of the safe
// writers' pattern, linked to the name once complete.
bool WriteNewFileViaTemporary(const char* folder, const char* name, std::span<const std::uint8_t> bytes);

}  // namespace ztmca
