/*
 * Keeps the scratchpad's window placement in the diary header and its note in a companion file
 * next to the diary. Opening reads the placement and repairs what does not fit; closing stores it
 * again, and in both cases the caller writes the header. A note passes CheckPadNote before it is
 * enciphered and written, so a refusal leaves the file alone. Failures travel back as a Status
 * holding a PadCode and a finished message; nothing here shows a box itself.
 */
#include "core/windows/scratchpad.h"

#include <algorithm>
#include <cstdio>

#include "core/common/cp1252.h"
#include "core/common/text.h"
#include "core/storage/companion_files.h"
#include "core/storage/diary_ref.h"
#include "core/windows/messages.h"

namespace core {

namespace {

namespace t = windows_text;
using platform::FileError;

// A four-character number field as written by us: digits only.
bool ReadField(const DiaryHeader& header, FieldPos f, long& value) {
    const std::string s = header.Trimmed(f);
    // Refuses an empty field and one with a sign, a letter or an inner blank, leaving `value` as
    // it was. The caller then drops the whole stored placement.
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return false;
    value = static_cast<long>(NumberValue(s));
    return true;
}

// Clamps before padding, because a field has room for four characters: 12345 becomes "9999", -20
// becomes "0000" and 75 becomes "0075".
std::string FieldNumber(long value) { return ZeroPad(std::clamp(value, 0L, kPadFieldMax), 4); }

// The character's Unicode number, "U+00E9".
std::string UnicodeName(char c) {
    // Goes through UTF-8 and puts the code back together from the payload bits. Byte E9 becomes C3
    // A9, which gives (3 << 6) | 0x29 = 0xE9.
    const std::string utf8 = Cp1252ToUtf8(std::string(1, c));
    unsigned code = 0;
    const auto b0 = static_cast<unsigned char>(utf8[0]);
    if (b0 < 0x80) {
        code = b0;
    } else if ((b0 & 0xE0) == 0xC0 && utf8.size() >= 2) {
        code = ((b0 & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[1]) & 0x3Fu);
    } else if (utf8.size() >= 3) {
        // Three bytes are enough for Windows-1252. The euro sign, E2 82 AC, gives 0x2000 | 0x80 |
        // 0x2C = U+20AC.
        code = ((b0 & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[1]) & 0x3Fu) << 6) |
               (static_cast<unsigned char>(utf8[2]) & 0x3Fu);
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", code);
    return buffer;
}

platform::Message PadMessage(std::string_view text, std::string_view title, platform::Icon icon) {
    return {std::string(text), std::string(title), icon, platform::Buttons::Ok};
}

// The disk-full and not-ready texts are the same for each caller; `other` is the wording for the
// remaining errors and differs between reading and writing.
Status FileStatus(FileError error, std::string_view other, PadCode code) {
    const FailureTexts texts{t::kPadDiskFull, failure_text::kNotReady, other};
    return Status::Failure(code, error, FileFailureMessage(error, texts));
}

// Joined without a separator, so StorageDir has to end in one.
std::string PadPath(Session& session) { return session.state.StorageDir + PadFileName(session); }

}  // namespace

std::string PadFileName(Session& session) { return CompanionName(session.Open().fileName, ".qmp"); }

// The lower bound of 0 keeps the top left corner visible on a screen smaller than the window. A
// width of 12000 gives (12000 - 3405) / 2 = 4297.
PadPlacement CentredPad(long screenWidth, long screenHeight) {
    PadPlacement p;
    p.left = std::max(0L, (screenWidth - kPadDesignWidth) / 2);
    p.top = std::max(0L, (screenHeight - kPadDesignHeight) / 2);
    return p;
}

PadOpening OpenPadPlacement(DiaryHeader& header, long screenWidth, long screenHeight) {
    PadOpening opening;
    if (header.Raw(field::PadWindowState) == "X") {
        opening.placement = CentredPad(screenWidth, screenHeight);
        header.Set(field::PadWindowState, "0");
        StorePadPlacement(header, opening.placement);
        opening.store = true;
        return opening;
    }
    PadPlacement p;
    // Anything but "2" opens as a normal window, so the scratchpad does not come up minimised.
    p.state = header.Raw(field::PadWindowState) == "2" ? 2 : 0;
    if (!ReadField(header, field::PadLeft, p.left) || !ReadField(header, field::PadTop, p.top) ||
        !ReadField(header, field::PadHeight, p.height) ||
        !ReadField(header, field::PadWidth, p.width) || p.width < kPadMinWidth) {
        // Reading stops at the first bad field and may leave `p` half filled, so all four numbers
        // are replaced together. The state was read separately and is kept: a maximised window
        // stays maximised.
        const int state = p.state;
        p = CentredPad(screenWidth, screenHeight);
        p.state = state;
    }
    p.height = std::max(p.height, kPadMinHeight);
    // A window that would open beyond the screen's right or bottom edge
    // (a smaller screen than last time) comes back onto it.
    if (screenWidth > 0 && p.left > screenWidth - std::min(p.width, screenWidth))
        p.left = std::max(0L, screenWidth - std::min(p.width, screenWidth));
    // A screen size of 0 or less moves nothing. On a 9000 high screen a 4110 high window stored at
    // 6000 comes back to 9000 - 4110 = 4890; one taller than the screen goes to 0.
    if (screenHeight > 0 && p.top > screenHeight - std::min(p.height, screenHeight))
        p.top = std::max(0L, screenHeight - std::min(p.height, screenHeight));
    opening.placement = p;
    return opening;
}

void StorePadPlacement(DiaryHeader& header, const PadPlacement& placement) {
    // State 1 skips only the state field. The four numbers below are stored in any case, so the
    // caller has to pass the ones that should come back.
    if (placement.state == 0 || placement.state == 2)
        header.Set(field::PadWindowState, placement.state == 2 ? "2" : "0");
    header.Set(field::PadLeft, FieldNumber(placement.left));
    header.Set(field::PadTop, FieldNumber(placement.top));
    header.Set(field::PadHeight, FieldNumber(placement.height));
    header.Set(field::PadWidth, FieldNumber(placement.width));
}

static_assert(kMaxSealedPadNote == 1407, "the sealed note's limit is spelled out in its message");

// In a sealed diary the trimmed length alone decides and the key is not used. Otherwise the note
// is enciphered as a trial, the length of the result is compared with the limit, and the
// enciphered text is dropped.
Status CheckPadNote(std::string_view note, const EntryKeyValues& key, bool sealed) {
    if (sealed) {
        if (TrimView(note).size() <= kMaxSealedPadNote) return Status::Success();
        return Status::Refusal(
            PadCode::TooLong,
            PadMessage(t::kSealedPadTooLong, t::kPadTooLongTitle, platform::Icon::Exclamation));
    }
    CipherResult enciphered = EntryEncipherText(note, key);
    if (enciphered.ok) {
        if (enciphered.text.size() > static_cast<std::size_t>(kScratchpadChars)) {
            return Status::Refusal(PadCode::TooLong, PadMessage(t::kPadTooLong, t::kPadTooLongTitle,
                                                                platform::Icon::Exclamation));
        }
        return Status::Success();
    }
    // The first character that cannot be kept at its place is named.
    const std::string unshiftable = UnshiftableCharacters(note, key);
    // The '?' keeps the message complete if the list comes back empty, where taking its first
    // character would be wrong.
    const char c = unshiftable.empty() ? '?' : unshiftable[0];
    std::string text = std::string(t::kPadCharacterBefore) + c +
                       std::string(t::kPadCharacterMiddle) + UnicodeName(c) +
                       std::string(t::kPadCharacterAfter);
    return Status::Refusal(PadCode::Unencipherable,
                           PadMessage(text, t::kPadCharacterTitle, platform::Icon::Exclamation));
}

platform::Message PadDamagedMessage(const std::string& fileName) {
    return PadMessage(std::string(t::kPadDamagedBefore) + fileName + std::string(t::kPadDamagedCli),
                      t::kPadDamagedTitle, platform::Icon::Critical);
}

Result<std::string> ReadPadNote(Session& session, bool create) {
    // Returns before ReadScratchpad is called, as that call may create the missing file.
    if (!create && !session.platform.files.Exists(PadPath(session))) return std::string();
    std::string text;
    bool ok = true;
    const FileError e = ReadScratchpad(session, text, ok);
    // Damage shows in two ways, as an error or as a read that worked with `ok` false. Both get the
    // same code, so a caller has one case to handle.
    if (e == FileError::Damaged || (e == FileError::None && !ok)) {
        return Status::Failure(PadCode::Damaged, FileError::Damaged,
                               PadDamagedMessage(PadFileName(session)));
    }
    if (e != FileError::None) return FileStatus(e, t::kPadReadFailed, PadCode::ReadFailed);
    return text;
}

Result<platform::Message> SetDamagedPadAside(Session& session) {
    const std::string name = PadFileName(session);
    // The first copy has no number and the next ones count from 2: "x.qmp.damaged",
    // "x.qmp.damaged2", "x.qmp.damaged3".
    std::string kept = name + std::string(t::kPadKeptSuffix);
    // Never over an earlier damaged copy.
    for (int n = 2; session.platform.files.Exists(session.state.StorageDir + kept) && n < 1000; ++n)
        kept = name + std::string(t::kPadKeptSuffix) + std::to_string(n);
    // Renamed before the message is built, so the user is told of a kept copy only once it exists.
    const FileError e =
        session.platform.files.Rename(PadPath(session), session.state.StorageDir + kept);
    if (e != FileError::None) return FileStatus(e, t::kPadReadFailed, PadCode::ReadFailed);
    return PadMessage(std::string(t::kPadDamagedBefore) + name + std::string(t::kPadDamagedMiddle) +
                          kept + std::string(t::kPadDamagedAfter),
                      t::kPadDamagedTitle, platform::Icon::Exclamation);
}

Status WritePadNote(Session& session, std::string_view note) {
    // Having a seal is what selects the sealed limit, and the check comes before the file is
    // touched.
    Status check = CheckPadNote(note, DiaryRefOf(session).key, session.state.Seal != nullptr);
    if (!check.Ok()) return check;
    const FileError e = WriteScratchpad(session, std::string(note));
    if (e != FileError::None) return FileStatus(e, t::kPadWriteFailed, PadCode::WriteFailed);
    return Status::Success();
}

}  // namespace core
