#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/files.h"

namespace core {

// What a data file's header and size say about it.
struct DataFileFacts {
    std::string deciphered;  // the header as read (empty when unreadable)
    long recordLength = 0;
    long lastRecord = 0;
    std::uint64_t size = 0;
};

// Why the data file at `path` cannot be used as a diary, in words for a
// person ("the header is not valid", "record length 2 is not usable", ...),
// or nothing when its header is valid and its size holds every record the
// header counts. `facts` receives what was read.
std::optional<std::string> DataFileProblem(platform::FileSystem& files, const std::string& table,
                                           const std::string& path, DataFileFacts* facts = nullptr);

}  // namespace core
