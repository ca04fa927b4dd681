#include "file_io.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fcntl.h>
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

// Opens a new temporary file beside Path; returns the descriptor or -1 with
// errno set.
int CreateTemporary(const std::string& Path, std::string& Temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        Temp = Path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        const int fd = ::open(Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

int ReadWholeFile(const std::string& Path, std::uint64_t Limit, std::string& Out, bool& Exists) {
    Exists = false;
    // O_NONBLOCK: a FIFO in place of the file must not block the open.
    TFileHandle file(::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0) {
        const int error = errno;
        Exists = error != ENOENT;
        return error;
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

int ReplaceFile(const std::string& Path, const std::string& Bytes, bool KeepMode, mode_t Mode) {
    std::string temp;
    TFileHandle file(CreateTemporary(Path, temp));
    if (file.Get() < 0) return errno;
    auto fail = [&](int Error) {
        file.Close();
        ::unlink(temp.c_str());
        return Error;
    };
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
    if (KeepMode && ::fchmod(file.Get(), Mode) != 0) return fail(errno);
    if (::fsync(file.Get()) != 0) return fail(errno);
    if (file.Close() != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return error;
    }
    if (::rename(temp.c_str(), Path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return error;
    }
    // Make the rename itself durable; a failure here leaves a complete file.
    TFileHandle dir(::open(DirectoryOf(Path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) ::fsync(dir.Get());
    return 0;
}

int ReplaceFileKeepingLink(const std::string& Path, const std::string& Bytes) {
    std::string target = Path;
    struct stat st {};
    if (::lstat(Path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        std::error_code ec;
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(Path, ec);
        if (!ec) target = resolved.string();
    }
    const bool replacing = ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    return ReplaceFile(target, Bytes, replacing, st.st_mode & 07777);
}
