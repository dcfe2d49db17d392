#include "core/admin/name_password.h"

#include "core/admin/messages.h"
#include "core/common/text.h"
#include "core/shell/create_diary.h"
#include "core/shell/messages.h"
#include "core/storage/ciphers.h"
#include "core/storage/seal.h"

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

Result<NameAndPassword> CheckNameAndPassword(const Session& session, int ownSlot,
                                             std::string_view name, std::string_view password,
                                             std::string_view passwordAgain) {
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
    if (ownSlot >= 1 && ownSlot <= session.catalog.count) {
        std::string header = session.catalog.Slot(ownSlot).header;
        DiaryHeader view(header);
        if (view.Raw(field::Password) == seal::kPasswordMarker && !value.password.empty()) {
            return Status(Refuse(NamePasswordCode::SealedPassword,
                                 adminmsg::Box(adminmsg::kSealedPasswordKept)));
        }
        SetNameAndPassword(view, value);
        if (auto bad = FirstUncipherable(Trim(header), HeaderTable(session.platform.settings))) {
            return Status(
                Refuse(NamePasswordCode::CannotStore,
                       platform::Message{adminmsg::CannotStoreCharacterText(*bad),
                                         std::string(adminmsg::kCannotStoreCharacterTitle),
                                         platform::Icon::Exclamation, platform::Buttons::Ok}));
        }
    }
    return value;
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

}  // namespace core
