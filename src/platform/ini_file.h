#pragma once
// TIniFile: our reader and writer of ini files ("to-do.ini", "language.lng"),
// with the rules of the Windows private-profile functions the files come
// from:
// - a line "[Name]" opens a section; "Key=Value" lines follow; section and
//   key names are matched without regard to (ASCII) case; sections of one
//   name are one section, and the first key of a name counts;
// - a value is trimmed of blanks, a pair of enclosing quotes is dropped, and
//   at most 2047 characters of it count (the 2048-byte buffer of the
//   original, cut on a character boundary); a key present with an empty
//   value reads as an empty text;
// - integers are decimal, or hexadecimal when the text is longer than two
//   characters and begins "0x" or "0X"; anything else gives the default;
//   Booleans are integers, any value but 0 is True;
// - texts are UTF-8; a file that is not valid UTF-8 is read as Windows-1252.
// Writing keeps every line it does not change as it was (comments, unknown
// sections and keys, lines it does not understand, the line endings) and
// replaces the whole file crash-safely.
//
// Plain C++ without Qt, so that the fuzzer can build it with the store.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The file could not be written. The text is "Unable to write to <full path>".
class EIniWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TIniFile {
public:
    // At most this many characters of a value count.
    static constexpr std::size_t MaxValueChars = 2047;
    // A larger file is not read (it reads as unreadable).
    static constexpr std::uint64_t MaxFileBytes = std::uint64_t{4} << 20;

    // Reads FileName now. A missing file reads as empty; so does a file that
    // cannot be read, which UpdateFile then refuses to replace.
    explicit TIniFile(std::string FileName);
    // The file's bytes given in memory; UpdateFile writes to FileName.
    static TIniFile FromBytes(std::string_view Bytes, std::string FileName = {});

    const std::string& FileName() const { return Name; }
    // The file was there but could not be read.
    bool Unreadable() const { return ReadFailed; }

    bool ValueExists(std::string_view Section, std::string_view Key) const;
    std::string ReadString(std::string_view Section, std::string_view Key,
                           std::string_view Default) const;
    int ReadInteger(std::string_view Section, std::string_view Key, int Default) const;
    bool ReadBool(std::string_view Section, std::string_view Key, bool Default) const;

    // Changes the key that reading finds, or adds the key at the end of the
    // first section of that name, or the section at the end of the file. Line breaks in a value are written as blanks; a name or value
    // that is not valid UTF-8 is taken as Windows-1252.
    void WriteString(std::string_view Section, std::string_view Key, std::string_view Value);
    void WriteInteger(std::string_view Section, std::string_view Key, int Value);
    // "1" or "0".
    void WriteBool(std::string_view Section, std::string_view Key, bool Value);

    // The file's bytes as UpdateFile writes them.
    std::string Text() const;
    // Writes the whole file: a temporary file beside it, synced, renamed over
    // it. Throws EIniWriteError; the old file then stays as it was.
    void UpdateFile() const;

    // The integer rule on its own; false when Text is not a number.
    static bool ParseInteger(std::string_view Text, int& Value);

private:
    TIniFile() = default;
    void Parse(std::string_view Bytes);
    // Index of the first line of the first section of that name and one past
    // its last line; false when there is no such section.
    bool FindSection(std::string_view Section, std::size_t& First, std::size_t& End) const;
    // Index of the key's line, or Lines.size().
    std::size_t FindKey(std::string_view Section, std::string_view Key) const;

    std::string Name;
    // Each line without its '\n'; a '\r' before it stays part of the line.
    std::vector<std::string> Lines;
    bool FinalNewline = true;
    bool Crlf = false;
    bool Bom = false;
    bool ReadFailed = false;
};
