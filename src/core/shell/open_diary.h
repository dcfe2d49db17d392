#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/shared_state.h"
#include "core/common/status.h"
#include "core/shell/entry_controller.h"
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

enum class OpenCode { DoesNotFit = 1, ReadFailed, NewDayFailed };

// How opening a diary ended: the entry on show when it opened, else the
// status that says why not; and the notices told on the way, in their order
// (a new day that could not be added to a diary with entries, a header that
// could not be written, the cipher's notice, the computer's clock), which
// do not stop the open. Told as any read entry is (Tell).
using OpenedDiary = EntryRead;

// The file side of the open flow for state.OpenSlot: checks that its header
// fits its file, sets ShownRecord, appends today's entry when the
// diary has none or the newest is older, reads the newest entry and returns
// it, and sets NewestEntryDate; the clock message ("Computer's Clock
// Incorrect") is a notice when the newest entry is later than today. When
// today's record cannot be appended to a diary that has entries, its
// message is a notice and the newest existing entry is read
// (NewestEntryDate is then its date, so callers can tell). Not open, with
// OpenSlot 0: a header that does not fit its file ("Cannot Open"), a failed
// read, or a failed first append, each with its message. The returned entry
// is also the entry on show (state.Shown).
OpenedDiary OpenDiaryFiles(Session& session);

// Opening the diary of catalogue slot `slot` as the program and the tool do
// it: the session takes the slot and the seal's keys (none for a classic
// diary), then OpenDiaryFiles. On any failure (a slot outside the
// catalogue, or what OpenDiaryFiles refuses) the session is left with no
// diary open and no keys.
OpenedDiary OpenDiary(Session& session, int slot, std::shared_ptr<const seal::SealKeys> keys);

}  // namespace core
