#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/shared_state.h"
#include "core/common/status.h"
#include "core/storage/open_diary.h"

namespace core {

// The open prompt's comparison: the typed password (lower-cased and trimmed
// by the prompt) against the stored one, trimmed, without regard to case.
bool PasswordMatches(std::string_view stored, std::string_view typed);
// What the password prompt returns for a typed text: lower case, trimmed;
// nothing when empty (the prompt's Cancel).
std::optional<std::string> PromptAnswer(std::string_view typed);
// The one password check of opening a diary: whether `typed` (as the prompt
// takes it) opens a diary whose stored password is `stored`. A diary without
// a password opens; an empty answer never opens one that has one.
bool PasswordOpens(std::string_view stored, std::string_view typed);

// The password check of the diary of `slot` with `typed` (as the prompt
// returns it), whatever its form. A sealed diary's header holds no
// password: its seal must open with `typed`, and the keys come back for the
// session to keep while the diary is open (they are wiped with their last
// holder). Any other diary goes by PasswordOpens and gives no keys. Refused
// with the incorrect-password message; Failed with the seal's message when
// its file is missing or damaged.
Result<std::shared_ptr<const seal::SealKeys>> UnlockDiary(Session& session, int slot,
                                                          std::string_view typed);

// Whether the RecordLength and LastRecord of the open diary's header
// describe a data file that is there and holds LastRecord
// records: a damaged header is reported as a diary that cannot be opened,
// never followed into a huge or endless read. With `forWriting` the file
// must also open for writing. No messages.
bool DiaryFitsHeader(Session& session, bool forWriting);

// Appends the record of today to the open diary and writes the header.
// Shows its own failure messages; false on failure (ShownRecord = LastRecord).
bool AppendTodayEntry(Session& session);

// The file side of the open flow for state.OpenSlot: checks that its header
// fits its file, sets ShownRecord, appends today's entry when the
// diary has none or the newest is older, reads the newest entry and returns
// it, and sets NewestEntryDate; shows the clock message ("Computer's Clock
// Incorrect") when the newest entry is later than today. When today's record
// cannot be appended to a diary that has entries, its message is shown and
// the newest existing entry is read (NewestEntryDate is then its date, so
// callers can tell). Nothing on failure, with OpenSlot 0: a header that does
// not fit its file shows "Cannot Open"; a failed read or a failed first
// append has shown its own message. The returned entry is also the entry on
// show (state.Shown).
std::optional<EntryRecord> OpenDiaryFiles(Session& session);

// Opening the diary of catalogue slot `slot` as the program and the tool do
// it: the session takes the slot and the seal's keys (none for a classic
// diary), then OpenDiaryFiles. On any failure (a slot outside the
// catalogue, or what OpenDiaryFiles refuses and tells) the session is left
// with no diary open and no keys.
std::optional<EntryRecord> OpenDiary(Session& session, int slot,
                                     std::shared_ptr<const seal::SealKeys> keys);

}  // namespace core
