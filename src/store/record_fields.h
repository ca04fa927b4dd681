#pragma once
// The fields our binary files are made of (the task file, the waiting
// reminders): little-endian integers, 8-byte IEEE doubles little-endian, and
// texts as their bytes preceded by a 4-byte length.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Reads the fields of a file image one after another, never past its end.
class TFieldReader {
public:
    explicit TFieldReader(const std::string& Bytes) : Data(Bytes) {}

    std::size_t Position() const { return Pos; }
    std::size_t Left() const { return Data.size() - Pos; }

    // An unsigned integer of Size bytes (at most 8), a signed 4-byte one, a
    // double. False, having read nothing, when the image ends first.
    bool Unsigned(std::size_t Size, std::uint64_t& Out);
    bool Int32(std::int32_t& Out);
    bool Double(double& Out);

    // Unchecked: the caller has made sure that Left() holds them.
    std::string_view Bytes(std::size_t Count);
    unsigned char Byte() { return static_cast<unsigned char>(Data[Pos++]); }
    void Skip(std::size_t Count) { Pos += Count; }

private:
    const std::string& Data;
    std::size_t Pos = 0;
};

// Appends Value as Size little-endian bytes.
void PutUnsigned(std::string& Out, std::uint64_t Value, std::size_t Size);
void PutDouble(std::string& Out, double Value);
// Appends a text as its 4-byte length and its bytes; a text longer than a
// signed 4-byte length can say is cut there.
void PutText(std::string& Out, std::string_view Text);
