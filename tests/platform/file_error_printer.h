#pragma once

#include <ostream>

#include "platform/file_errors.h"

namespace platform {

// Failed expectations name the error number instead of raw bytes.
inline void PrintTo(FileError e, std::ostream* os) { *os << "FileError(" << ErrorNumber(e) << ")"; }

}  // namespace platform
