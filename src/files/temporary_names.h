#pragma once
// The one naming and the one stale rule of every safe writer's temporary files: ".NAME" + the
// mark + six random characters beside NAME, a pattern no other tool uses; one older than an hour
// was left by a writer that was killed, not by one still running.
#include <cstddef>
#include <filesystem>
#include <string_view>

namespace ztmca {

// The mkstemp pattern for a temporary of `name` in `folder`, into out (NUL-terminated); false
// when it does not fit. Allocates nothing.
bool TemporaryPattern(char* out, std::size_t size, const char* folder, const char* name);
bool IsTemporaryName(std::string_view name);
// Removes the stale temporaries in dir.
void RemoveStaleTemporaries(const std::filesystem::path& dir);

}  // namespace ztmca
