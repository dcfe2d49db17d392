/*
 * Drives an EntryScanner from Open through repeated Next to Close, lending each entry to the
 * callback.
 */
#include "core/storage/entry_walk.h"

namespace core {

Status ForEachEntry(platform::FileSystem& files, const DiaryRef& diary, const EntryVisitor& visit,
                    long first, long last) {
    EntryScanner scanner(files, diary);
    if (Status opened = scanner.Open(first, last); !opened.Ok()) return opened;
    for (;;) {
        auto next = scanner.Next();
        if (!next.Ok()) {
            (void)scanner.Close();
            return next.status();
        }
        // An empty optional marks the end of the range, not a failure.
        if (!next->has_value()) break;
        if (Status visited = visit(**next); !visited.Ok()) {
            (void)scanner.Close();
            return visited;
        }
    }
    // Here a failed close is the first failure, so it is returned.
    return scanner.Close();
}

}  // namespace core
