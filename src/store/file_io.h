#pragma once
// Reading a whole file and replacing a whole file crash-safely, shared by the
// task file and the ini files. Results are 0 or the errno value of the
// failure.

#include <cstdint>
#include <string>
#include <vector>
#include <sys/types.h>

// Reads a whole regular file of at most Limit bytes (EFBIG when larger).
// Exists: something is there (false only for ENOENT). Never blocks on a FIFO.
int ReadWholeFile(const std::string& Path, std::uint64_t Limit, std::string& Out, bool& Exists);

// Writes Bytes to a new file beside Path, syncs it and renames it over Path.
// On failure Path is untouched and the temporary file is gone. With KeepMode
// the new file gets Mode exactly, else the usual 0666 less the umask.
int ReplaceFile(const std::string& Path, const std::string& Bytes, bool KeepMode, mode_t Mode);

// Where a save of Path writes: Path itself, or for a symbolic link the file
// it points to.
std::string LinkTarget(const std::string& Path);

// Refuses (EACCES and the like) a regular file that the user made read-only:
// one that grants no write permission to anyone, or that this process may not
// write. The rename of a save would replace it regardless, so saves ask this
// first. 0 for a writable file or none.
int CheckWritable(const std::string& Target);

// ReplaceFile for a file the user owns: the permissions of the file being
// replaced are kept, a file the user made read-only is refused (see
// CheckWritable), and a Path that is a symbolic link is replaced where it
// points, so the link stays.
int ReplaceFileKeepingLink(const std::string& Path, const std::string& Bytes);

// Makes a rename or removal in the directory of Path durable.
void SyncDirectoryOf(const std::string& Path);

// A save writes a temporary file beside the file it replaces, named
// Path + ".tmp-<pid>-<n>", and holds an exclusive lock (flock) on it from
// creating it until it has been renamed into place. A crash half-way leaves
// the temporary file behind, unlocked. This removes such leftovers beside
// Path (and beside the file it points to, for a link): regular files named
// Path + ".tmp-<digits>-<digits>" or, for a copy kept aside,
// Path + ".damaged[-<k>].tmp-<digits>-<digits>", whose lock it can take. A
// file some running program is writing stays, and so does anything not of
// that naming, links, and every file where locks cannot be taken. Returns the
// paths removed; never throws for a file it cannot remove.
std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& Path);
