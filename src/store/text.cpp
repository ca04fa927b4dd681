/*
 * Turns stored text bytes into UTF-8 and measures or cuts UTF-8 text by code point. IsValidUtf8
 * checks for strictly well-formed sequences. DecodeStoredText returns bytes that pass that check
 * unchanged, and otherwise maps every byte through Cp1252High or the Latin-1 identity and encodes
 * the result with AppendUtf8. CharacterCount and CutToCharacters count each byte that is not a
 * continuation byte as one character, so they rely on the valid UTF-8 that DecodeStoredText
 * produces.
 */
#include "text.h"

#include <array>
#include <cstdint>

namespace {

// Windows-1252 bytes 0x80..0x9F; the five unassigned ones map to the C1
// control of the same value, as Windows itself does.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Writes one, two or three bytes, so it handles code points only up to 0xFFFF; every caller passes
// at most 0x20AC or 0xFF. For example, 0x20AC gives E2 82 AC and 0xE9 gives C3 A9.
void AppendUtf8(std::string& Out, char32_t Code) {
    if (Code < 0x80) {
        Out += static_cast<char>(Code);
    } else if (Code < 0x800) {
        Out += static_cast<char>(0xC0 | (Code >> 6));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    } else {
        Out += static_cast<char>(0xE0 | (Code >> 12));
        Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    }
}

bool IsContinuation(unsigned char Byte) { return (Byte & 0xC0) == 0x80; }

}  // namespace

bool IsValidUtf8(std::string_view Bytes) {
    std::size_t i = 0;
    const std::size_t n = Bytes.size();
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(Bytes[i]);
        if (b0 < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;   // allowed range of the second byte
        // Lead bytes 0xC0 and 0xC1 are missing from this range because they could only start
        // overlong forms. Stray continuation bytes 0x80..0xBF and lead bytes 0xF5..0xFF fall
        // through to the rejection below.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            len = 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            len = 3;
            if (b0 == 0xE0) lo = 0xA0;         // no overlong forms
            if (b0 == 0xED) hi = 0x9F;         // no surrogates
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            len = 4;
            if (b0 == 0xF0) lo = 0x90;
            if (b0 == 0xF4) hi = 0x8F;         // nothing past U+10FFFF
        } else {
            return false;
        }
        // A sequence that the end of the text cuts short makes the whole text invalid.
        if (n - i < len) return false;
        // Only the second byte has a range narrower than 0x80..0xBF; any later byte only has to be
        // a continuation byte.
        const auto b1 = static_cast<unsigned char>(Bytes[i + 1]);
        if (b1 < lo || b1 > hi) return false;
        for (std::size_t k = 2; k < len; ++k) {
            if (!IsContinuation(static_cast<unsigned char>(Bytes[i + k]))) return false;
        }
        i += len;
    }
    return true;
}

std::string Windows1252ToUtf8(std::string_view Bytes) {
    std::string out;
    // Each byte from 0x80 up grows to two or three bytes, so this reservation is an estimate and
    // the string may still grow.
    out.reserve(Bytes.size() + Bytes.size() / 2);
    for (const char c : Bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else if (b < 0xA0) {
            AppendUtf8(out, Cp1252High[b - 0x80]);
        } else {
            AppendUtf8(out, b);   // Latin-1 range is the same code point
        }
    }
    return out;
}

std::string DecodeStoredText(std::string_view Bytes) {
    if (IsValidUtf8(Bytes)) return std::string(Bytes);
    return Windows1252ToUtf8(Bytes);
}

std::string DecodeStoredText(std::string_view Bytes, std::size_t MaxCharacters) {
    std::string text = DecodeStoredText(Bytes);
    // A text never has more characters than bytes: most need no cut.
    if (text.size() > MaxCharacters) text = CutToCharacters(text, MaxCharacters);
    return text;
}

// On valid UTF-8 this count equals the number of code points; on other bytes it is only a count of
// non-continuation bytes.
std::size_t CharacterCount(std::string_view Utf8) {
    std::size_t count = 0;
    for (const char c : Utf8) {
        if (!IsContinuation(static_cast<unsigned char>(c))) ++count;
    }
    return count;
}

std::string CutToCharacters(std::string_view Utf8, std::size_t MaxCharacters) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < Utf8.size(); ++i) {
        if (!IsContinuation(static_cast<unsigned char>(Utf8[i]))) {
            // Cuts at the lead byte of character MaxCharacters + 1, so a sequence is never split.
            // For example, "éab" with 1 keeps the two bytes of "é". With 0, the result is empty.
            if (count == MaxCharacters) return std::string(Utf8.substr(0, i));
            ++count;
        }
    }
    return std::string(Utf8);
}
