#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/os/os_platform.h"
#include "platform/os/private_files.h"

namespace platform {
namespace {

class PosixFile final : public ByteFile {
  public:
    PosixFile(int fd, bool writable) : fd_(fd), writable_(writable) {}
    ~PosixFile() override {
        if (fd_ >= 0) ::close(fd_);
    }

    FileError ReadAt(std::uint64_t offset, char* data, std::size_t size,
                     std::size_t& got) override {
        got = 0;
        while (got < size) {
            ssize_t n = ::pread(fd_, data + got, size - got, static_cast<off_t>(offset + got));
            if (n < 0) {
                if (errno == EINTR) continue;
                return FromErrno(errno);
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        return FileError::None;
    }

    FileError WriteAt(std::uint64_t offset, const char* data, std::size_t size) override {
        // As the in-memory files do; the system would only say "bad file".
        if (!writable_) return FileError::PathFileAccess;
        written_ = true;
        std::size_t done = 0;
        while (done < size) {
            ssize_t n = ::pwrite(fd_, data + done, size - done, static_cast<off_t>(offset + done));
            if (n < 0) {
                if (errno == EINTR) continue;
                return FromErrno(errno);
            }
            done += static_cast<std::size_t>(n);
        }
        return FileError::None;
    }

    FileError Size(std::uint64_t& size) override {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) return FromErrno(errno);
        size = static_cast<std::uint64_t>(st.st_size);
        return FileError::None;
    }

    FileError Close() override {
        if (fd_ < 0) return FileError::None;
        int fd = fd_;
        fd_ = -1;
        // A full disk may only show at the flush; close's own result counts too.
        // A file only read has nothing to flush.
        int syncResult = written_ ? ::fdatasync(fd) : 0;
        int syncErr = errno;
        if (::close(fd) != 0) return FromErrno(errno);
        if (syncResult != 0 && syncErr != EINVAL && syncErr != EROFS) return FromErrno(syncErr);
        return FileError::None;
    }

  private:
    int fd_;
    bool writable_;
    bool written_ = false;
};

bool EndsWithNoCase(const std::string& name, const std::string& suffix) {
    if (name.size() < suffix.size()) return false;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char a = name[name.size() - suffix.size() + i];
        char b = suffix[i];
        if ((a >= 'A' && a <= 'Z' ? a + 32 : a) != (b >= 'A' && b <= 'Z' ? b + 32 : b))
            return false;
    }
    return true;
}

std::string DirectoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// A missing file is "file not found" when its directory is there and "path
// not found" when it is not, as the program has always told the two apart.
FileError MissingPath(const std::string& path) {
    struct stat st {};
    if (::stat(DirectoryOf(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return FileError::PathNotFound;
    return FileError::FileNotFound;
}

FileError Failure(int err, const std::string& path) {
    return err == ENOENT ? MissingPath(path) : FromErrno(err);
}

FileError SyncDirectoryOf(const std::string& path) {
    int fd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return FromErrno(errno);
    int result = ::fsync(fd);
    int err = errno;
    ::close(fd);
    // Some file systems cannot flush a directory at all; nothing to wait for there.
    if (result != 0 && err != EINVAL && err != EROFS) return FromErrno(err);
    return FileError::None;
}

}  // namespace

FileError CreatePrivateFile(const std::string& path, int& fd) {
    fd = -1;
    // unlink removes a link, never its target; one that cannot be removed
    // (another user's file in a sticky directory) makes the exclusive create
    // fail below, and that failure is reported rather than written through.
    // A file the user may not write (made read-only on purpose) is refused,
    // as writing it in place always was, rather than replaced.
    struct stat old {};
    if (::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
        ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        return FromErrno(errno);
    }
    int removeErr = 0;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) removeErr = errno;
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int err = errno;
        if (err == EEXIST || err == ELOOP) {
            return removeErr != 0 ? FromErrno(removeErr) : FileError::PathFileAccess;
        }
        return Failure(err, path);
    }
    struct stat st {};
    const bool ours = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
    // The mode given to open passes through the umask, which may take bits
    // away but never adds any; fchmod makes it exactly 0600.
    if (!ours || ::fchmod(fd, 0600) != 0) {
        ::close(fd);
        fd = -1;
        return FileError::PathFileAccess;
    }
    return FileError::None;
}

FileError OpenRegularFile(const std::string& path, int flags, int& fd) {
    // Without O_NONBLOCK, opening a named pipe waits for a writer for ever.
    fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return Failure(errno, path);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        fd = -1;
        return FromErrno(err);
    }
    const int status = S_ISREG(st.st_mode) ? ::fcntl(fd, F_GETFL) : -1;
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        ::close(fd);
        fd = -1;
        return FileError::PathFileAccess;
    }
    return FileError::None;
}

FileError PosixFileSystem::Open(const std::string& path, OpenMode mode,
                                std::unique_ptr<ByteFile>& file) {
    file.reset();
    int fd = -1;
    FileError e = FileError::None;
    switch (mode) {
        case OpenMode::Read:
            e = OpenRegularFile(path, O_RDONLY, fd);
            break;
        case OpenMode::ReadWrite:
            e = OpenRegularFile(path, O_RDWR | O_CREAT, fd);
            break;
        case OpenMode::CreateTruncate:
            e = CreatePrivateFile(path, fd);
            break;
    }
    if (e != FileError::None) return e;
    file = std::make_unique<PosixFile>(fd, mode != OpenMode::Read);
    return FileError::None;
}

bool PosixFileSystem::Exists(const std::string& path) const {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool PosixFileSystem::IsDirectory(const std::string& path) const {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

FileError PosixFileSystem::Remove(const std::string& path) {
    if (::unlink(path.c_str()) != 0) return Failure(errno, path);
    return FileError::None;
}

FileError PosixFileSystem::RemoveOwnFile(const std::string& path) {
    // The name is looked at and removed within its directory, held open, so
    // the folder cannot be swapped for a link between the look and the removal.
    const auto slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const int dir = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return errno == ENOENT ? FileError::None : FromErrno(errno);
    struct stat st {};
    FileError e = FileError::None;
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) e = FromErrno(errno);
    } else if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        e = FileError::PathFileAccess;
    } else if (::unlinkat(dir, name.c_str(), 0) != 0 && errno != ENOENT) {
        e = FromErrno(errno);
    }
    ::close(dir);
    return e;
}

FileError PosixFileSystem::Rename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        int err = errno;
        if (err == ENOENT && Exists(from)) return MissingPath(to);
        return Failure(err, from);
    }
    // The new name is only on the disk once its directory is: without this a
    // power cut can bring back the old name, or neither.
    FileError synced = SyncDirectoryOf(to);
    if (synced == FileError::None && DirectoryOf(from) != DirectoryOf(to))
        synced = SyncDirectoryOf(from);
    return synced;
}

FileError PosixFileSystem::Copy(const std::string& from, const std::string& to) {
    int in = -1;
    FileError opened = OpenRegularFile(from, O_RDONLY, in);
    if (opened != FileError::None) return opened;
    // The copy is private whatever the original's mode: it may land in a
    // directory others can read.
    int out = -1;
    opened = CreatePrivateFile(to, out);
    if (opened != FileError::None) {
        ::close(in);
        return opened;
    }
    std::vector<char> buf(1 << 16);
    FileError result = FileError::None;
    for (;;) {
        ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            result = FromErrno(errno);
            break;
        }
        if (n == 0) break;
        ssize_t done = 0;
        while (done < n) {
            ssize_t w = ::write(out, buf.data() + done, static_cast<std::size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                result = FromErrno(errno);
                break;
            }
            done += w;
        }
        if (result != FileError::None) break;
    }
    ::close(in);
    // A copy is a backup: it must be on the disk, not in memory, when we say it is made.
    if (result == FileError::None && ::fdatasync(out) != 0 && errno != EINVAL && errno != EROFS)
        result = FromErrno(errno);
    if (::close(out) != 0 && result == FileError::None) result = FromErrno(errno);
    return result;
}

std::vector<std::string> PosixFileSystem::List(const std::string& dir,
                                               const std::string& suffix) const {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return names;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        if (!EndsWithNoCase(name, suffix)) continue;
        std::string full = (dir.empty() || dir.back() == '/') ? dir + name : dir + "/" + name;
        struct stat st {};
        if (::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
    }
    ::closedir(d);
    return names;
}

std::string PosixFileSystem::CurrentDirectory() const {
    std::vector<char> buf(4096);
    if (::getcwd(buf.data(), buf.size()) == nullptr) return ".";
    return buf.data();
}

}  // namespace platform
