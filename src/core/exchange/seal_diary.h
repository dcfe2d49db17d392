#pragma once

#include <string>
#include <string_view>

#include "core/common/shared_state.h"
#include "core/common/status.h"
#include "core/exchange/import_entries.h"
#include "core/storage/seal.h"
#include "platform/files.h"
#include "platform/progress.h"

namespace core {

// Sealing and unsealing rewrite a whole diary the way the import does: the
// complete new data file is written beside the diary, flushed and renamed
// over it in one step; what an interrupted run leaves is put right at the
// next start (RepairSealLeftovers, seal_store.h). The catalogue slot takes the new header.
// The dialog and the command-line tool call these alone.

// Seals the diary of catalogue slot `slot` under the password its header
// holds; the header keeps a marker instead. Refused: no password
// (NotProtected), sealed already, an entry too long to be sealed (the
// message names its date). Failed: a file operation, an entry that does not
// decipher. When `slot` is the open diary the session takes the keys.
Status SealDiary(Session& session, int slot, const seal::KdfLimits& limits,
                 seal::RandomBytes random, platform::Progress& progress);

// Turns the sealed diary of `slot` back into the classic form with
// `password` (as typed, Windows-1252), which its header holds again. Entries
// are enciphered with the classic key when the diary's "Encrypt entries"
// option is on. Refused: not sealed, a wrong password. Failed: a file
// operation, an entry whose seal does not open (nothing is changed then).
Status UnsealDiary(Session& session, int slot, std::string_view password,
                   platform::Progress& progress);

// Gives the sealed diary of `slot` a new password: the diary key is wrapped
// anew (fresh salt, `limits`), nothing else is rewritten. Refused: not
// sealed, `oldPassword` wrong. Failed: the seal file missing, damaged or not
// written (then the old password still opens it).
Status ChangeSealedPassword(Session& session, int slot, std::string_view oldPassword,
                            std::string_view newPassword, const seal::KdfLimits& limits);

// Seals, with the open diary's keys, every record of it that is not sealed
// yet (an import writes the classic form) and lists them all in the seal
// file anew. Nothing is done for a classic diary.
Status ResealOpenDiary(Session& session, platform::Progress& progress);

// The open diary takes the file an import rebuilt: its header, record
// length and last record, then (a sealed diary) the seal of every record
// the import wrote in the classic form. Every import ends here.
Status AdoptImportedDiary(Session& session, const ImportDone& done, platform::Progress& progress);

}  // namespace core
