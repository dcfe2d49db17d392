/*
 * Gathers the open slot's details into one DiaryRef, taking them from the catalogued header text
 * without opening the data file.
 */
#include "core/storage/diary_ref.h"

#include "core/storage/diary_file.h"

namespace core {

DiaryRef DiaryRefOf(const Session& session) {
    DiaryRef ref;
    const int slot = session.state.OpenSlot;
    // Slots count from 1 to catalog.count; any other number returns the ref as
    // default-constructed.
    if (slot < 1 || slot > session.catalog.count) return ref;
    std::string header = session.catalog.Slot(slot).header;
    DiaryHeader view(header);
    ref.path = session.state.StorageDir + session.catalog.Slot(slot).fileName;
    ref.recordLength = view.RecordLength();
    ref.lastRecord = view.LastRecord();
    ref.key = KeyValuesFromHeader(header);
    ref.seal = session.state.Seal;
    return ref;
}

}  // namespace core
