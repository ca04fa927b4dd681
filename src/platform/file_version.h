#pragma once
// The file version that the build stamps into an executable: the version
// resource on Windows, the version note (elf_version_note.h) elsewhere.
#include <QString>

// True and the four numbers of FileName's file version when it carries one.
// False, leaving the numbers as they were, for a file without one, and for a
// file that is missing, unreadable, not a regular file or damaged.
bool GetFileVersion(const QString& FileName, int& Major, int& Minor, int& Release, int& Build);
