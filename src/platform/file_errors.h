#pragma once

#include <string>

namespace platform {

// The program's classic error numbers. Messages and titles such as
// "Error  53" are built from these, so the numbers are part of the interface.
enum class FileError : int {
    None = 0,
    // A text or header the diary's cipher cannot shift, found while a file
    // was being written: the write is given up as any failed write is.
    CannotCipher = 5,
    FileNotFound = 53,
    DeviceIo = 57,
    DiskFull = 61,
    // A file whose content contradicts its own format (a count beyond the
    // record, a record length of 0, a record number past the end).
    Damaged = 62,
    DiskNotReady = 71,
    PathFileAccess = 75,
    PathNotFound = 76,
};

inline int ErrorNumber(FileError e) { return static_cast<int>(e); }

// Maps an errno value of a failed system call to the classic number.
FileError FromErrno(int err);

// "Error " followed by the number written with a leading blank: "Error  53".
inline std::string ErrorTitle(FileError e) { return "Error  " + std::to_string(ErrorNumber(e)); }

}  // namespace platform
