#pragma once

#include "core/common/shared_state.h"
#include "core/storage/open_diary.h"

namespace core {

// The open diary (state.OpenSlot) as the storage routines take it: its data
// file's path, record length and last record from its header, and its key.
DiaryRef DiaryRefOf(const Session& session);

}  // namespace core
