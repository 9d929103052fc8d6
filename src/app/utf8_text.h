#pragma once
// Names and comments are UTF-8, but older files and instruments may hold single-byte text: a byte
// that does not start a valid UTF-8 sequence stands for itself (Latin-1).
#include <cstddef>
#include <string_view>

namespace ztmca {

// Bytes of the valid UTF-8 sequence at pos (1 to 4), or 0 where the byte starts none.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos);
// The code point of the character at pos, and how many bytes it takes (a stray byte: itself, 1).
char32_t CharacterAt(std::string_view text, std::size_t pos, std::size_t& length);
// The first count characters of text, never ending inside one.
std::string_view LeadingCharacters(std::string_view text, std::size_t count);

}  // namespace ztmca
