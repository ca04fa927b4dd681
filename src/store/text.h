#pragma once
// Text helpers: texts are kept as UTF-8; limits count characters (code points)
// and cuts fall on character boundaries. Bytes that are not valid UTF-8 are
// read as Windows-1252, so files written on Windows still load.

#include <cstddef>
#include <string>
#include <string_view>

bool IsValidUtf8(std::string_view Bytes);
std::string Windows1252ToUtf8(std::string_view Bytes);
// Valid UTF-8 is returned as it is; anything else is read as Windows-1252.
std::string DecodeStoredText(std::string_view Bytes);
// The same, cut to its first MaxCharacters characters.
std::string DecodeStoredText(std::string_view Bytes, std::size_t MaxCharacters);
std::size_t CharacterCount(std::string_view Utf8);
// The first MaxCharacters characters of a UTF-8 text.
std::string CutToCharacters(std::string_view Utf8, std::size_t MaxCharacters);
