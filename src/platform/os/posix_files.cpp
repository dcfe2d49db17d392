#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/os/os_platform.h"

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

FileError PosixFileSystem::Open(const std::string& path, OpenMode mode,
                                std::unique_ptr<ByteFile>& file) {
    file.reset();
    int flags = O_CLOEXEC;
    switch (mode) {
        case OpenMode::Read:
            flags |= O_RDONLY;
            break;
        case OpenMode::ReadWrite:
            flags |= O_RDWR | O_CREAT;
            break;
        case OpenMode::CreateTruncate:
            flags |= O_RDWR | O_CREAT | O_TRUNC;
            break;
    }
    int fd = ::open(path.c_str(), flags, 0600);
    if (fd < 0) return Failure(errno, path);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return FileError::PathFileAccess;
    }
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
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return Failure(errno, from);
    struct stat st {};
    mode_t perms = 0600;
    if (::fstat(in, &st) == 0) perms = st.st_mode & 0777;
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, perms);
    if (out < 0) {
        int err = errno;
        ::close(in);
        return Failure(err, to);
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
