/*
 * Reads the four-part file version of an executable. On Windows it comes from the fixed part of
 * the version resource. Elsewhere it comes from the ELF version note, found through seek-and-read
 * calls, so only the bytes the note search asks for are loaded. Each output argument is written
 * only after a version was found.
 */
#include "file_version.h"

#ifdef _WIN32

#include <windows.h>

#include <vector>

bool GetFileVersion(const QString& FileName, int& Major, int& Minor, int& Release, int& Build)
{
    const std::wstring Name = FileName.toStdWString();
    DWORD Unused = 0;
    // A size of 0 means the file has no version resource or could not be read.
    const DWORD Size = GetFileVersionInfoSizeW(Name.c_str(), &Unused);
    if (Size == 0)
        return false;
    std::vector<unsigned char> Buffer(Size);
    if (!GetFileVersionInfoW(Name.c_str(), 0, Size, Buffer.data()))
        return false;
    VS_FIXEDFILEINFO* Info = nullptr;
    UINT Length = 0;
    // The root block "\\" yields VS_FIXEDFILEINFO; the length check rejects a block shorter than
    // that structure.
    if (!VerQueryValueW(Buffer.data(), L"\\", reinterpret_cast<void**>(&Info), &Length) ||
        Info == nullptr || Length < sizeof(VS_FIXEDFILEINFO))
        return false;
    // Each 32-bit field holds two numbers; for example, dwFileVersionMS 0x00020005 gives Major 2
    // and Minor 5.
    Major = HIWORD(Info->dwFileVersionMS);
    Minor = LOWORD(Info->dwFileVersionMS);
    Release = HIWORD(Info->dwFileVersionLS);
    Build = LOWORD(Info->dwFileVersionLS);
    return true;
}

#else

#include "elf_version_note.h"

#include <QFile>
#include <QFileInfo>

bool GetFileVersion(const QString& FileName, int& Major, int& Minor, int& Release, int& Build)
{
    // Only a regular file: opening a pipe or a device could block or never end.
    if (!QFileInfo(FileName).isFile())
        return false;
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        return false;
    const qint64 Size = File.size();
    // An empty file cannot hold an ELF header, so the search is skipped.
    if (Size <= 0)
        return false;
    const auto Version = FindElfVersionNote(
        static_cast<std::uint64_t>(Size),
        [&File](std::uint64_t Offset, std::size_t Length, unsigned char* Out) {
            // A failed seek or a short read, for example from a file that shrank after its size
            // was taken, makes the search end with no version.
            return File.seek(static_cast<qint64>(Offset)) &&
                   File.read(reinterpret_cast<char*>(Out), static_cast<qint64>(Length)) ==
                       static_cast<qint64>(Length);
        });
    if (!Version)
        return false;
    Major = Version->Major;
    Minor = Version->Minor;
    Release = Version->Release;
    Build = Version->Build;
    return true;
}

#endif
