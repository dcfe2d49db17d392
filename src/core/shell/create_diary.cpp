/*
 * Makes a new diary out of a name and a password. CreateDiary refuses bad input first, then has
 * BuildNewHeader lay out the header text, claims the next catalogue slot, enciphers the header and
 * writes it as record 1 of a new file. The slot is claimed before the file exists, so a failure
 * after that point has to give it back. The catalogue keeps the header in plain form; only the
 * copy bound for the file is enciphered.
 */
#include "core/shell/create_diary.h"

#include <algorithm>
#include <memory>

#include "core/common/text.h"
#include "core/shell/messages.h"
#include "core/storage/ciphers.h"
#include "core/storage/diary_file.h"

namespace core {
namespace {

// A placement value as a new header keeps it: formatted "000#", first four
// characters. "000#" puts the sign in front of four digits, so -60 becomes
// "-0060" and is kept as "-006". Screens are wider than 9999 twips today; such
// a value is kept as the largest that fits rather than cut to its first digits.
std::string PlacementField(long value) {
    value = std::min(value, 9999L);
    return Mid(Trim(ZeroPad(value, 4)), 1, 4);
}

Status CreateFailure(platform::FileError e) {
    return Status::Failure(CreateResult::Failed, e,
                           FileFailureMessage(e, FailureTexts{shellmsg::kCreateDiskFull,
                                                              failure_text::kNotReadyTryAgain,
                                                              shellmsg::kCreateOther}));
}

// The file is closed even when the write failed, so that the caller can delete it. The write's
// error is reported ahead of the close's, and a close that fails after a good write still counts
// as a failure.
platform::FileError WriteNewFile(platform::FileSystem& files, const std::string& path,
                                 const std::string& record1) {
    std::unique_ptr<platform::ByteFile> file;
    platform::FileError e = files.Open(path, platform::OpenMode::CreateTruncate, file);
    if (e != platform::FileError::None) return e;
    e = WriteRecord(*file, kNewRecordLength, 1, record1);
    platform::FileError closed = file->Close();
    return e != platform::FileError::None ? e : closed;
}

}  // namespace

// Fields are found by position, so each piece must keep its exact width and place: one character
// more or less would shift everything behind it. The pieces add up to the 708 reserved below.
std::string BuildNewHeader(std::string_view entryKey, std::string_view name,
                           std::string_view password, const Placement& mainWindow) {
    const std::string blanks60(60, ' ');
    std::string h;
    h.reserve(708);
    h += FitRight(entryKey, 60);
    h.append(100, 'X');
    h += "00000101000";
    h += FitRight(Trim(name), 55);
    // Blanks around the password are dropped here, whereas CreateDiary compares the two typed
    // passwords untrimmed.
    h += FitRight(Trim(password), 15);
    h.append(12, ' ');
    h += "101001102";
    // Each of these three blocks is 5 + 60 + 13 = 78 characters. "True " carries a trailing blank
    // to be as wide as "False".
    h += "Arial" + blanks60 + "FalseFalse010";
    h += "Arial" + blanks60 + "True False010";
    h += "Arial" + blanks60 + "FalseFalse008";
    h.append(4, ' ');
    h += FitRight(PlacementField(mainWindow.top), 4);
    h += FitRight(PlacementField(mainWindow.left), 4);
    h += FitRight(PlacementField(mainWindow.height), 4);
    h += FitRight(PlacementField(mainWindow.width), 4);
    for (const char* colour : {"&H00FFFFFF&", "&H00000000&", "&H00C0C0C0&", "&H00000000&",
                               "&H00800080&", "&H00FFFFFF&", "&H00C0C0C0&", "&H00000000&"}) {
        h += FitRight(colour, 20);
    }
    h += FitRight("Swirl.bmp", 12);
    h += FitRight("dddd, mmmm d, yyyy", 20);
    return h;
}

// Slots count from 1, so 0 can mean both "name is free" and, as the default for exceptSlot, "leave
// no slot out".
int SlotWithOwnerName(const DiaryCatalog& catalog, std::string_view name, int exceptSlot) {
    const std::string trimmed = Trim(name);
    for (int i = 1; i <= catalog.count; ++i) {
        if (i == exceptSlot) continue;
        // DiaryHeader can write into the string it is given, and the catalogue is const here, so
        // it works on a copy.
        std::string header = catalog.Slot(i).header;
        if (EqualsNoCase(DiaryHeader(header).OwnerName(), trimmed)) return i;
    }
    return 0;
}

// The checks run in a fixed order and the first that fails decides the message. None of them
// changes the catalogue or the disk.
Result<int> CreateDiary(Session& session, std::string_view name, std::string_view password,
                        std::string_view passwordAgain, const Placement& mainWindow) {
    DiaryCatalog& catalog = session.catalog;
    const std::string trimmedName = Trim(name);

    if (trimmedName.empty()) {
        return Status::Refusal(CreateResult::EmptyName, shellmsg::Box(shellmsg::kNameInvalid));
    }
    if (SlotWithOwnerName(catalog, trimmedName) != 0) {
        return Status::Refusal(CreateResult::NameInUse, shellmsg::Box(shellmsg::kNameInUse));
    }
    if (password != passwordAgain) {
        return Status::Refusal(CreateResult::PasswordMismatch,
                               shellmsg::Box(shellmsg::kPasswordMismatch));
    }
    if (catalog.count >= kMaxDiaries) {
        // The windows never get here (New is disabled at 50); the catalogue
        // simply has no free slot.
        return CreateFailure(platform::FileError::DeviceIo);
    }

    const std::string header = BuildNewHeader(GenerateEntryKey(session.platform.random),
                                              trimmedName, password, mainWindow);
    const int previousCount = catalog.count;
    // Goes back to the count taken before the slot was claimed. Every failure return after the
    // increment below must call this first, or the catalogue would list a diary that has no file.
    auto giveUpSlot = [&]() {
        catalog.Slot(previousCount + 1) = CatalogSlot{};
        catalog.count = previousCount;
    };

    ++catalog.count;
    catalog.Slot(catalog.count).header = header;

    const std::string table = HeaderTable(session.platform.settings);
    std::optional<std::string> enciphered = HeaderEncipher(header, table);
    if (!enciphered) {
        giveUpSlot();
        const std::optional<std::size_t> place = HeaderUnshiftablePlace(header, table);
        // The place counts from 0 and field positions count from 1, hence the + 1. The name
        // follows 60 + 100 + 11 characters, so a place of 171 becomes position 172, the name's
        // first character. Without a place the answer is false for both fields.
        auto within = [&](FieldPos f) {
            return place && *place + 1 >= static_cast<std::size_t>(f.start) &&
                   *place + 1 < static_cast<std::size_t>(f.start + f.width);
        };
        if (within(field::OwnerName) || within(field::Password)) {
            return Status::Refusal(
                CreateResult::CharacterNotStorable,
                shellmsg::CharacterNotStorable(header[*place], within(field::Password)));
        }
        // The character lies outside the name and the password, so retyping either would not help
        // and the general failure is given.
        return CreateFailure(shellmsg::kCipherError);
    }

    const std::string fileName = NextDataFileName(session.platform.files, session.state.StorageDir);
    if (fileName.empty()) {
        giveUpSlot();
        return CreateFailure(platform::FileError::DeviceIo);
    }
    catalog.Slot(catalog.count).fileName = fileName;

    const std::string path = session.state.StorageDir + fileName;
    // The padding is added after enciphering, so the filler behind the header goes to the file as
    // plain blanks.
    platform::FileError e =
        WriteNewFile(session.platform.files, path, PadRight(*enciphered, kNewDayRecordChars));
    if (e != platform::FileError::None) {
        // Opening may have failed before anything was created, hence the test. A failed removal is
        // ignored so that the user hears about the first error.
        if (session.platform.files.Exists(path)) (void)session.platform.files.Remove(path);
        giveUpSlot();
        return CreateFailure(e);
    }

    return catalog.count;
}

}  // namespace core
