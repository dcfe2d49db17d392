#pragma once

#include <string>
#include <string_view>

#include "core/common/shared_state.h"
#include "core/common/status.h"
#include "core/storage/diary_file.h"
#include "core/storage/seal.h"
#include "platform/progress.h"

namespace core {

// What Save does to the seal besides storing the name (and, for a classic
// diary, the password).
enum class SealStep {
    None,            // the diary stays as it is, classic or sealed
    Seal,            // a classic diary is sealed under `password`
    Unseal,          // a sealed diary becomes classic, then has `password`
    NewSealPassword  // a sealed diary's key is wrapped for `password`
};

// A diary's new name and password as the name and password dialog hands them
// over: both trimmed, in the diaries' code page. An empty password means the
// diary will have none, except for a diary that stays sealed, which keeps
// its own. `currentPassword` is the sealed diary's password as typed, which
// unsealing and a new password need: the program keeps it nowhere.
struct NameAndPassword {
    std::string name;
    std::string password;
    SealStep seal = SealStep::None;
    std::string currentPassword{};
    bool operator==(const NameAndPassword&) const = default;
};

enum class NamePasswordCode {
    EmptyName = 1,
    NameInUse,
    PasswordMismatch,
    CannotStore,
    SealedPassword,
    CurrentPasswordNeeded,
    SealNeedsPassword
};

// Whether the diary of `slot` is sealed.
bool IsSealedSlot(const Session& session, int slot);

// Whether the box "Seal this diary" can be used: the diary is sealed, or has
// a password, or the password boxes give it one (`typedPassword`, as typed).
bool SealBoxEnabled(const Session& session, int slot, std::string_view typedPassword);

// The Save button's checks for the diary in `ownSlot`: a name (trimmed) that
// is empty, or that another slot's owner has (without regard to case), is
// refused; the two password boxes are compared trimmed; a character that the
// header cipher cannot hold at its place is refused, named. Each refusal
// carries its message. A sealed diary keeps the password of its seal: a new
// one typed here is refused (empty boxes keep it).
Result<NameAndPassword> CheckNameAndPassword(const Session& session, int ownSlot,
                                             std::string_view name, std::string_view password,
                                             std::string_view passwordAgain);

// The same checks when the dialog offers the seal box (the entry window's
// Change Password), `sealChecked` being its state at Save, and the step the
// seal takes:
// - classic, box clear: as above, nothing for the seal;
// - classic, box checked: Seal, under the typed password or, boxes empty,
//   the one the diary has; none at all is refused (SealNeedsPassword);
// - sealed, box checked: boxes empty keep the seal's password (None); a new
//   one is NewSealPassword;
// - sealed, box clear: Unseal; the diary then has the typed password, or,
//   boxes empty, none (it is unsealed first and loses its password after).
// Unseal and NewSealPassword need `currentPassword` (CurrentPasswordNeeded
// when empty); whether it is right is found when the seal is opened.
Result<NameAndPassword> CheckNameAndPassword(const Session& session, int ownSlot,
                                             std::string_view name, std::string_view password,
                                             std::string_view passwordAgain, bool sealChecked,
                                             std::string_view currentPassword);

// The classic 70-character form of the result: name in characters 1-55,
// password in 56-70, each left-aligned and blank-padded.
std::string NameAndPasswordText(const NameAndPassword& value);

// Puts the new name and password into a header's fields.
void SetNameAndPassword(DiaryHeader& header, const NameAndPassword& value);

// The entry window's Change Password: stores the values in the open diary's
// header and writes it. When the header cannot be written the catalogue
// keeps the old values and the header write's failure is returned.
Status ChangeNameAndPassword(Session& session, const NameAndPassword& value);

// The entry window's Change Password with the seal box: stores the name and
// password of the open diary and takes `value.seal`'s step (SealDiary,
// UnsealDiary, ChangeSealedPassword of core/exchange/seal_diary.h), with
// `limits` for a new derivation. `progress` is started before the password's
// derivation, so that the wait shows, and finished at the end. The open
// diary keeps working: the session takes the new keys, header and record
// length, and the entry on show its new cipher flag. Returns the step's
// status: Refused (a wrong current password, an entry too long to be
// sealed) and Failed (a file operation) leave the diary as it was, name and
// password included, except that a new password given with unsealing is a
// second write: should it fail, the diary is unsealed with its old password.
Status StoreNameAndPassword(Session& session, const NameAndPassword& value,
                            const seal::KdfLimits& limits, seal::RandomBytes random,
                            platform::Progress& progress);

}  // namespace core
