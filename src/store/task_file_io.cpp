// Reading and crash-safe writing of the task file on disk.
#include "task_file.h"

#include "file_io.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ErrorText(int Error) { return std::strerror(Error); }

std::string CreateError(const std::string& Path, int Error) {
    return "Cannot create file \"" + Path + "\". " + ErrorText(Error);
}

std::string OpenError(const std::string& Path, int Error) {
    return "Cannot open file \"" + Path + "\". " + ErrorText(Error);
}

}  // namespace

void TLoadReport::SetUnreadable(const std::string& Path, int Error) {
    *this = TLoadReport{};
    Exists = true;
    Readable = false;
    Reason = OpenError(Path, Error);
    if (Error == EFBIG) Reason += " (more than " + std::to_string(MaxTaskFileBytes >> 20) + " MiB)";
}

void ReadFileImage(const std::string& Path, TLoadReport& Report,
                   const std::function<void(const std::string& Bytes)>& Parse) {
    Report = TLoadReport{};
    try {
        std::string bytes;
        bool exists = false;
        const int error = ReadWholeFile(Path, MaxTaskFileBytes, bytes, exists);
        Report.Exists = exists;
        if (error == ENOENT && !exists) return;
        if (error != 0) {
            Report.SetUnreadable(Path, error);
            return;
        }
        Parse(bytes);
    } catch (const std::bad_alloc&) {
        Report.SetUnreadable(Path, ENOMEM);
    }
}

std::vector<TEventItem> ReadTaskFile(const std::string& Path, TLoadReport& Report) {
    std::vector<TEventItem> items;
    ReadFileImage(Path, Report, [&](const std::string& Bytes) { items = ParseTaskFile(Bytes, Report); });
    return items;
}

void WriteTaskFile(const std::string& Path, const std::vector<TEventItem>& Items) {
    WriteTaskFileImage(Path, SerializeTaskFile(Items));
}

void WriteTaskFileImage(const std::string& Path, const std::string& Bytes) {
    WriteFileImage(Path, Bytes);
}

void WriteFileImage(const std::string& Path, const std::string& Bytes) {
    // Keep the permissions of the file being replaced; a new file gets the
    // usual ones (0666 less the umask). A file the user made read-only is
    // refused. A file that is a symbolic link is replaced where it points, so
    // the link stays.
    const int error = ReplaceFileKeepingLink(Path, Bytes);
    if (error != 0) throw EFileError(CreateError(Path, error));
}

void RemoveFile(const std::string& Path) {
    const std::string target = LinkTarget(Path);
    int error = CheckWritable(target);
    if (error == 0 && ::unlink(target.c_str()) != 0 && errno != ENOENT) error = errno;
    if (error != 0) throw EFileError(CreateError(Path, error));
    SyncDirectoryOf(target);
}

std::string KeepFileAside(const std::string& Path) {
    // A task file that is a symbolic link is replaced where it points, so
    // what is kept is the file it points to (stat and linkat follow the
    // link), under a name beside the link.
    struct stat st {};
    int follow = AT_SYMLINK_FOLLOW;
    if (::stat(Path.c_str(), &st) != 0) {
        if (errno == ENOENT) return "";
        // A link that leads round in a circle holds nothing to read; the
        // save replaces the link itself, so the link is what is kept.
        if (errno != ELOOP || ::lstat(Path.c_str(), &st) != 0)
            throw EFileError(OpenError(Path, errno));
        follow = 0;
    }
    for (int n = 1; n <= 100; ++n) {
        const std::string target = Path + ".damaged" + (n == 1 ? "" : "-" + std::to_string(n));
        if (::linkat(AT_FDCWD, Path.c_str(), AT_FDCWD, target.c_str(), follow) == 0) {
            return target;
        }
        const int linkError = errno;
        if (linkError == EEXIST) continue;
        // No hard link here (file system, directory, permissions): copy it.
        std::string bytes;
        bool exists = false;
        const int readError = ReadWholeFile(Path, MaxTaskFileBytes, bytes, exists);
        if (readError != 0) throw EFileError(OpenError(Path, readError));
        if (::access(target.c_str(), F_OK) == 0) continue;
        const int writeError = ReplaceFile(target, bytes, true, st.st_mode & 07777);
        if (writeError != 0) throw EFileError(CreateError(target, writeError));
        return target;
    }
    throw EFileError(CreateError(Path + ".damaged", EEXIST));
}

bool FileStampOf(const std::string& Path, TFileStamp& Stamp) {
    struct stat st {};
    if (::stat(Path.c_str(), &st) != 0) return false;
    Stamp.Device = static_cast<std::uint64_t>(st.st_dev);
    Stamp.Inode = static_cast<std::uint64_t>(st.st_ino);
    Stamp.Size = static_cast<std::uint64_t>(st.st_size);
    Stamp.ModifiedSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    Stamp.ModifiedNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    return true;
}
