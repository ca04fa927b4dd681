#pragma once
// Reading a whole file and replacing a whole file crash-safely, shared by the
// task file and the ini files. Results are 0 or the errno value of the
// failure.

#include <cstdint>
#include <string>
#include <sys/types.h>

// Reads a whole regular file of at most Limit bytes (EFBIG when larger).
// Exists: something is there (false only for ENOENT). Never blocks on a FIFO.
int ReadWholeFile(const std::string& Path, std::uint64_t Limit, std::string& Out, bool& Exists);

// Writes Bytes to a new file beside Path, syncs it and renames it over Path.
// On failure Path is untouched and the temporary file is gone. With KeepMode
// the new file gets Mode exactly, else the usual 0666 less the umask.
int ReplaceFile(const std::string& Path, const std::string& Bytes, bool KeepMode, mode_t Mode);

// ReplaceFile for a file the user owns: the permissions of the file being
// replaced are kept, and a Path that is a symbolic link is replaced where it
// points, so the link stays.
int ReplaceFileKeepingLink(const std::string& Path, const std::string& Bytes);
