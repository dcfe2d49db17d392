#include "core/admin/name_password.h"

#include "core/admin/messages.h"
#include "core/common/text.h"
#include "core/exchange/seal_diary.h"
#include "core/shell/create_diary.h"
#include "core/shell/messages.h"
#include "core/storage/ciphers.h"
#include "core/storage/diary_ref.h"
#include "core/storage/entry_access.h"
#include "core/storage/seal.h"
#include "core/storage/seal_store.h"

namespace core {
namespace {

constexpr std::size_t kNameWidth = 55;
constexpr std::size_t kPasswordWidth = 15;

Status Refuse(NamePasswordCode code, platform::Message message) {
    return Status::Refusal(code, std::move(message));
}

// The first character of `header` that the cipher cannot shift at its place;
// the header cipher works character by character, so the shortest prefix
// that fails ends in it.
std::optional<char> FirstUncipherable(std::string_view header, std::string_view table) {
    if (HeaderEncipher(header, table)) return std::nullopt;
    for (std::size_t n = 1; n <= header.size(); ++n) {
        if (!HeaderEncipher(header.substr(0, n), table)) return header[n - 1];
    }
    return std::nullopt;
}

}  // namespace

namespace {

// The seal box as the dialog shows it, when it shows one.
struct SealBox {
    bool checked = false;
    std::string_view currentPassword;
};

Result<NameAndPassword> Check(const Session& session, int ownSlot, std::string_view name,
                              std::string_view password, std::string_view passwordAgain,
                              const std::optional<SealBox>& box) {
    NameAndPassword value{Trim(name), Trim(password)};
    if (value.name.size() > kNameWidth) value.name = TrimRight(value.name.substr(0, kNameWidth));
    if (value.password.size() > kPasswordWidth)
        value.password = TrimRight(value.password.substr(0, kPasswordWidth));
    if (value.name.empty()) {
        return Status(Refuse(NamePasswordCode::EmptyName, adminmsg::Box(adminmsg::kInvalidName)));
    }
    if (SlotWithOwnerName(session.catalog, value.name, ownSlot) != 0) {
        return Status(Refuse(NamePasswordCode::NameInUse, shellmsg::Box(shellmsg::kNameInUse)));
    }
    if (value.password != Trim(passwordAgain)) {
        return Status(Refuse(NamePasswordCode::PasswordMismatch,
                             adminmsg::Box(adminmsg::kPasswordEnteredIncorrectly)));
    }
    if (ownSlot < 1 || ownSlot > session.catalog.count) return value;

    std::string header = session.catalog.Slot(ownSlot).header;
    DiaryHeader view(header);
    const bool sealed = IsSealedHeader(header);
    if (!box) {
        if (sealed && !value.password.empty()) {
            return Status(Refuse(NamePasswordCode::SealedPassword,
                                 adminmsg::Box(adminmsg::kSealedPasswordKept)));
        }
    } else if (!sealed && box->checked) {
        value.seal = SealStep::Seal;
        if (value.password.empty()) value.password = view.Password();
        if (value.password.empty()) {
            return Status(Refuse(NamePasswordCode::SealNeedsPassword,
                                 adminmsg::Box(adminmsg::kSealNeedsPassword)));
        }
    } else if (sealed) {
        value.seal = !box->checked            ? SealStep::Unseal
                     : value.password.empty() ? SealStep::None
                                              : SealStep::NewSealPassword;
        if (value.seal != SealStep::None) {
            value.currentPassword = Trim(box->currentPassword);
            if (value.currentPassword.empty()) {
                return Status(Refuse(NamePasswordCode::CurrentPasswordNeeded,
                                     adminmsg::Box(adminmsg::kCurrentPasswordNeeded)));
            }
        }
    }
    // What the header will hold: an unsealed diary's password is stored in
    // it again, and must be one the header cipher can hold.
    SetNameAndPassword(view, value);
    if (value.seal == SealStep::Unseal)
        view.Set(field::Password, FitRight(value.password, kPasswordWidth));
    if (auto bad = FirstUncipherable(Trim(header), HeaderTable(session.platform.settings))) {
        return Status(
            Refuse(NamePasswordCode::CannotStore,
                   platform::Message{adminmsg::CannotStoreCharacterText(*bad),
                                     std::string(adminmsg::kCannotStoreCharacterTitle),
                                     platform::Icon::Exclamation, platform::Buttons::Ok}));
    }
    return value;
}

// The cipher flag of the entry on show as the file now holds it: sealing
// and unsealing rewrote its record, and a later save keeps the flag.
void RefreshShownFlag(Session& session) {
    SessionState& s = session.state;
    const DiaryRef diary = DiaryRefOf(session);
    if (s.Shown.ShownRecord < 2 || s.Shown.ShownRecord > diary.lastRecord) return;
    auto read = ReadEntry(session.platform.files, diary, s.Shown.ShownRecord);
    if (read.Ok()) s.Shown.EntryEnciphered = read->entry.head.enciphered;
}

}  // namespace

bool IsSealedSlot(const Session& session, int slot) {
    return slot >= 1 && slot <= session.catalog.count &&
           IsSealedHeader(session.catalog.Slot(slot).header);
}

bool SealBoxEnabled(const Session& session, int slot, std::string_view typedPassword) {
    if (slot < 1 || slot > session.catalog.count) return false;
    std::string header = session.catalog.Slot(slot).header;
    return IsSealedHeader(header) || !DiaryHeader(header).Password().empty() ||
           !Trim(typedPassword).empty();
}

Result<NameAndPassword> CheckNameAndPassword(const Session& session, int ownSlot,
                                             std::string_view name, std::string_view password,
                                             std::string_view passwordAgain) {
    return Check(session, ownSlot, name, password, passwordAgain, std::nullopt);
}

Result<NameAndPassword> CheckNameAndPassword(const Session& session, int ownSlot,
                                             std::string_view name, std::string_view password,
                                             std::string_view passwordAgain, bool sealChecked,
                                             std::string_view currentPassword) {
    return Check(session, ownSlot, name, password, passwordAgain,
                 SealBox{sealChecked, currentPassword});
}

std::string NameAndPasswordText(const NameAndPassword& value) {
    return FitRight(Trim(value.name), kNameWidth) + FitRight(Trim(value.password), kPasswordWidth);
}

void SetNameAndPassword(DiaryHeader& header, const NameAndPassword& value) {
    header.Set(field::OwnerName, FitRight(Trim(value.name), kNameWidth));
    // A sealed diary's password field holds the seal's marker, which only
    // sealing and unsealing change.
    if (header.Raw(field::Password) != seal::kPasswordMarker)
        header.Set(field::Password, FitRight(Trim(value.password), kPasswordWidth));
}

Status ChangeNameAndPassword(Session& session, const NameAndPassword& value) {
    const int slot = session.state.OpenSlot;
    if (slot < 1 || slot > session.catalog.count) return Status::Cancel();
    std::string text = session.catalog.Slot(slot).header;
    DiaryHeader header(text);
    SetNameAndPassword(header, value);
    return ReplaceHeader(session, text);
}

Status StoreNameAndPassword(Session& session, const NameAndPassword& value,
                            const seal::KdfLimits& limits, seal::RandomBytes random,
                            platform::Progress& progress) {
    const int slot = session.state.OpenSlot;
    if (slot < 1 || slot > session.catalog.count) return Status::Cancel();
    if (value.seal == SealStep::None) return ChangeNameAndPassword(session, value);

    std::string& header = session.catalog.Slot(slot).header;
    const std::string before = header;
    // The panel shows while the password's key is derived (a second or
    // so), before the rewrite's first step.
    progress.Start(0, 0, 0);
    Status done = Status::Success();
    switch (value.seal) {
        case SealStep::None:
            break;
        case SealStep::Seal: {
            // The rewrite writes the header it finds in the catalogue: the
            // new name and password go in with the seal, in one step.
            DiaryHeader view(header);
            view.Set(field::OwnerName, FitRight(value.name, kNameWidth));
            view.Set(field::Password, FitRight(value.password, kPasswordWidth));
            done = SealDiary(session, slot, limits, std::move(random), progress);
            break;
        }
        case SealStep::Unseal: {
            DiaryHeader(header).Set(field::OwnerName, FitRight(value.name, kNameWidth));
            done = UnsealDiary(session, slot, value.currentPassword, progress);
            if (done.Ok() && value.password != DiaryHeader(header).Password())
                done = ChangeNameAndPassword(session, value);
            break;
        }
        case SealStep::NewSealPassword:
            // The key is wrapped first: a wrong current password leaves
            // even the name as it was.
            done =
                ChangeSealedPassword(session, slot, value.currentPassword, value.password, limits);
            if (done.Ok()) done = ChangeNameAndPassword(session, value);
            break;
    }
    // A rewrite that failed before its rename leaves the old file, so the
    // catalogue keeps the old header; one whose rename took keeps its new one.
    if (!done.Ok() && IsSealedHeader(header) == IsSealedHeader(before) &&
        value.seal != SealStep::NewSealPassword)
        header = before;
    RefreshShownFlag(session);
    progress.Finish();
    return done;
}

}  // namespace core
