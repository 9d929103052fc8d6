/*
 * Measures and decodes UTF-8 characters in byte strings that may also hold stray single bytes:
 * Utf8SequenceLength validates one sequence, and CharacterAt and LeadingCharacters treat any byte
 * it rejects as a one-byte character.
 */
#include "app/utf8_text.h"

namespace ztmca {
namespace {

bool Continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return 0;
    const auto b0 = static_cast<unsigned char>(text[pos]);
    if (b0 < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) low = 0xA0;   // no overlong forms
        if (b0 == 0xED) high = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        // Continuation bytes, C0, C1 and F5 and above never start a valid sequence.
        return 0;
    }
    // Checked before any following byte is read, so a sequence cut short by the end of text counts
    // as invalid.
    if (text.size() - pos < length) return 0;
    const auto b1 = static_cast<unsigned char>(text[pos + 1]);
    if (b1 < low || b1 > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!Continuation(static_cast<unsigned char>(text[pos + i]))) return 0;
    return length;
}

char32_t CharacterAt(std::string_view text, std::size_t pos, std::size_t& length) {
    length = Utf8SequenceLength(text, pos);
    const auto b0 = static_cast<unsigned char>(text[pos]);
    if (length <= 1) {
        length = 1;
        return b0;
    }
    // 0x7F >> length keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    char32_t c = b0 & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
    return c;
}

std::string_view LeadingCharacters(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < text.size(); ++n) {
        const std::size_t length = Utf8SequenceLength(text, pos);
        // An invalid byte advances one, as CharacterAt counts it.
        pos += length == 0 ? 1 : length;
    }
    return text.substr(0, pos);
}

}  // namespace ztmca
