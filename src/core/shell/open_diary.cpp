#include "core/shell/open_diary.h"

#include <algorithm>
#include <memory>

#include "core/common/date.h"
#include "core/common/text.h"
#include "core/shell/entry_controller.h"
#include "core/shell/messages.h"
#include "core/storage/ciphers.h"
#include "core/storage/diary_file.h"
#include "core/storage/diary_ref.h"
#include "core/storage/entry_access.h"
#include "core/storage/seal_store.h"

namespace core {
namespace {

std::string TodayStored(const Session& session) {
    return Date(session.platform.clock.Today()).ToStored();
}

Status CannotOpen(Session& session) {
    session.state.OpenSlot = 0;
    return Status::Failure(OpenCode::DoesNotFit, platform::FileError::None,
                           shellmsg::Box(shellmsg::kCannotOpen));
}

// Reads the entry ShownRecord names, with the cipher's notice, if any; on a
// failed read the diary is not open.
Result<EntryRecord> ReadShown(Session& session, std::vector<platform::Message>& notices) {
    auto read =
        ReadEntry(session.platform.files, DiaryRefOf(session), session.state.Shown.ShownRecord);
    if (!read.Ok()) {
        session.state.OpenSlot = 0;
        Status status = read.status();
        if (status.code.None()) status.code = OpenCode::ReadFailed;
        return status;
    }
    if (read->decipher.HasMessage()) notices.push_back(read->decipher.message);
    return std::move(read->entry);
}

// Appends the record of today to the open diary and writes the header; a
// header that could not be written is a notice (the record is there).
// On failure ShownRecord is LastRecord.
Status AppendTodayEntry(Session& session, std::vector<platform::Message>& notices) {
    SessionState& st = session.state;
    st.NewestEntryDate = TodayStored(session);
    const DiaryRef diary = DiaryRefOf(session);
    DiaryHeader header(session.Open().header);

    std::string record = st.NewestEntryDate + FitRight(header.Raw(field::EncryptEntries), 1);
    // A converted diary may have records shorter than the 998 characters of a
    // new day; the blanks are padding only, so the record is cut to fit.
    const int chars = std::min(kNewDayRecordChars, diary.recordLength - 2);
    platform::FileError e = platform::FileError::Damaged;
    if (chars >= static_cast<int>(record.size())) {
        record = PadRight(record, static_cast<std::size_t>(chars));
        std::unique_ptr<platform::ByteFile> file;
        e = session.platform.files.Open(session.DataPath(), platform::OpenMode::ReadWrite, file);
        if (e == platform::FileError::None) {
            e = WriteRecord(*file, diary.recordLength, diary.lastRecord + 1, record);
            platform::FileError closed = file->Close();
            if (e == platform::FileError::None) e = closed;
        }
    }
    if (e != platform::FileError::None) {
        st.Shown.ShownRecord = diary.lastRecord;
        return Status::Failure(
            OpenCode::NewDayFailed, e,
            FileFailureMessage(e, FailureTexts{shellmsg::kNewDateDiskFull, failure_text::kNotReady,
                                               shellmsg::kNewDateOther}));
    }
    header.SetLastRecord(diary.lastRecord + 1);
    st.Shown.ShownRecord = diary.lastRecord + 1;
    if (Status written = WriteHeader(session); written.HasMessage())
        notices.push_back(written.message);
    return Status::Success();
}

}  // namespace

bool DiaryFitsHeader(Session& session, bool forWriting) {
    const DiaryRef diary = DiaryRefOf(session);
    if (diary.recordLength < 13 || diary.recordLength > kMaxRecordLength) return false;
    if (diary.lastRecord < 1) return false;
    platform::FileSystem& files = session.platform.files;
    const std::string path = session.DataPath();
    if (!files.Exists(path)) return false;
    std::unique_ptr<platform::ByteFile> file;
    // Opened for writing when the diary will be written: a read-only file is
    // refused here, with the message that names that cause.
    const platform::OpenMode mode =
        forWriting ? platform::OpenMode::ReadWrite : platform::OpenMode::Read;
    if (files.Open(path, mode, file) != platform::FileError::None) {
        return false;
    }
    std::uint64_t size = 0;
    std::uint64_t needed = 0;
    platform::FileError e = file->Size(size);
    if (e == platform::FileError::None)
        e = BytesNeeded(*file, size, diary.recordLength, diary.lastRecord, needed);
    platform::FileError closed = file->Close();
    if (e != platform::FileError::None || closed != platform::FileError::None) return false;
    // A last record cut short is damage: refused here, before a read shows a
    // cipher's message for missing bytes or the open appends after them.
    return size >= needed;
}

bool PasswordMatches(std::string_view stored, std::string_view typed) {
    return EqualsNoCase(Trim(stored), Trim(typed));
}

std::optional<std::string> PromptAnswer(std::string_view typed) {
    std::string answer = LowerCase(Trim(typed));
    if (answer.empty()) return std::nullopt;
    return answer;
}

bool PasswordOpens(std::string_view stored, std::string_view typed) {
    if (Trim(stored).empty()) return true;
    const std::optional<std::string> answer = PromptAnswer(typed);
    return answer && PasswordMatches(stored, *answer);
}

Result<std::shared_ptr<const seal::SealKeys>> UnlockDiary(Session& session, int slot,
                                                          std::string_view typed) {
    std::string header = session.catalog.Slot(slot).header;
    if (IsSealedHeader(header)) {
        const std::optional<std::string> answer = PromptAnswer(typed);
        if (!answer) {
            return Status::Refusal(SealCode::WrongPassword,
                                   shellmsg::Box(shellmsg::kIncorrectPassword));
        }
        return UnlockSeal(session.platform.files,
                          session.state.StorageDir + session.catalog.Slot(slot).fileName, *answer);
    }
    if (!PasswordOpens(DiaryHeader(header).Password(), typed))
        return Status::Refusal(SealCode::WrongPassword,
                               shellmsg::Box(shellmsg::kIncorrectPassword));
    return std::shared_ptr<const seal::SealKeys>();
}

OpenedDiary OpenDiaryFiles(Session& session) {
    SessionState& st = session.state;
    OpenedDiary opened;
    if (st.OpenSlot < 1 || st.OpenSlot > session.catalog.count) {
        opened.status = CannotOpen(session);
        return opened;
    }
    st.Shown.ShownRecord = DiaryRefOf(session).lastRecord;
    if (!DiaryFitsHeader(session, true)) {
        opened.status = CannotOpen(session);
        return opened;
    }

    if (st.Shown.ShownRecord == 1) {
        // A diary without entries cannot show one; without today's record
        // there is nothing to open.
        if (Status added = AppendTodayEntry(session, opened.notices); !added.Ok()) {
            st.OpenSlot = 0;
            opened.status = std::move(added);
            return opened;
        }
    }

    Result<EntryRecord> shown = ReadShown(session, opened.notices);
    if (!shown.Ok()) {
        opened.status = shown.status();
        return opened;
    }
    st.NewestEntryDate = shown->head.date;

    const std::optional<Date> newest = Date::Parse(st.NewestEntryDate);
    if (!newest) {
        opened.status = CannotOpen(session);
        return opened;
    }
    const Date today(session.platform.clock.Today());
    if (*newest < today) {
        if (Status added = AppendTodayEntry(session, opened.notices); added.Ok()) {
            shown = ReadShown(session, opened.notices);
            if (!shown.Ok()) {
                opened.status = shown.status();
                return opened;
            }
            st.NewestEntryDate = shown->head.date;
        } else {
            // The newest existing entry is shown; it is the one that may be changed.
            opened.notices.push_back(added.message);
            st.NewestEntryDate = newest->ToStored();
            st.Shown.ShownRecord = DiaryRefOf(session).lastRecord;
        }
    } else if (*newest > today) {
        opened.notices.push_back(
            shellmsg::Box(shellmsg::ClockIncorrectText(today.ToStored(), newest->ToStored()),
                          std::string(shellmsg::kClockTitle), platform::Icon::Exclamation));
    }
    st.Shown = EntryOnShowOf(*shown);
    opened.entry = std::move(*shown);
    return opened;
}

OpenedDiary OpenDiary(Session& session, int slot, std::shared_ptr<const seal::SealKeys> keys) {
    SessionState& st = session.state;
    st.OpenSlot = slot;
    st.Seal = std::move(keys);
    OpenedDiary opened;
    if (slot >= 1 && slot <= session.catalog.count) {
        opened = OpenDiaryFiles(session);
    } else {
        // No diary chosen: nothing to tell.
        opened.status = Status::Cancel();
    }
    if (!opened.Ok()) {
        st.OpenSlot = 0;
        st.Seal.reset();
    }
    return opened;
}

}  // namespace core
