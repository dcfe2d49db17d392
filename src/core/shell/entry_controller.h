#pragma once

#include <optional>
#include <string>

#include "core/shell/shared_state.h"
#include "core/storage/open_diary.h"
#include "platform/progress.h"

namespace core {

// What the entry window does to the open diary, without its widgets: moving
// to an entry and saving the entry on show. The window shows what these
// return; the messages go through the session's boxes.

// Reads the entry of `record` (kept within 2..LastRecord) and makes it the
// one on show: ShownRecord names it. A failed read shows its message and
// leaves ShownRecord as it was, so that the window never shows, or saves
// into, another record than the one it names. A text the key cannot
// decipher is shown as stored, after the cipher's message.
std::optional<EntryRecord> GoToRecord(Session& session, long record);

// Takes a read entry as the one on show: its date, cipher flag and text.
void TakeShownEntry(SessionState& state, const EntryRecord& entry);

// Saves `text` into the entry on show (ShownRecord, EntryDate, its cipher
// flag) and takes it as the loaded text; the save's messages are shown. An
// entry the key cannot encipher is stored plain, with its notice.
void SaveShownEntry(Session& session, const std::string& text, platform::Progress& progress);

}  // namespace core
