/*
 * Sorts errno values into the coarser FileError kinds.
 */
#include "platform/file_errors.h"

#include <cerrno>

namespace platform {

FileError FromErrno(int err) {
    switch (err) {
        case 0:
            return FileError::None;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return FileError::DiskFull;
        // ENOENT also arises when a parent directory is missing, so that case reports FileNotFound
        // as well.
        case ENOENT:
            return FileError::FileNotFound;
        case ENOTDIR:
            return FileError::PathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case EBUSY:
        case ETXTBSY:
            return FileError::PathFileAccess;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
            return FileError::DiskNotReady;
        default:
            // Unlisted codes, EIO among them, end here, so a nonzero errno never becomes None.
            return FileError::DeviceIo;
    }
}

}  // namespace platform
