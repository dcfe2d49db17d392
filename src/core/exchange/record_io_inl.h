/*
 * Walks fixed-length records from last to first, reading them in blocks and checking each count
 * before its text reaches the callback. An empty range reads nothing and succeeds.
 */
#pragma once

#include <algorithm>

#include "core/common/text.h"

namespace core {

template <typename Each>
platform::FileError ReadRecordsDown(platform::ByteFile& file, int recordLength, long first,
                                    long last, Each&& each) {
    using platform::FileError;
    const auto length = static_cast<std::size_t>(recordLength);
    // About 256 KiB a read, from the top block down.
    const long batch = std::max<long>(1, static_cast<long>((256 * 1024) / length));
    std::string block;
    for (long top = last; top >= first; top -= batch) {
        // With 130-byte records a batch is 2016, so records 2..5000 are read as 2985..5000,
        // 969..2984 and 2..968.
        const long bottom = std::max(first, top - batch + 1);
        block.assign(static_cast<std::size_t>(top - bottom + 1) * length, '\0');
        std::size_t got = 0;
        FileError e = file.ReadAt(static_cast<std::uint64_t>(bottom - 1) * length, block.data(),
                                  block.size(), got);
        if (e != FileError::None) return e;
        for (long r = top; r >= bottom; --r) {
            const std::size_t at = static_cast<std::size_t>(r - bottom) * length;
            if (got < at + 2) return FileError::Damaged;
            const auto* p = reinterpret_cast<const unsigned char*>(block.data() + at);
            const std::size_t n = p[0] | (static_cast<std::size_t>(p[1]) << 8);
            // Bytes after the counted text may be missing, as when the file ends inside its last
            // record.
            if (n > length - 2 || got < at + 2 + n) return FileError::Damaged;
            // Stopping early also returns None, so a caller that needs to know must note it in the
            // callback.
            if (!each(r, Trim(std::string_view(block).substr(at + 2, n)))) return FileError::None;
        }
    }
    return FileError::None;
}

}  // namespace core
