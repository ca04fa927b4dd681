// Reads arbitrary bytes as an ini file and checks that:
// - every value read is valid UTF-8 of at most 2047 characters, and a key
//   that is not there gives the default;
// - Booleans follow the integer reading;
// - the text written back unchanged reads back to the same text and values;
// - a written value reads back (verbatim where the rules keep it so), an
//   integer reads back as written, and no other key changes.
#include "ini_file.h"
#include "text.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Says which check failed before stopping.
#define Check(Condition)                                                                 \
    do {                                                                                 \
        if (!(Condition)) {                                                              \
            std::fprintf(stderr, "check failed, line %d: %s\n", __LINE__, #Condition); \
            __builtin_trap();                                                            \
        }                                                                                \
    } while (false)

namespace {

constexpr std::string_view Blanks = " \t\r\f\v";

// Names to look up: some of the program's, and pieces of the input, so that
// the lookups reach the input's own lines.
std::vector<std::string> NamesFrom(std::string_view Bytes) {
    std::vector<std::string> names = {"Main", "window", "Close Form", "X", "AutoHide", ""};
    std::size_t start = 0;
    while (start < Bytes.size() && names.size() < 12) {
        std::size_t end = Bytes.find_first_of("\n[]=", start);
        if (end == std::string_view::npos) end = Bytes.size();
        if (end > start && end - start <= 32) names.emplace_back(Bytes.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

char Lower(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; }

bool SameName(std::string_view A, std::string_view B) {
    if (A.size() != B.size()) return false;
    for (std::size_t i = 0; i < A.size(); ++i) {
        if (Lower(A[i]) != Lower(B[i])) return false;
    }
    return true;
}

bool Untrimmed(std::string_view Name) {
    return !Name.empty() && Blanks.find(Name.front()) == std::string_view::npos &&
           Blanks.find(Name.back()) == std::string_view::npos &&
           Name.find_first_of("\r\n") == std::string_view::npos;
}

// Names the file format can hold as they are.
bool PlainSection(std::string_view Name) { return Untrimmed(Name) && Name.find(']') == std::string_view::npos; }
bool PlainKey(std::string_view Name) {
    return Untrimmed(Name) && Name.find('=') == std::string_view::npos && Name.front() != ';' &&
           Name.front() != '[';
}
// Values the reading rules give back unchanged.
bool PlainValue(std::string_view Value) {
    if (Value.empty()) return true;
    if (!Untrimmed(Value)) return false;
    const bool quoted = Value.size() >= 2 && (Value.front() == '"' || Value.front() == '\'') &&
                        Value.back() == Value.front();
    return !quoted && CharacterCount(Value) <= TIniFile::MaxValueChars;
}

struct TRead {
    bool Exists = false;
    std::string Text;
    int Integer = 0;
    bool operator==(const TRead&) const = default;
};

TRead ReadOne(const TIniFile& Ini, const std::string& Section, const std::string& Key) {
    return {Ini.ValueExists(Section, Key), Ini.ReadString(Section, Key, "\x01"),
            Ini.ReadInteger(Section, Key, -7)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);
    const TIniFile ini = TIniFile::FromBytes(bytes);
    const std::vector<std::string> names = NamesFrom(bytes);

    std::vector<TRead> before;
    for (const std::string& section : names) {
        for (const std::string& key : names) {
            TRead read = ReadOne(ini, section, key);
            if (read.Exists) {
                Check(IsValidUtf8(read.Text));
                Check(CharacterCount(read.Text) <= TIniFile::MaxValueChars);
            } else {
                Check(read.Text == "\x01" && read.Integer == -7);
            }
            Check(ini.ReadBool(section, key, false) == (ini.ReadInteger(section, key, 0) != 0));
            before.push_back(std::move(read));
        }
    }

    // Written back unchanged: the same text and the same values.
    const std::string text = ini.Text();
    Check(IsValidUtf8(text));
    const TIniFile again = TIniFile::FromBytes(text);
    Check(again.Text() == text);
    std::size_t n = 0;
    for (const std::string& section : names) {
        for (const std::string& key : names) Check(ReadOne(again, section, key) == before[n++]);
    }

    // One value and one integer written: they read back, nothing else moves.
    const std::string& section = names[Size % names.size()];
    const std::string& key = names[(Size / 3) % names.size()];
    const std::string value = DecodeStoredText(names[(Size / 7) % names.size()]);
    const bool plain = PlainSection(section) && PlainKey(key) && IsValidUtf8(section) && IsValidUtf8(key);
    TIniFile changed = TIniFile::FromBytes(text);
    changed.WriteString(section, key, value);
    if (plain) {
        const TIniFile written = TIniFile::FromBytes(changed.Text());
        Check(written.ValueExists(section, key));
        if (PlainValue(value)) Check(written.ReadString(section, key, "") == value);
    }
    changed.WriteInteger("Window", "X", static_cast<int>(Size) - 1000);
    const TIniFile reread = TIniFile::FromBytes(changed.Text());
    Check(reread.Text() == changed.Text());
    Check(reread.ReadInteger("Window", "X", 0) == static_cast<int>(Size) - 1000);
    n = 0;
    for (const std::string& s : names) {
        for (const std::string& k : names) {
            const TRead& old = before[n++];
            const bool written = (SameName(s, section) && SameName(k, key)) ||
                                 (SameName(s, "Window") && SameName(k, "X"));
            if (plain && !written) Check(ReadOne(reread, s, k) == old);
        }
    }
    return 0;
}
