#pragma once

#include <string>

#include "platform/file_errors.h"

namespace platform {

// File creation and opening that a second user of the machine cannot steer.
// The target of an export or a backup, a printout and every scratch file may
// lie in a directory others can write to; there a name may already hold a
// link to one of the owner's files, or a file another user made for the
// program to fill.

// Makes `path` anew for reading and writing, private to its owner: whatever
// is left at the name is removed first (a link itself, never what it points
// to), the file is created exclusively and never through a link, and it is
// checked to be a regular file of ours, 0600 whatever the umask. On success
// `fd` is the open descriptor (close-on-exec).
FileError CreatePrivateFile(const std::string& path, int& fd);

// Opens an existing file with `flags` (O_RDONLY or O_RDWR, plus O_CREAT when
// it may be made): a named pipe, a device or a directory is refused (75)
// without waiting for a writer, so a handed name can never hang the program.
// A file it creates is 0600.
FileError OpenRegularFile(const std::string& path, int flags, int& fd);

}  // namespace platform
