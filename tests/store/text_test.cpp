#include "text.h"

#include <gtest/gtest.h>

namespace {

TEST(Text, ValidatesUtf8Strictly) {
    const struct {
        const char* Bytes;
        bool Valid;
    } cases[] = {
        {"", true},
        {"plain", true},
        {"Caf\xc3\xa9", true},
        {"\xe2\x82\xac", true},              // euro sign
        {"\xf0\x9f\x98\x80", true},          // emoji
        {"Caf\xe9", false},                  // Windows-1252 e acute
        {"\xc0\xaf", false},                 // overlong
        {"\xed\xa0\x80", false},             // surrogate
        {"\xf4\x90\x80\x80", false},         // past U+10FFFF
        {"\xe2\x82", false},                 // cut short
        {"\x80", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Bytes);
        EXPECT_EQ(IsValidUtf8(c.Bytes), c.Valid);
    }
}

TEST(Text, ReadsBytesThatAreNotUtf8AsWindows1252) {
    EXPECT_EQ(DecodeStoredText("Caf\xe9"), "Caf\xc3\xa9");
    EXPECT_EQ(DecodeStoredText("\x80 5"), "\xe2\x82\xac 5");
    EXPECT_EQ(DecodeStoredText("\x93quoted\x94"), "\xe2\x80\x9cquoted\xe2\x80\x9d");
    EXPECT_EQ(DecodeStoredText("\x81"), "\xc2\x81");
    EXPECT_EQ(DecodeStoredText("Caf\xc3\xa9"), "Caf\xc3\xa9");   // already UTF-8
}

TEST(Text, CountsAndCutsCharactersNotBytes) {
    const std::string umlauts = "\xc3\xa4\xc3\xb6\xc3\xbc";   // three characters, six bytes
    EXPECT_EQ(CharacterCount(umlauts), 3u);
    EXPECT_EQ(CutToCharacters(umlauts, 2), "\xc3\xa4\xc3\xb6");
    EXPECT_EQ(CutToCharacters(umlauts, 3), umlauts);
    EXPECT_EQ(CutToCharacters(umlauts, 0), "");
    EXPECT_EQ(CutToCharacters("abc", 10), "abc");
}

// A stored text with a limit is cut after decoding: the limit counts the
// characters it reads as, whatever bytes the file spent on them.
TEST(Text, DecodesAStoredTextThenCutsItToItsLimit) {
    const struct {
        const char* Bytes;
        std::size_t Max;
        const char* Expected;
    } cases[] = {
        {"Caf\xe9s", 4, "Caf\xc3\xa9"},                              // Windows-1252
        {"\x80\x80\x80", 2, "\xe2\x82\xac\xe2\x82\xac"},               // a byte each, three once read
        {"\xc3\xa4\xc3\xb6\xc3\xbc", 3, "\xc3\xa4\xc3\xb6\xc3\xbc"},   // six bytes, three characters
        {"\xc3\xa4\xc3\xb6\xc3\xbc", 1, "\xc3\xa4"},
        {"abc", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Bytes);
        EXPECT_EQ(DecodeStoredText(c.Bytes, c.Max), c.Expected);
    }
}

}  // namespace
