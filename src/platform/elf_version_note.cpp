#include "elf_version_note.h"

#include <cstring>
#include <vector>

namespace {

constexpr unsigned char ElfMagic[4] = {0x7f, 'E', 'L', 'F'};
constexpr unsigned char ElfClass32 = 1;
constexpr unsigned char ElfClass64 = 2;
constexpr unsigned char ElfDataLittle = 1;
constexpr unsigned char ElfDataBig = 2;
constexpr std::uint32_t SectionTypeNote = 7;   // SHT_NOTE
constexpr std::uint32_t SegmentTypeNote = 4;   // PT_NOTE

// Note areas are small (build id, ABI tag, ours); a bigger one is not read.
constexpr std::uint64_t MaxNoteArea = 64 * 1024;

constexpr char NoteName[] = NORVELLA_VERSION_NOTE_NAME;   // with its NUL, as stored
constexpr std::uint32_t NoteType = NORVELLA_VERSION_NOTE_TYPE;
constexpr std::uint32_t NoteDescSize = 4 * 4;
constexpr std::size_t NoteHeaderSize = 3 * 4;

// One ELF file: its class, byte order and the bounded reads into it.
class TElfFile {
public:
    TElfFile(std::uint64_t TheSize, const TReadAt& TheReadAt) : Size(TheSize), ReadAt(TheReadAt) {}

    // Reads only what lies wholly inside the file.
    bool Read(std::uint64_t Offset, std::size_t Length, unsigned char* Out) const
    {
        if (Offset > Size || Length > Size - Offset)
            return false;
        return ReadAt(Offset, Length, Out);
    }

    std::uint16_t U16(const unsigned char* P) const
    {
        return BigEndian ? std::uint16_t(P[0] << 8 | P[1]) : std::uint16_t(P[1] << 8 | P[0]);
    }
    std::uint32_t U32(const unsigned char* P) const
    {
        std::uint32_t V = 0;
        for (int I = 0; I < 4; ++I)
            V |= std::uint32_t(P[BigEndian ? I : 3 - I]) << (8 * (3 - I));
        return V;
    }
    std::uint64_t U64(const unsigned char* P) const
    {
        const std::uint64_t First = U32(P), Second = U32(P + 4);
        return BigEndian ? First << 32 | Second : Second << 32 | First;
    }
    // An address-sized field: 4 bytes in a 32-bit file, 8 in a 64-bit one.
    std::uint64_t Word(const unsigned char* P) const { return Is64 ? U64(P) : U32(P); }

    std::uint64_t Size;
    const TReadAt& ReadAt;
    bool Is64 = false;
    bool BigEndian = false;
};

// Where the header tables are, from the file header.
struct TTables {
    std::uint64_t ProgramOffset = 0;
    std::uint16_t ProgramEntrySize = 0;
    std::uint16_t ProgramCount = 0;
    std::uint64_t SectionOffset = 0;
    std::uint16_t SectionEntrySize = 0;
    std::uint16_t SectionCount = 0;
};

std::optional<TTables> ReadFileHeader(TElfFile& File)
{
    unsigned char Header[64] = {};
    if (!File.Read(0, 16, Header) || std::memcmp(Header, ElfMagic, sizeof ElfMagic) != 0)
        return std::nullopt;
    if (Header[4] != ElfClass32 && Header[4] != ElfClass64)
        return std::nullopt;
    if (Header[5] != ElfDataLittle && Header[5] != ElfDataBig)
        return std::nullopt;
    File.Is64 = Header[4] == ElfClass64;
    File.BigEndian = Header[5] == ElfDataBig;
    const std::size_t HeaderSize = File.Is64 ? 64 : 52;
    if (!File.Read(0, HeaderSize, Header))
        return std::nullopt;
    TTables T;
    if (File.Is64) {
        T.ProgramOffset = File.U64(Header + 32);
        T.SectionOffset = File.U64(Header + 40);
        T.ProgramEntrySize = File.U16(Header + 54);
        T.ProgramCount = File.U16(Header + 56);
        T.SectionEntrySize = File.U16(Header + 58);
        T.SectionCount = File.U16(Header + 60);
    } else {
        T.ProgramOffset = File.U32(Header + 28);
        T.SectionOffset = File.U32(Header + 32);
        T.ProgramEntrySize = File.U16(Header + 42);
        T.ProgramCount = File.U16(Header + 44);
        T.SectionEntrySize = File.U16(Header + 46);
        T.SectionCount = File.U16(Header + 48);
    }
    return T;
}

std::optional<TFileVersion> DecodeVersion(const TElfFile& File, const unsigned char* Desc)
{
    std::uint32_t Numbers[4];
    for (int I = 0; I < 4; ++I) {
        Numbers[I] = File.U32(Desc + 4 * I);
        // Each number is 16 bits wide, as in a Windows version resource.
        if (Numbers[I] > 0xffff)
            return std::nullopt;
    }
    return TFileVersion{std::uint16_t(Numbers[0]), std::uint16_t(Numbers[1]),
                        std::uint16_t(Numbers[2]), std::uint16_t(Numbers[3])};
}

std::uint64_t RoundUp(std::uint64_t Value, std::uint64_t Alignment)
{
    return (Value + Alignment - 1) / Alignment * Alignment;
}

// Walks the notes of one SHT_NOTE section or PT_NOTE segment.
std::optional<TFileVersion> ScanNotes(const TElfFile& File, std::uint64_t Offset,
                                      std::uint64_t Size, std::uint64_t Alignment)
{
    if (Size < NoteHeaderSize || Size > MaxNoteArea)
        return std::nullopt;
    std::vector<unsigned char> Area(static_cast<std::size_t>(Size));
    if (!File.Read(Offset, Area.size(), Area.data()))
        return std::nullopt;
    // Names and descriptors are padded to 4 bytes, or to 8 in an area
    // aligned to 8 (as GNU property notes are in 64-bit files).
    const std::uint64_t Pad = Alignment == 8 ? 8 : 4;
    std::uint64_t Pos = 0;
    while (Size - Pos >= NoteHeaderSize) {
        const unsigned char* Note = Area.data() + Pos;
        const std::uint32_t NameSize = File.U32(Note);
        const std::uint32_t DescSize = File.U32(Note + 4);
        const std::uint32_t Type = File.U32(Note + 8);
        Pos += NoteHeaderSize;
        const std::uint64_t NameSpace = RoundUp(NameSize, Pad);
        if (NameSpace > Size - Pos)
            return std::nullopt;
        const unsigned char* Name = Area.data() + Pos;
        Pos += NameSpace;
        if (DescSize > Size - Pos)
            return std::nullopt;
        if (Type == NoteType && NameSize == sizeof NoteName && DescSize == NoteDescSize &&
            std::memcmp(Name, NoteName, sizeof NoteName) == 0) {
            if (auto Version = DecodeVersion(File, Area.data() + Pos))
                return Version;
        }
        const std::uint64_t DescSpace = RoundUp(DescSize, Pad);
        if (DescSpace >= Size - Pos)
            break;
        Pos += DescSpace;
    }
    return std::nullopt;
}

// Offset of entry Index of a header table, or nothing when it overflows.
std::optional<std::uint64_t> EntryOffset(std::uint64_t TableOffset, std::uint32_t Index,
                                         std::uint16_t EntrySize)
{
    const std::uint64_t Step = std::uint64_t(Index) * EntrySize;   // < 2^32
    if (TableOffset > UINT64_MAX - Step)
        return std::nullopt;
    return TableOffset + Step;
}

// Where the entries of a section or program header table keep what the
// search needs: the entry's type, and the offset, size and alignment of the
// area it describes (address-sized fields).
struct TEntryLayout {
    std::uint16_t Size;   // bytes of an entry up to the last of these fields
    std::size_t TypeAt;
    std::uint32_t NoteType;
    std::size_t OffsetAt, SizeAt, AlignmentAt;
};

constexpr TEntryLayout Section32{40, 4, SectionTypeNote, 16, 20, 32};
constexpr TEntryLayout Section64{64, 4, SectionTypeNote, 24, 32, 48};
constexpr TEntryLayout Segment32{32, 0, SegmentTypeNote, 4, 16, 28};
constexpr TEntryLayout Segment64{56, 0, SegmentTypeNote, 8, 32, 48};

// Walks the note areas of one header table (Count entries of EntrySize bytes
// at TableOffset).
std::optional<TFileVersion> SearchTable(const TElfFile& File, std::uint64_t TableOffset,
                                        std::uint16_t EntrySize, std::uint16_t Count,
                                        const TEntryLayout& Layout)
{
    if (TableOffset == 0 || EntrySize < Layout.Size)
        return std::nullopt;
    unsigned char Entry[64];   // the largest Layout.Size
    for (std::uint32_t I = 0; I < Count; ++I) {
        const auto At = EntryOffset(TableOffset, I, EntrySize);
        if (!At || !File.Read(*At, Layout.Size, Entry))
            return std::nullopt;
        if (File.U32(Entry + Layout.TypeAt) != Layout.NoteType)
            continue;
        const std::uint64_t Offset = File.Word(Entry + Layout.OffsetAt);
        const std::uint64_t Size = File.Word(Entry + Layout.SizeAt);
        const std::uint64_t Alignment = File.Word(Entry + Layout.AlignmentAt);
        if (auto Version = ScanNotes(File, Offset, Size, Alignment))
            return Version;
    }
    return std::nullopt;
}

}   // namespace

std::optional<TFileVersion> FindElfVersionNote(std::uint64_t FileSize, const TReadAt& ReadAt)
{
    TElfFile File(FileSize, ReadAt);
    const auto Tables = ReadFileHeader(File);
    if (!Tables)
        return std::nullopt;
    const TTables& T = *Tables;
    if (auto Version = SearchTable(File, T.SectionOffset, T.SectionEntrySize, T.SectionCount,
                                   File.Is64 ? Section64 : Section32))
        return Version;
    return SearchTable(File, T.ProgramOffset, T.ProgramEntrySize, T.ProgramCount,
                       File.Is64 ? Segment64 : Segment32);
}

std::optional<TFileVersion> FindElfVersionNote(std::span<const unsigned char> Image)
{
    return FindElfVersionNote(Image.size(), [Image](std::uint64_t Offset, std::size_t Length,
                                                    unsigned char* Out) {
        // FindElfVersionNote only asks for bytes inside the file.
        std::memcpy(Out, Image.data() + Offset, Length);
        return true;
    });
}
