#include "file_io.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes a descriptor when it goes out of scope.
class TFileHandle {
public:
    explicit TFileHandle(int Fd) : Fd(Fd) {}
    ~TFileHandle() {
        if (Fd >= 0) ::close(Fd);
    }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    int Get() const { return Fd; }
    // Hands the descriptor over to the caller.
    void Release() { Fd = -1; }
    // Closes now and reports the result (close can report a failed write).
    int Close() {
        const int fd = Fd;
        Fd = -1;
        return fd >= 0 ? ::close(fd) : 0;
    }

private:
    int Fd;
};

std::string DirectoryOf(const std::string& Path) {
    const std::size_t slash = Path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return Path.substr(0, slash);
}

// Opens a new temporary file beside Path, named Path + ".tmp-<pid>-<n>", for
// writing, and takes an exclusive lock on it (flock) that tells a running
// save's file from one that a crashed save left (see
// RemoveStaleTemporaryFiles). The lock is held through a second, read-only
// descriptor, LockFd, so that the written one can be closed (and its close
// checked) before the rename while the lock lasts until the file has its
// final name; where the file cannot be opened for reading, LockFd is -1 and
// the written descriptor holds the lock. Returns the written descriptor or -1
// with errno set.
int CreateTemporary(const std::string& Path, std::string& Temp, int& LockFd) {
    LockFd = -1;
    for (int attempt = 0; attempt < 100; ++attempt) {
        Temp = Path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        TFileHandle file(::open(Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (file.Get() < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        TFileHandle lock(::open(Temp.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        const int holder = lock.Get() >= 0 ? lock.Get() : file.Get();
        int locked = -1;
        do {
            locked = ::flock(holder, LOCK_EX | LOCK_NB);
        } while (locked != 0 && errno == EINTR);
        // Held by a clean-up that found the name unlocked between our open
        // and our lock: it removes the file; take the next name.
        if (locked != 0 && errno == EWOULDBLOCK) continue;
        // Where locks are not supported the save goes on unlocked; the
        // clean-up then cannot lock the file either and leaves it alone.
        struct stat written {}, held {};
        if (::fstat(file.Get(), &written) != 0 || ::fstat(holder, &held) != 0) return -1;
        // Removed by a clean-up before we locked it, or (between our two
        // opens) replaced under that name: take the next name.
        if (written.st_nlink == 0 || written.st_ino != held.st_ino || written.st_dev != held.st_dev)
            continue;
        const int fd = file.Get();
        file.Release();
        LockFd = lock.Get();
        lock.Release();
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// What a crashed save leaves beside the file named Base: Base + ".tmp-<pid>-<n>",
// or the same for a copy kept aside, Base + ".damaged[-<k>].tmp-<pid>-<n>".
bool IsTemporaryName(const std::string& Name, const std::string& Base) {
    if (Name.size() <= Base.size() || Name.compare(0, Base.size(), Base) != 0) return false;
    std::string_view rest(Name);
    rest.remove_prefix(Base.size());
    const auto number = [&rest](std::size_t MaxDigits) {
        std::size_t n = 0;
        while (n < rest.size() && n < MaxDigits + 1 && rest[n] >= '0' && rest[n] <= '9') ++n;
        if (n == 0 || n > MaxDigits) return false;
        rest.remove_prefix(n);
        return true;
    };
    const auto literal = [&rest](std::string_view Text) {
        if (rest.substr(0, Text.size()) != Text) return false;
        rest.remove_prefix(Text.size());
        return true;
    };
    if (literal(".damaged") && literal("-") && !number(9)) return false;
    return literal(".tmp-") && number(10) && literal("-") && number(10) && rest.empty();
}

// Removes the temporary files of our naming for Base in Directory whose lock
// can be taken; appends their paths to Removed.
void RemoveStaleIn(const std::string& Directory, const std::string& Base,
                   std::vector<std::string>& Removed) {
    std::error_code ec;
    std::filesystem::directory_iterator it(Directory, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsTemporaryName(name, Base)) continue;
        const std::string path = (Directory == "/" ? "" : Directory) + "/" + name;
        // Only plain files: never follow a link, never block on a FIFO.
        TFileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        if (file.Get() < 0) continue;
        struct stat opened {}, named {};
        if (::fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.st_mode)) continue;
        // A save that is writing holds the lock; a lock we cannot take for
        // any other reason leaves the file alone too.
        if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) continue;
        // Still the file we locked under that name (the lock keeps a save
        // from taking it meanwhile).
        if (::lstat(path.c_str(), &named) != 0 || named.st_dev != opened.st_dev ||
            named.st_ino != opened.st_ino) {
            continue;
        }
        if (::unlink(path.c_str()) == 0) Removed.push_back(path);
    }
}

}  // namespace

// Where a save of Path writes: Path itself, or for a symbolic link the file
// it points to. A link whose file is not there (yet) still names where the
// file belongs, e.g. on a drive that is not mounted: the link is followed by
// hand, so that a save writes there or fails, and never replaces the link.
std::string LinkTarget(const std::string& Path) {
    namespace fs = std::filesystem;
    constexpr int MaxLinks = 40;   // as the kernel allows; more is a circle
    struct stat st {};
    if (::lstat(Path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return Path;
    fs::path current = Path;
    int links = 0;
    while (::lstat(current.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (++links > MaxLinks) return Path;
        std::error_code ec;
        const fs::path next = fs::read_symlink(current, ec);
        if (ec) return Path;
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    std::error_code ec;
    const fs::path resolved = fs::weakly_canonical(current, ec);
    return ec ? current.string() : resolved.string();
}

int ReadWholeFile(const std::string& Path, std::uint64_t Limit, std::string& Out, bool& Exists) {
    Exists = false;
    // O_NONBLOCK: a FIFO in place of the file must not block the open.
    TFileHandle file(::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0) {
        const int error = errno;
        Exists = error != ENOENT;
        return error == ENOENT ? ENOENT : error;
    }
    Exists = true;
    struct stat st {};
    if (::fstat(file.Get(), &st) != 0) return errno;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return EINVAL;
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > Limit) return EFBIG;
    // Read straight into the result; the size is a hint (the file may grow or
    // shrink meanwhile), the end of the data is where read() says so.
    Out.assign(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t done = 0;
    for (;;) {
        if (done == Out.size()) {
            if (done > Limit) return EFBIG;
            Out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(Out.size() * 2, Limit + 1)));
        }
        const ssize_t n = ::read(file.Get(), Out.data() + done, Out.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (done > Limit) return EFBIG;
    Out.resize(done);
    return 0;
}

// Writes Bytes to a new file beside Path and renames it over Path. Returns
// 0 or the errno value of the failure; on failure Path is untouched and the
// temporary file is gone. With KeepMode the new file gets Mode exactly.
int ReplaceFile(const std::string& Path, const std::string& Bytes, bool KeepMode, mode_t Mode) {
    std::string temp;
    int lockFd = -1;
    TFileHandle file(CreateTemporary(Path, temp, lockFd));
    if (file.Get() < 0) return errno;
    // Holds the lock until the file has its final name.
    const TFileHandle lock(lockFd);
    auto fail = [&](int Error) {
        ::unlink(temp.c_str());
        return Error;
    };
    // The mode first: the tasks of a file only its owner may read are never
    // readable by others in the temporary file while it is written.
    if (KeepMode && ::fchmod(file.Get(), Mode) != 0) return fail(errno);
    std::size_t done = 0;
    while (done < Bytes.size()) {
        const ssize_t n = ::write(file.Get(), Bytes.data() + done, Bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        if (n == 0) return fail(EIO);
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(file.Get()) != 0) return fail(errno);
    // Closed before the rename (close can report a failed write), unless it
    // is what holds the lock.
    if (lock.Get() >= 0 && file.Close() != 0) return fail(errno);
    if (::rename(temp.c_str(), Path.c_str()) != 0) return fail(errno);
    file.Close();
    // Make the rename itself durable; a failure here leaves a complete file.
    SyncDirectoryOf(Path);
    return 0;
}

// Refuses a file that the user made read-only: one that grants no write
// permission to anyone, or that this process may not write. The rename would
// replace it regardless, so this is the one place that honours it.
int CheckWritable(const std::string& Target) {
    struct stat st {};
    if (::stat(Target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
    if (::faccessat(AT_FDCWD, Target.c_str(), W_OK, AT_EACCESS) != 0 &&
        (errno == EACCES || errno == EPERM || errno == EROFS)) {
        return errno;
    }
    return 0;
}

int ReplaceFileKeepingLink(const std::string& Path, const std::string& Bytes) {
    const std::string target = LinkTarget(Path);
    struct stat st {};
    const bool replacing = ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    const int error = replacing ? CheckWritable(target) : 0;
    if (error != 0) return error;
    return ReplaceFile(target, Bytes, replacing, st.st_mode & 07777);
}

void SyncDirectoryOf(const std::string& Path) {
    TFileHandle dir(::open(DirectoryOf(Path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) ::fsync(dir.Get());
}

std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& Path) {
    std::vector<std::string> removed;
    const auto baseName = [](const std::string& P) {
        const std::size_t slash = P.rfind('/');
        return slash == std::string::npos ? P : P.substr(slash + 1);
    };
    RemoveStaleIn(DirectoryOf(Path), baseName(Path), removed);
    // A linked file is saved where it points, and so are its temporary files.
    const std::string target = LinkTarget(Path);
    if (target != Path) RemoveStaleIn(DirectoryOf(target), baseName(target), removed);
    return removed;
}
