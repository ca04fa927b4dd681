// Finding the version note in ELF images made here: both classes and byte
// orders, through section or program headers, next to notes of others, and
// in damaged or hostile images, which must never lead to a read outside the
// file.
#include "elf_version_note.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using TBytes = std::vector<unsigned char>;

const TFileVersion Expected{1, 2, 300, 40000};

struct TNote {
    std::string Name;   // without the NUL, which the image adds
    std::uint32_t Type;
    std::vector<std::uint32_t> Desc;
};

TNote OurNote(const TFileVersion& V = Expected)
{
    return {NORVELLA_VERSION_NOTE_NAME, NORVELLA_VERSION_NOTE_TYPE,
            {V.Major, V.Minor, V.Release, V.Build}};
}
// What a linked program carries before ours: the ABI tag note.
TNote AbiTag()
{
    return {"GNU", 1, {0, 3, 2, 0}};
}

// Writes numbers in an image's byte order.
struct TWriter {
    bool Is64;
    bool BigEndian;
    TBytes Out;

    void Put(std::uint64_t V, int Bytes)
    {
        for (int I = 0; I < Bytes; ++I) {
            const int Shift = 8 * (BigEndian ? Bytes - 1 - I : I);
            Out.push_back(Shift < 64 ? static_cast<unsigned char>(V >> Shift) : 0);
        }
    }
    // An address-sized field.
    void Word(std::uint64_t V) { Put(V, Is64 ? 8 : 4); }
};

// A small ELF image: file header, one PT_NOTE program header, the notes, a
// section header table (null section, a PROGBITS section, the note section).
struct TElfImage {
    bool Is64 = true;
    bool BigEndian = false;
    bool SectionHeaders = true;
    std::vector<TNote> Notes = {AbiTag(), OurNote()};

    // Where things landed, for tests that damage them.
    std::size_t NotesOffset = 0;
    std::size_t NotesEnd = 0;
    std::size_t SectionTableOffset = 0;

    TBytes Build()
    {
        const std::size_t HeaderSize = Is64 ? 64 : 52;
        const std::size_t PhSize = Is64 ? 56 : 32;
        const std::size_t ShSize = Is64 ? 64 : 40;
        const std::size_t PhOffset = HeaderSize;
        NotesOffset = PhOffset + PhSize;

        TWriter NotesArea{Is64, BigEndian, {}};
        for (const TNote& N : Notes) {
            NotesArea.Put(N.Name.size() + 1, 4);
            NotesArea.Put(N.Desc.size() * 4, 4);
            NotesArea.Put(N.Type, 4);
            for (char C : N.Name)
                NotesArea.Out.push_back(static_cast<unsigned char>(C));
            NotesArea.Out.push_back(0);
            while (NotesArea.Out.size() % 4)
                NotesArea.Out.push_back(0);
            for (std::uint32_t D : N.Desc)
                NotesArea.Put(D, 4);
        }
        NotesEnd = NotesOffset + NotesArea.Out.size();
        const std::size_t ProgbitsOffset = NotesEnd;
        const std::size_t ProgbitsSize = 32;
        SectionTableOffset = ProgbitsOffset + ProgbitsSize;

        TWriter W{Is64, BigEndian, {}};
        // File header.
        for (char C : {'\x7f', 'E', 'L', 'F'})
            W.Put(static_cast<unsigned char>(C), 1);
        W.Put(Is64 ? 2 : 1, 1);     // class
        W.Put(BigEndian ? 2 : 1, 1);   // byte order
        W.Put(1, 1);                // version
        W.Put(0, 9);                // padding of e_ident
        W.Put(2, 2);                // e_type: executable
        W.Put(62, 2);               // e_machine
        W.Put(1, 4);                // e_version
        W.Word(0x401000);           // e_entry
        W.Word(PhOffset);           // e_phoff
        W.Word(SectionHeaders ? SectionTableOffset : 0);   // e_shoff
        W.Put(0, 4);                // e_flags
        W.Put(HeaderSize, 2);       // e_ehsize
        W.Put(PhSize, 2);           // e_phentsize
        W.Put(1, 2);                // e_phnum
        W.Put(ShSize, 2);           // e_shentsize
        W.Put(SectionHeaders ? 3 : 0, 2);   // e_shnum
        W.Put(0, 2);                // e_shstrndx

        // The PT_NOTE program header.
        W.Put(4, 4);
        if (Is64)
            W.Put(4, 4);            // p_flags
        W.Word(NotesOffset);        // p_offset
        W.Word(NotesOffset);        // p_vaddr
        W.Word(NotesOffset);        // p_paddr
        W.Word(NotesArea.Out.size());   // p_filesz
        W.Word(NotesArea.Out.size());   // p_memsz
        if (!Is64)
            W.Put(4, 4);            // p_flags
        W.Word(4);                  // p_align

        for (unsigned char C : NotesArea.Out)
            W.Out.push_back(C);
        for (std::size_t I = 0; I < ProgbitsSize; ++I)
            W.Out.push_back(0xcc);

        if (SectionHeaders) {
            auto Section = [&W](std::uint32_t Type, std::uint64_t Offset, std::uint64_t Size) {
                W.Put(0, 4);        // sh_name
                W.Put(Type, 4);     // sh_type
                W.Word(Type ? 2 : 0);   // sh_flags: allocated
                W.Word(Offset);     // sh_addr
                W.Word(Offset);     // sh_offset
                W.Word(Size);       // sh_size
                W.Put(0, 4);        // sh_link
                W.Put(0, 4);        // sh_info
                W.Word(4);          // sh_addralign
                W.Word(0);          // sh_entsize
            };
            Section(0, 0, 0);
            Section(1, ProgbitsOffset, ProgbitsSize);
            Section(7, NotesOffset, NotesArea.Out.size());
        }
        return W.Out;
    }
};

// Reads from Image and fails the test on any read outside it; counts bytes.
struct TCheckedReader {
    const TBytes& Image;
    std::uint64_t BytesRead = 0;

    std::optional<TFileVersion> Find(std::uint64_t ClaimedSize)
    {
        return FindElfVersionNote(ClaimedSize, [this](std::uint64_t Offset, std::size_t Length,
                                                      unsigned char* Out) {
            EXPECT_LE(Offset, Image.size());
            EXPECT_LE(Length, Image.size() - std::min<std::uint64_t>(Offset, Image.size()));
            if (Offset > Image.size() || Length > Image.size() - Offset)
                return false;
            std::memcpy(Out, Image.data() + Offset, Length);
            BytesRead += Length;
            return true;
        });
    }
    std::optional<TFileVersion> Find() { return Find(Image.size()); }
};

void PutU64LE(TBytes& Image, std::size_t At, std::uint64_t V)
{
    for (int I = 0; I < 8; ++I)
        Image[At + I] = static_cast<unsigned char>(V >> (8 * I));
}
void PutU32LE(TBytes& Image, std::size_t At, std::uint32_t V)
{
    for (int I = 0; I < 4; ++I)
        Image[At + I] = static_cast<unsigned char>(V >> (8 * I));
}
void PutU16LE(TBytes& Image, std::size_t At, std::uint16_t V)
{
    Image[At] = static_cast<unsigned char>(V);
    Image[At + 1] = static_cast<unsigned char>(V >> 8);
}

TEST(ElfVersionNote, FoundInEitherClassAndByteOrderThroughSectionsOrSegments)
{
    for (bool Is64 : {false, true})
        for (bool Big : {false, true})
            for (bool Sections : {true, false}) {
                TElfImage Elf;
                Elf.Is64 = Is64;
                Elf.BigEndian = Big;
                Elf.SectionHeaders = Sections;
                const TBytes Image = Elf.Build();
                TCheckedReader Reader{Image};
                EXPECT_EQ(Reader.Find(), Expected)
                    << (Is64 ? "64" : "32") << (Big ? " big" : " little")
                    << (Sections ? " with sections" : " segments only");
            }
}

TEST(ElfVersionNote, OnlyOurOwnNoteCounts)
{
    struct Case {
        const char* What;
        TNote Note;
    };
    const Case Cases[] = {
        {"a shorter owner", {"Norvell", NORVELLA_VERSION_NOTE_TYPE, {1, 2, 3, 4}}},
        {"a longer owner", {"NorvellaX", NORVELLA_VERSION_NOTE_TYPE, {1, 2, 3, 4}}},
        {"another type", {NORVELLA_VERSION_NOTE_NAME, NORVELLA_VERSION_NOTE_TYPE + 1, {1, 2, 3, 4}}},
        {"three numbers", {NORVELLA_VERSION_NOTE_NAME, NORVELLA_VERSION_NOTE_TYPE, {1, 2, 3}}},
        {"five numbers", {NORVELLA_VERSION_NOTE_NAME, NORVELLA_VERSION_NOTE_TYPE, {1, 2, 3, 4, 5}}},
        {"a number over 16 bits", {NORVELLA_VERSION_NOTE_NAME, NORVELLA_VERSION_NOTE_TYPE, {1, 65536, 3, 4}}},
    };
    for (const Case& C : Cases) {
        TElfImage Elf;
        Elf.Notes = {AbiTag(), C.Note};
        const TBytes Image = Elf.Build();
        TCheckedReader Reader{Image};
        EXPECT_EQ(Reader.Find(), std::nullopt) << C.What;
    }
    // The first good note wins, after a bad one.
    TElfImage Elf;
    Elf.Notes = {{NORVELLA_VERSION_NOTE_NAME, NORVELLA_VERSION_NOTE_TYPE, {1, 2, 3}}, OurNote()};
    const TBytes Image = Elf.Build();
    TCheckedReader Reader{Image};
    EXPECT_EQ(Reader.Find(), Expected);
}

TEST(ElfVersionNote, NotElfGivesNothing)
{
    const TBytes Cases[] = {
        {},
        {0x7f, 'E', 'L'},
        {'M', 'Z', 0x90, 0},
        TBytes(4096, 0),
        {0x7f, 'E', 'L', 'F', 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},   // unknown class
        {0x7f, 'E', 'L', 'F', 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},   // unknown byte order
    };
    for (const TBytes& Image : Cases) {
        TCheckedReader Reader{Image};
        EXPECT_EQ(Reader.Find(), std::nullopt) << Image.size();
    }
}

// Every prefix of an image: whatever is left, nothing is read past its end,
// and a version is only ever the right one.
TEST(ElfVersionNote, TruncatedAnywhere)
{
    for (bool Is64 : {false, true}) {
        TElfImage Elf;
        Elf.Is64 = Is64;
        const TBytes Whole = Elf.Build();
        for (std::size_t Length = 0; Length <= Whole.size(); ++Length) {
            const TBytes Image(Whole.begin(), Whole.begin() + static_cast<std::ptrdiff_t>(Length));
            TCheckedReader Reader{Image};
            const auto Version = Reader.Find();
            if (Version) {
                EXPECT_EQ(*Version, Expected) << Length;
            }
            // The notes lie wholly inside: the segment still finds ours.
            if (Length >= Elf.NotesEnd) {
                EXPECT_TRUE(Version) << Length;
            }
        }
    }
}

// Every byte of an image set to values that make sizes and offsets absurd.
TEST(ElfVersionNote, AnyByteDamagedStaysInsideTheFile)
{
    for (bool Is64 : {false, true})
        for (bool Big : {false, true}) {
            TElfImage Elf;
            Elf.Is64 = Is64;
            Elf.BigEndian = Big;
            const TBytes Whole = Elf.Build();
            for (std::size_t At = 0; At < Whole.size(); ++At)
                for (unsigned char Value : {0x00, 0x01, 0x7f, 0x80, 0xff}) {
                    TBytes Image = Whole;
                    Image[At] = Value;
                    TCheckedReader Reader{Image};
                    Reader.Find();
                    EXPECT_LE(Reader.BytesRead, 8u << 20) << At;
                }
        }
}

TEST(ElfVersionNote, HostileHeadersAreRefusedWithBoundedReads)
{
    TElfImage Elf;   // 64-bit little-endian
    const TBytes Whole = Elf.Build();
    const std::size_t NoteSection = Elf.SectionTableOffset + 2 * 64;
    struct Case {
        const char* What;
        std::function<void(TBytes&)> Damage;
        bool StillFound;   // through the other table
    };
    const Case Cases[] = {
        {"section table offset near the end of the address space",
         [](TBytes& I) { PutU64LE(I, 40, ~std::uint64_t(0) - 10); }, true},
        {"65535 sections of 65535 bytes",
         [](TBytes& I) { PutU16LE(I, 58, 0xffff); PutU16LE(I, 60, 0xffff); }, true},
        {"section entries smaller than a section header",
         [](TBytes& I) { PutU16LE(I, 58, 16); }, true},
        {"note section claims 1 GiB", [&](TBytes& I) { PutU64LE(I, NoteSection + 32, 1u << 30); }, true},
        {"note section offset past the end",
         [&](TBytes& I) { PutU64LE(I, NoteSection + 24, 1u << 30); }, true},
        {"note section offset wraps around",
         [&](TBytes& I) { PutU64LE(I, NoteSection + 24, ~std::uint64_t(0) - 3); }, true},
        {"first note's name size is 4 GiB",
         [&](TBytes& I) { PutU32LE(I, Elf.NotesOffset, 0xffffffff); }, false},
        {"first note's descriptor size is 4 GiB",
         [&](TBytes& I) { PutU32LE(I, Elf.NotesOffset + 4, 0xfffffff0); }, false},
        {"program table offset wraps, sections gone",
         [](TBytes& I) { PutU64LE(I, 32, ~std::uint64_t(0)); PutU16LE(I, 60, 0); }, false},
        {"65535 program headers, sections gone",
         [](TBytes& I) { PutU16LE(I, 56, 0xffff); PutU16LE(I, 60, 0); }, true},
    };
    for (const Case& C : Cases) {
        TBytes Image = Whole;
        C.Damage(Image);
        TCheckedReader Reader{Image};
        const auto Version = Reader.Find();
        EXPECT_EQ(Version.has_value(), C.StillFound) << C.What;
        if (Version) {
            EXPECT_EQ(*Version, Expected) << C.What;
        }
        EXPECT_LE(Reader.BytesRead, 8u << 20) << C.What;
    }
}

// A caller that claims a larger file than there is: reads that fail are
// the end of the search, not a crash.
TEST(ElfVersionNote, ShortReadsAreTakenAsTheEnd)
{
    TElfImage Elf;
    const TBytes Whole = Elf.Build();
    for (std::size_t Length : {std::size_t(16), std::size_t(64), Elf.NotesOffset + 20}) {
        const TBytes Image(Whole.begin(), Whole.begin() + static_cast<std::ptrdiff_t>(Length));
        const auto Version = FindElfVersionNote(
            Whole.size(), [&Image](std::uint64_t Offset, std::size_t Count, unsigned char* Out) {
                if (Offset > Image.size() || Count > Image.size() - Offset)
                    return false;
                std::memcpy(Out, Image.data() + Offset, Count);
                return true;
            });
        EXPECT_EQ(Version, std::nullopt) << Length;
    }
}

}   // namespace
