#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/common/shared_state.h"
#include "core/common/status.h"
#include "core/storage/open_diary.h"
#include "core/storage/save_entry.h"
#include "platform/progress.h"

namespace core {

// What the entry window does to the open diary, without its widgets: moving
// to an entry, saving the entry on show and closing. The window shows what
// these return; the messages go through the session's boxes.

// An entry read for the windows: the entry when it was read, else the
// status that says why not; and the notices told on the way, in their
// order, which do not stop the read (the cipher's notice, say).
struct [[nodiscard]] EntryRead {
    Status status;
    std::optional<EntryRecord> entry;
    std::vector<platform::Message> notices;

    bool Ok() const { return entry.has_value(); }
};

// Shows what a read told: its notices, then why it failed.
void Tell(platform::MessageBoxes& boxes, const EntryRead& read);

// Reads the entry of `record` (kept within 2..LastRecord) and makes it the
// one on show (state.Shown). A failed read leaves the entry on show as it
// was, so that the window never shows, or saves into, another record than
// the one it names. A text the key cannot decipher is kept as stored, with
// the cipher's notice.
EntryRead GoToRecord(Session& session, long record);

// A read entry as the one on show: its record, date, cipher flag and
// trimmed text, all from the one record.
EntryOnShow EntryOnShowOf(const EntryRecord& entry);

// Where a save of the entry on show goes.
EntryToSave SaveTarget(const EntryOnShow& shown);

// Saves `text` into the entry on show and, once it is in the file, takes it
// as the loaded text; the save's messages are shown and its status returned.
// A save that failed leaves the entry on show as it was, so the text still
// counts as changed. An entry the key cannot encipher is stored plain, with
// its notice.
Status SaveShownEntry(Session& session, const std::string& text, platform::Progress& progress);

// What the closing needs of the window that shows the entry.
class ClosingWindow {
  public:
    virtual ~ClosingWindow() = default;
    // The entry's text as it stands now.
    virtual std::string Text() = 0;
    // Runs the spelling dialog on the text (which may change it).
    virtual void CheckSpelling() = 0;
    // The window's own part before the files are closed: its buttons, the
    // scratchpad, the busy pointer.
    virtual void BeforeClosingFiles() = 0;
    // The main window's placement to store, when there is a main window.
    virtual std::optional<Placement> MainWindowPlacement() = 0;
};

// The one closing sequence of the open diary's entry window: the spell check
// the diary asks for at closing, the save of a changed entry (asked about
// when the diary says so), then the file side (CloseDiaryFiles). `saveAsked`
// says the question was asked earlier in the command that closes: it is not
// asked twice, and a change the closing's spell check made since is saved.
// Nothing is open afterwards.
void CloseEntry(Session& session, ClosingWindow& window, bool saveAsked,
                platform::Progress& progress);

}  // namespace core
