#pragma once

#include <functional>

#include "core/common/status.h"
#include "core/storage/open_diary.h"
#include "platform/files.h"

namespace core {

// Reads records `first`..`last` of `diary` in order (deciphered or opened as
// their flags say) and hands each to `visit`. The walk ends at the last
// record, at the first failed read, or when `visit` returns a failure; the
// file is closed in every case and the first failure is what returns. For
// walks that need every entry whole; search keeps to EntryScanner's views.
using EntryVisitor = std::function<Status(EntryRecord& entry)>;
Status ForEachEntry(platform::FileSystem& files, const DiaryRef& diary, const EntryVisitor& visit,
                    long first = 2, long last = -1);

}  // namespace core
