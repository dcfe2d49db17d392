#pragma once

#include <string>

#include "platform/file_errors.h"

namespace platform {

// The floppy drives "A:" and "B:", on this platform the removable drives
// that are mounted (or the directories the settings store names for them,
// section "Drives"); a drive without a directory is not ready.
class Drives {
  public:
    virtual ~Drives() = default;
    // The directory of `drive` ("A:" or "B:"), ending in "/"; DiskNotReady
    // when it is not there.
    virtual FileError Directory(const std::string& drive, std::string& dir) const = 0;
};

}  // namespace platform
