#pragma once
// The task file "Events.dat": a plain sequence of records (see the README's
// file layout); reading reports damage instead of failing, writing is
// crash-safe (temporary file, sync, rename).

#include "event_item.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// A file that cannot be created, opened, written or finished. Its text is the
// user-facing message: "Cannot create file "<path>". <reason>" or
// "Cannot open file "<path>". <reason>".
class EFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A task file larger than this is not read: it is reported as unreadable
// (and so kept aside before the first save replaces it).
inline constexpr std::uint64_t MaxTaskFileBytes = std::uint64_t{256} << 20;

struct TLoadReport {
    bool Exists = false;          // the file was there
    bool Readable = true;         // it could be opened and read
    bool Complete = true;         // every byte belonged to a whole record
    std::uint64_t Records = 0;    // whole records read
    std::uint64_t Bytes = 0;      // size of the file
    std::uint64_t DamageOffset = 0;  // where the first incomplete record starts
    std::string Reason;           // why it is incomplete or unreadable (empty when fine)

    // Starts the parse of an image of Size bytes: whole so far, nothing read.
    void StartParse(std::uint64_t Size);
    // The image is damaged from Offset on, for Why.
    void SetDamaged(std::uint64_t Offset, std::string Why);
    // The file at Path is there but cannot be read, for the errno value
    // Error ("Cannot open file "<path>". <reason>"); nothing else is known.
    void SetUnreadable(const std::string& Path, int Error);
};

// Bytes one record takes in the file: 37 + its short text + 4 + n per line.
std::size_t RecordSize(const TEventItem& Item);

// Parses a task file image. Never hangs; stops at the first record that is
// not whole, which is checked before anything is allocated for it, so what a
// damaged file claims allocates nothing.
std::vector<TEventItem> ParseTaskFile(const std::string& Bytes, TLoadReport& Report);
// The exact byte image of a list of records.
std::string SerializeTaskFile(const std::vector<TEventItem>& Items);

// Reads the file at Path. A missing file gives an empty list and Exists = false.
// A file that cannot be read (no access, larger than MaxTaskFileBytes, no
// memory for it) gives an empty list and Readable = false; nothing throws.
std::vector<TEventItem> ReadTaskFile(const std::string& Path, TLoadReport& Report);
// How ReadTaskFile reads, for any file of ours: the file at Path is read
// whole (at most MaxTaskFileBytes) and handed to Parse, which fills in the
// rest of Report. A missing file sets Exists = false; one that cannot be read
// (no access, too large, no memory for it, in Parse too) Readable = false,
// and whatever Parse made is to be dropped. Never throws.
void ReadFileImage(const std::string& Path, TLoadReport& Report,
                   const std::function<void(const std::string& Bytes)>& Parse);
// Writes the whole file crash-safely: temporary file in the same directory,
// flush, fsync, rename over Path. Throws EFileError; on failure the old file
// stays byte for byte as it was. An empty list writes an empty file. A Path
// that is a symbolic link is replaced where it points. A file the user made
// read-only (no write permission for anyone, or none for this process) is
// refused with "Cannot create file "<path>". Permission denied" and left as
// it is.
void WriteTaskFile(const std::string& Path, const std::vector<TEventItem>& Items);
// The same for an image made by SerializeTaskFile.
void WriteTaskFileImage(const std::string& Path, const std::string& Bytes);
// The same for any file of ours: writes Bytes crash-safely over Path.
void WriteFileImage(const std::string& Path, const std::string& Bytes);
// Removes the file at Path (where it points, for a link); a missing file is
// fine. A read-only one is refused as WriteFileImage refuses it. Throws
// EFileError.
void RemoveFile(const std::string& Path);

// Keeps the file at Path beside it before it is replaced: as Path +
// ".damaged", or Path + ".damaged-2", "-3", ... when that name is taken (by a
// hard link, else a copy with the file's permissions). When Path is a
// symbolic link, the file it points to is kept, beside the link. Returns the
// name used, or "" when there is no file
// at Path. Throws EFileError when the file cannot be kept; the caller must
// then not replace it.
std::string KeepFileAside(const std::string& Path);

// What tells one version of a file from another without reading it: device,
// inode, size and modification time (of the file a link points to). Equal
// stamps mean nothing has replaced or written the file in between.
struct TFileStamp {
    std::uint64_t Device = 0, Inode = 0, Size = 0;
    std::int64_t ModifiedSeconds = 0, ModifiedNanoseconds = 0;
    bool operator==(const TFileStamp&) const = default;
};
// False when there is no such file.
bool FileStampOf(const std::string& Path, TFileStamp& Stamp);
