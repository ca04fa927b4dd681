/*
 * Keeps an INI file as a list of decoded lines. Reads look values up by name without regard to
 * ASCII case, and writes change or add single lines, so comments, order, a BOM, the line-ending
 * style and the final newline survive. The constructor reads the file, up to MaxFileBytes, and
 * FromBytes takes bytes from memory; both hand them to Parse. Reads go through FindKey, and writes
 * through WriteString. Text joins the lines again for UpdateFile, which replaces the file on disk
 * and throws EIniWriteError on failure.
 */
#include "ini_file.h"

#include "file_io.h"
#include "text.h"

#include <cerrno>
#include <filesystem>
#include <limits>
#include <system_error>

namespace {

constexpr std::string_view Blanks = " \t\r\f\v";
constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view Text) {
    // Blanks includes \r, so the carriage return a CRLF line keeps is ignored when lines are
    // parsed.
    const std::size_t first = Text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = Text.find_last_not_of(Blanks);
    return Text.substr(first, last - first + 1);
}

// Only ASCII letters fold, so names with other characters must match exactly.
char LowerAscii(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; }

bool SameName(std::string_view A, std::string_view B) {
    if (A.size() != B.size()) return false;
    for (std::size_t i = 0; i < A.size(); ++i) {
        if (LowerAscii(A[i]) != LowerAscii(B[i])) return false;
    }
    return true;
}

// "[Name]" (the closing bracket may be missing): true with the name.
bool SectionLine(std::string_view Line, std::string_view& Name) {
    const std::string_view text = Trim(Line);
    if (text.empty() || text.front() != '[') return false;
    const std::string_view rest = text.substr(1);
    // Example: " [ Main ] x" gives Main; "[Main" gives Main too, because find returns npos and
    // substr then takes the rest.
    Name = Trim(rest.substr(0, rest.find(']')));
    return true;
}

// "Key=Value" outside comments: true with the key and the raw value.
bool EntryLine(std::string_view Line, std::string_view& Key, std::string_view& Value) {
    const std::string_view text = Trim(Line);
    // A line starting with ';' is a comment, and a line starting with '[' is a section header even
    // when it contains '='.
    if (text.empty() || text.front() == ';' || text.front() == '[') return false;
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return false;
    Key = Trim(text.substr(0, equals));
    // The value stays raw for ValueText to trim and unquote. A line with an empty key, such as
    // "=5", is no entry.
    Value = text.substr(equals + 1);
    return !Key.empty();
}

std::string ValueText(std::string_view Raw) {
    std::string_view value = Trim(Raw);
    // Only a matching pair is removed: "a b" in double quotes gives a b, while a value opened with
    // a double quote and closed with a single one keeps both.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return CutToCharacters(value, TIniFile::MaxValueChars);
}

// What WriteString puts in a line: UTF-8 (so that the file stays UTF-8
// throughout), line breaks as blanks.
std::string OneLine(std::string_view Text) {
    std::string line = DecodeStoredText(Text);
    for (char& c : line) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return line;
}

bool HexDigit(char C, unsigned& Digit) {
    if (C >= '0' && C <= '9') Digit = static_cast<unsigned>(C - '0');
    else if (C >= 'a' && C <= 'f') Digit = static_cast<unsigned>(C - 'a' + 10);
    else if (C >= 'A' && C <= 'F') Digit = static_cast<unsigned>(C - 'A' + 10);
    else return false;
    return true;
}

}  // namespace

TIniFile::TIniFile(std::string FileName) : Name(std::move(FileName)) {
    std::string bytes;
    bool exists = false;
    const int error = ReadWholeFile(Name, MaxFileBytes, bytes, exists);
    if (error != 0) {
        // A missing file leaves an empty INI that can be written later. Only a file that exists
        // but failed to read sets ReadFailed, which makes UpdateFile refuse to overwrite it.
        ReadFailed = exists;
        return;
    }
    Parse(bytes);
}

TIniFile TIniFile::FromBytes(std::string_view Bytes, std::string FileName) {
    TIniFile ini;
    ini.Name = std::move(FileName);
    ini.Parse(Bytes);
    return ini;
}

void TIniFile::Parse(std::string_view Bytes) {
    // The BOM is remembered so that Text writes it back.
    Bom = Bytes.substr(0, Utf8Bom.size()) == Utf8Bom;
    if (Bom) Bytes.remove_prefix(Utf8Bom.size());
    // Each line is UTF-8, or else Windows-1252: one line saved in another
    // editor's code page does not spoil the others' characters.
    std::string_view rest = Bytes;
    Lines.clear();
    // Empty input counts as ending in a newline, so a file built only by writes ends with one.
    FinalNewline = rest.empty() || rest.back() == '\n';
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        // A CRLF line keeps its \r at the end of its text; WriteString relies on that to keep each
        // line's own ending.
        Lines.push_back(DecodeStoredText(rest.substr(0, end)));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    // Crlf is judged from the first line only, and only when a newline follows it. Example: the
    // single line "a=1\r" with no final newline is not taken as CRLF.
    Crlf = !Lines.empty() && (Lines.size() > 1 || FinalNewline) && !Lines.front().empty() &&
           Lines.front().back() == '\r';
}

bool TIniFile::FindSection(std::string_view Section, std::size_t& First, std::size_t& End) const {
    std::string_view name;
    std::size_t i = 0;
    while (i < Lines.size() && !(SectionLine(Lines[i], name) && SameName(name, Section))) ++i;
    if (i == Lines.size()) return false;
    // First is the line after the header, and End is the next header or the end of the file, so an
    // empty section gives First == End. Only the first section of that name is taken.
    First = ++i;
    while (i < Lines.size() && !SectionLine(Lines[i], name)) ++i;
    End = i;
    return true;
}

std::size_t TIniFile::FindKey(std::string_view Section, std::string_view Key) const {
    // Sections of one name, also apart, are one section.
    bool inside = false;
    std::string_view name, key, value;
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        // Each header switches inside on or off, so keys above any header never match. Across
        // sections of the same name, the first matching key wins.
        if (SectionLine(Lines[i], name)) inside = SameName(name, Section);
        else if (inside && EntryLine(Lines[i], key, value) && SameName(key, Key)) return i;
    }
    return Lines.size();
}

bool TIniFile::ValueExists(std::string_view Section, std::string_view Key) const {
    return FindKey(Section, Key) < Lines.size();
}

std::string TIniFile::ReadString(std::string_view Section, std::string_view Key,
                                 std::string_view Default) const {
    const std::size_t line = FindKey(Section, Key);
    std::string_view key, value;
    // A missing key returns Default as given; otherwise the found line is parsed again to get its
    // raw value.
    if (line == Lines.size() || !EntryLine(Lines[line], key, value)) return std::string(Default);
    return ValueText(value);
}

bool TIniFile::ParseInteger(std::string_view Text, int& Value) {
    // The hex form needs at least one digit after 0x, and it takes no sign: "-0x1" falls to the
    // decimal branch and fails at 'x'.
    if (Text.size() > 2 && Text[0] == '0' && (Text[1] == 'x' || Text[1] == 'X')) {
        std::uint64_t number = 0;
        for (const char c : Text.substr(2)) {
            unsigned digit = 0;
            if (!HexDigit(c, digit)) return false;
            number = number * 16 + digit;
            // The check runs after each digit, so the 64-bit total cannot overflow, and any value
            // above 0xFFFFFFFF fails.
            if (number > std::numeric_limits<std::uint32_t>::max()) return false;
        }
        // Eight hex digits are a 32-bit pattern: 0xFFFFFFFF is -1.
        Value = static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(number)));
        return true;
    }
    std::size_t i = 0;
    const bool negative = !Text.empty() && Text[0] == '-';
    if (!Text.empty() && (Text[0] == '-' || Text[0] == '+')) ++i;
    if (i == Text.size()) return false;
    std::int64_t number = 0;
    // The negative limit is one larger so that -2147483648 parses, while 2147483648 without a sign
    // fails.
    const std::int64_t limit = negative ? std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1
                                        : std::numeric_limits<std::int32_t>::max();
    for (; i < Text.size(); ++i) {
        if (Text[i] < '0' || Text[i] > '9') return false;
        number = number * 10 + (Text[i] - '0');
        if (number > limit) return false;
    }
    // number is at most 2^31 here, so negating in 64 bits and narrowing gives INT_MIN exactly for
    // the smallest value.
    Value = static_cast<int>(negative ? -number : number);
    return true;
}

int TIniFile::ReadInteger(std::string_view Section, std::string_view Key, int Default) const {
    int value = Default;
    // Text that is not a whole integer, such as "12a" or "1.5", returns Default.
    if (!ParseInteger(ReadString(Section, Key, ""), value)) return Default;
    return value;
}

bool TIniFile::ReadBool(std::string_view Section, std::string_view Key, bool Default) const {
    // Any nonzero integer is true; text like "yes" is not an integer and gives Default.
    return ReadInteger(Section, Key, Default ? 1 : 0) != 0;
}

void TIniFile::WriteString(std::string_view Section, std::string_view Key, std::string_view Value) {
    const std::string cr = Crlf ? "\r" : "";
    const std::string entry = OneLine(Key) + "=" + OneLine(Value);
    const std::size_t line = FindKey(Section, Key);
    if (line < Lines.size()) {
        // A replaced line keeps its own ending, whatever Crlf says about the file.
        const bool hadCr = !Lines[line].empty() && Lines[line].back() == '\r';
        Lines[line] = entry + (hadCr ? "\r" : "");
        return;
    }
    std::size_t first = 0, end = 0;
    if (FindSection(Section, first, end)) {
        // After the section's last line that is not blank.
        std::size_t at = end;
        while (at > first && Trim(Lines[at - 1]).empty()) --at;
        // When the entry becomes the last line, the file is made to end with a newline so the
        // entry is terminated like the lines before it.
        if (at == Lines.size()) FinalNewline = true;
        Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(at), entry + cr);
        return;
    }
    // An unknown section is appended with its entry. The name is written as given, while lookups
    // ignore ASCII case.
    Lines.push_back("[" + OneLine(Section) + "]" + cr);
    Lines.push_back(entry + cr);
    FinalNewline = true;
}

void TIniFile::WriteInteger(std::string_view Section, std::string_view Key, int Value) {
    WriteString(Section, Key, std::to_string(Value));
}

void TIniFile::WriteBool(std::string_view Section, std::string_view Key, bool Value) {
    WriteString(Section, Key, Value ? "1" : "0");
}

std::string TIniFile::Text() const {
    std::string text;
    // Lines carry their own \r, so only \n is added here, and the last line gets one only when
    // FinalNewline is set.
    if (Bom) text = Utf8Bom;
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        text += Lines[i];
        if (i + 1 < Lines.size() || FinalNewline) text += '\n';
    }
    return text;
}

void TIniFile::UpdateFile() const {
    std::error_code ec;
    // The absolute path only serves the message; if it cannot be formed, the name as given is
    // shown.
    std::filesystem::path full = std::filesystem::absolute(Name, ec);
    if (ec) full = Name;
    const std::string message = "Unable to write to " + full.string();
    // What could not be read is not replaced by what little is known of it.
    if (ReadFailed || Name.empty()) throw EIniWriteError(message);
    // Text is built from the current lines, so the file receives every write made so far; a
    // nonzero result means the replacement failed.
    if (ReplaceFileKeepingLink(Name, Text()) != 0) throw EIniWriteError(message);
}
