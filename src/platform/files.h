#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_errors.h"

namespace platform {

// An open file with random access. Every call reports its failure as a
// classic error number; nothing throws.
class ByteFile {
  public:
    virtual ~ByteFile() = default;
    // Reads up to `size` bytes at `offset`; `got` is what was read (fewer at
    // the end of the file).
    virtual FileError ReadAt(std::uint64_t offset, char* data, std::size_t size,
                             std::size_t& got) = 0;
    virtual FileError WriteAt(std::uint64_t offset, const char* data, std::size_t size) = 0;
    virtual FileError Size(std::uint64_t& size) = 0;
    // Flushes and closes; a failed flush is reported here.
    virtual FileError Close() = 0;
};

// Only regular files are opened: a named pipe, a device or a directory is
// refused (75) at once.
enum class OpenMode {
    Read,       // must exist
    ReadWrite,  // created when missing (owner-only permissions)
    // Made anew, empty: anything left at the name is removed first (a link
    // itself, never what it points to), then the file is created exclusively,
    // never through a link, owner-only whatever the umask.
    CreateTruncate
};

// The file system as the program uses it. Paths are native (UTF-8) paths.
class FileSystem {
  public:
    virtual ~FileSystem() = default;
    virtual FileError Open(const std::string& path, OpenMode mode,
                           std::unique_ptr<ByteFile>& file) = 0;
    virtual bool Exists(const std::string& path) const = 0;
    virtual bool IsDirectory(const std::string& path) const = 0;
    virtual FileError Remove(const std::string& path) = 0;
    // Removes `path` only when it is a regular file of this user's own,
    // never what a link there points to. None when it is removed or nothing
    // is there; refused (PathFileAccess) for a link, a file of another kind
    // or another user's. A file system without links or owners removes it.
    virtual FileError RemoveOwnFile(const std::string& path) {
        return Exists(path) ? Remove(path) : FileError::None;
    }
    // Renames in one step; an existing `to` is replaced.
    virtual FileError Rename(const std::string& from, const std::string& to) = 0;
    // Copies; an existing `to` is replaced by a new, owner-only file, as
    // CreateTruncate makes it.
    virtual FileError Copy(const std::string& from, const std::string& to) = 0;
    // Names (not paths) of the files in `dir` whose name ends in `suffix`,
    // compared without regard to case, in the order the directory gives them.
    virtual std::vector<std::string> List(const std::string& dir,
                                          const std::string& suffix) const = 0;
    virtual std::string CurrentDirectory() const = 0;
};

}  // namespace platform
