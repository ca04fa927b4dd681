#pragma once
// The file version that the build stamps into the executable on ELF systems,
// and the reader that finds it again.
//
// The build puts one note into an allocated SHT_NOTE section ".note.norvella"
// (so strip keeps it, and the linker maps it into a PT_NOTE segment): owner
// NORVELLA_VERSION_NOTE_NAME, type NORVELLA_VERSION_NOTE_TYPE, and a
// descriptor of four 32-bit numbers, major, minor, release and build, in the
// file's byte order. The names are macros because the generated assembler
// text of the note is built from them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#define NORVELLA_VERSION_NOTE_NAME "Norvella"
#define NORVELLA_VERSION_NOTE_TYPE 0x4e560001

struct TFileVersion {
    std::uint16_t Major = 0;
    std::uint16_t Minor = 0;
    std::uint16_t Release = 0;
    std::uint16_t Build = 0;
    bool operator==(const TFileVersion&) const = default;
};

// Reads Length bytes at Offset into Out; false when the file cannot give
// them all.
using TReadAt = std::function<bool(std::uint64_t Offset, std::size_t Length, unsigned char* Out)>;

// Looks for the version note in an ELF file of FileSize bytes (32 or 64 bit,
// either byte order): first in its SHT_NOTE sections, then, for a file whose
// section headers are gone, in its PT_NOTE segments. Anything that is not an
// ELF file, or whose headers point outside the file, gives no version; no
// value in the file makes it read outside [0, FileSize) or read more than a
// bounded amount.
std::optional<TFileVersion> FindElfVersionNote(std::uint64_t FileSize, const TReadAt& ReadAt);

// The same for a file already in memory.
std::optional<TFileVersion> FindElfVersionNote(std::span<const unsigned char> Image);
