// Characters in UTF-8 texts that may hold stray single-byte characters.
#include "app/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace ztmca {
namespace {

TEST(Utf8Text, SequencesAreValidOnlyWhenWellFormedAndComplete) {
    struct Case {
        std::string bytes;
        std::size_t length;
    };
    const Case cases[] = {
        {"A", 1},
        {"\xC3\xBC", 2},          // u umlaut
        {"\xE2\x82\xAC", 3},      // euro sign
        {"\xF0\x9F\x98\x80", 4},  // beyond the basic plane
        {"\xFC", 0},              // Latin-1 u umlaut
        {"\xC3", 0},              // cut short
        {"\xC0\xAF", 0},          // overlong
        {"\xED\xA0\x80", 0},      // surrogate
        {"\xF4\x90\x80\x80", 0},  // above U+10FFFF
        {"\x80", 0},              // a lone continuation byte
        {"\xE2\x28\xAC", 0},      // broken in the middle
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8SequenceLength(c.bytes, 0), c.length) << c.bytes;
}

TEST(Utf8Text, CharactersDecodeWithStrayBytesStandingForThemselves) {
    std::size_t length = 0;
    EXPECT_EQ(CharacterAt("\xC3\xBC", 0, length), U'\u00FC');
    EXPECT_EQ(length, 2u);
    EXPECT_EQ(CharacterAt("\xE2\x82\xAC", 0, length), U'\u20AC');
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(CharacterAt("\xF0\x9F\x98\x80", 0, length), U'\U0001F600');
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(CharacterAt("\xFC", 0, length), U'\u00FC');
    EXPECT_EQ(length, 1u);
}

TEST(Utf8Text, LeadingCharactersNeverEndInsideOne) {
    struct Case {
        std::string text;
        std::string two;
    };
    const Case cases[] = {
        {"Fe", "Fe"},
        {"Fe55", "Fe"},
        {"\xC3\x9C" "ber", "\xC3\x9C" "b"},         // a two-byte letter first
        {"A\xE2\x82\xAC!", "A\xE2\x82\xAC"},         // the second character takes three bytes
        {"\xFC\xFCx", "\xFC\xFC"},                   // stray bytes count one each
        {"\xC3", "\xC3"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LeadingCharacters(c.text, 2), c.two) << c.text;
}

}  // namespace
}  // namespace ztmca
