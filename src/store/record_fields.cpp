/*
 * Encodes and decodes the fields of the binary files. TFieldReader moves through an image with one
 * position, and its checked readers fail without moving that position when too few bytes are left.
 * The Put functions append the same little-endian encodings to a string.
 */
#include "record_fields.h"

#include <algorithm>
#include <cstring>
#include <limits>

bool TFieldReader::Unsigned(std::size_t Size, std::uint64_t& Out) {
    if (Left() < Size) return false;
    Out = 0;
    for (std::size_t i = 0; i < Size; ++i) {
        // Byte i lands at bits 8*i, so the bytes 34 12 with Size 2 give 0x1234.
        Out |= static_cast<std::uint64_t>(static_cast<unsigned char>(Data[Pos + i])) << (8 * i);
    }
    Pos += Size;
    return true;
}

bool TFieldReader::Int32(std::int32_t& Out) {
    std::uint64_t bits = 0;
    if (!Unsigned(4, bits)) return false;
    // The low 32 bits are kept as two's complement, so FF FF FF FF reads as -1.
    Out = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    return true;
}

bool TFieldReader::Double(double& Out) {
    std::uint64_t bits = 0;
    if (!Unsigned(8, bits)) return false;
    std::memcpy(&Out, &bits, sizeof Out);
    return true;
}

std::string_view TFieldReader::Bytes(std::size_t Count) {
    std::string_view v(Data.data() + Pos, Count);
    Pos += Count;
    return v;
}

void PutUnsigned(std::string& Out, std::uint64_t Value, std::size_t Size) {
    for (std::size_t i = 0; i < Size; ++i) Out += static_cast<char>((Value >> (8 * i)) & 0xFF);
}

void PutDouble(std::string& Out, double Value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &Value, sizeof bits);
    PutUnsigned(Out, bits, 8);
}

void PutText(std::string& Out, std::string_view Text) {
    const std::size_t n =
        std::min<std::size_t>(Text.size(), std::numeric_limits<std::int32_t>::max());
    PutUnsigned(Out, n, 4);
    Out.append(Text.substr(0, n));
}
