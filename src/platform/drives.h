#pragma once

#include <string>

#include "platform/file_errors.h"

namespace platform {

// The floppy drives "A:" and "B:". Each maps to a directory named in the
// settings store (section "Drives"); a drive whose directory is missing is
// not ready.
class Drives {
  public:
    virtual ~Drives() = default;
    // The directory of `drive` ("A:" or "B:"), ending in "/"; DiskNotReady
    // when it is not there.
    virtual FileError Directory(const std::string& drive, std::string& dir) const = 0;
};

}  // namespace platform
