#pragma once

#include <string>
#include <string_view>

#include "core/common/shared_state.h"
#include "core/common/status.h"
#include "core/storage/seal.h"
#include "platform/progress.h"

namespace core {

// The longest record text: date, flag and entry text fill a record of at
// most 32756 bytes with its count.
inline constexpr int kMaxRecordText = 32754;
// The date ("mm-dd-yyyy") and cipher flag in front of every entry's text.
inline constexpr std::size_t kEntryHeadChars = 11;
// What fits in an entry, one rule for the entry window, SaveEntry and the
// command-line tool: an entry text (line breaks as CR LF, two characters)
// of at most this many characters, trimmed, can always be saved; a longer
// one never can.
inline constexpr std::size_t kMaxEntryText =
    static_cast<std::size_t>(kMaxRecordText) - kEntryHeadChars;
// A sealed diary's entries hold less: the sealed form of the text (nonce,
// padding, tag, base64) must fit where the plain text would.
inline constexpr std::size_t kMaxSealedEntryText = seal::LongestSealable(kMaxEntryText);
// Whether `text` (line breaks as CR LF) fits in an entry once trimmed; in a
// sealed diary when `sealed`.
bool EntryTextFits(std::string_view text, bool sealed = false);

// The entry to write: its record, its date ("mm-dd-yyyy") and whether its
// flag asks for the text to be stored enciphered.
struct EntryToSave {
    long record = 0;
    std::string date;
    bool enciphered = false;
};

struct SavedEntry {
    // The flag stored: off when the key cannot shift some character of the
    // text, which is then stored plain rather than lost.
    bool enciphered = false;
    // Those characters, each once, in order of first appearance.
    std::string unshiftable;
    // The header write that follows the record's; the entry is on disk
    // whatever it gives.
    Status header;
};

// Writes `entry` with `text` (trimmed) into its record, growing the record
// length first when it does not fit, then writes the header (with the
// state's LastRecord). `progress` is the "Adjusting Your Diary... Please
// Wait." panel. Failures: the save's or the growth's messages; nothing of the
// entry is written then.
Result<SavedEntry> SaveEntry(Session& session, const EntryToSave& entry, const std::string& text,
                             platform::Progress& progress);

// Rebuilds the data file with record texts of n characters (record length
// n + 2): the complete new file is written as base name + ".adj" and renamed
// over the data file in one step. On failure `entryText` goes to the
// clipboard. Refused (already that long) or Failed, with their messages;
// nothing is shown here. When the new file is in place but the header write
// that follows fails, the diary has grown and the status is that write's
// failure (the clipboard is left alone).
Status GrowRecordLength(Session& session, int n, const std::string& entryText,
                        platform::Progress& progress);

// The message telling the user that an entry was stored unenciphered
// because of `characters` (SavedEntry::unshiftable).
platform::Message StoredUnencryptedNotice(std::string_view characters);

}  // namespace core
