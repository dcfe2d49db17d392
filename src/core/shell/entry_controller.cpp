/*
 * Moves between entries, saves the one on show and closes the diary on behalf of the entry window.
 * The steps share state.Shown, which names the record, date, cipher flag and text last loaded or
 * saved. GoToRecord fills it, SaveShownEntry takes its target from it, and CloseEntry compares the
 * window's text with it to see whether a save is due.
 */
#include "core/shell/entry_controller.h"

#include <algorithm>

#include "core/common/date.h"
#include "core/common/text.h"
#include "core/shell/close_diary.h"
#include "core/storage/diary_file.h"
#include "core/storage/diary_ref.h"
#include "core/storage/entry_access.h"
#include "core/storage/save_entry.h"
#include "core/windows/entry_rules.h"
#include "core/windows/messages.h"

namespace core {

void Tell(platform::MessageBoxes& boxes, const EntryRead& read) {
    for (const platform::Message& notice : read.notices) boxes.Show(notice);
    ShowIfAny(boxes, read.status);
}

EntryRead GoToRecord(Session& session, long record) {
    const DiaryRef diary = DiaryRefOf(session);
    // Record 1 is the header, so entries start at 2. The inner max keeps the upper bound from
    // falling below the lower, which std::clamp does not allow: with lastRecord 1, a request for 5
    // gives 2.
    record = std::clamp(record, 2L, std::max(2L, diary.lastRecord));
    auto read = ReadEntry(session.platform.files, diary, record);
    EntryRead told;
    if (!read.Ok()) {
        told.status = read.status();
        return told;
    }
    if (read->decipher.HasMessage()) told.notices.push_back(read->decipher.message);
    // Reached only after a good read, and it must come before the entry is moved from on the next
    // line.
    session.state.Shown = EntryOnShowOf(read->entry);
    told.entry = std::move(read->entry);
    return told;
}

EntryOnShow EntryOnShowOf(const EntryRecord& entry) {
    EntryOnShow shown;
    shown.ShownRecord = entry.record;
    shown.LoadedText = Trim(entry.text);
    shown.EntryEnciphered = entry.head.enciphered;
    auto date = Date::Parse(entry.head.date);
    // A date that cannot be parsed is kept as it was read, so a later save still carries it.
    shown.EntryDate = date ? date->ToStored() : entry.head.date;
    return shown;
}

EntryToSave SaveTarget(const EntryOnShow& shown) {
    return EntryToSave{shown.ShownRecord, shown.EntryDate, shown.EntryEnciphered};
}

Status SaveShownEntry(Session& session, const std::string& text, platform::Progress& progress) {
    EntryOnShow& shown = session.state.Shown;
    auto saved = SaveEntry(session, SaveTarget(shown), text, progress);
    if (!saved.Ok()) {
        session.platform.messages.Show(saved.status().message);
        return saved.status();
    }
    // The text is in the file by now, so it counts as loaded even if the header status returned
    // below is a failure.
    shown.LoadedText = Trim(text);
    shown.EntryEnciphered = saved->enciphered;
    if (!saved->unshiftable.empty())
        session.platform.messages.Show(StoredUnencryptedNotice(saved->unshiftable));
    ShowIfAny(session.platform.messages, saved->header);
    return saved->header;
}

void CloseEntry(Session& session, ClosingWindow& window, bool saveAsked,
                platform::Progress& progress) {
    SessionState& s = session.state;
    if (s.OpenSlot > 0) {
        DiaryHeader header(session.Open().header);
        namespace f = field;
        // The spell check may change the text, so it has to run before the text is taken for the
        // comparison and the save.
        if (SpellCheckAtClose(window.Text(), s.Shown.ShownRecord, DiaryRefOf(session).lastRecord,
                              header.Flag(f::AutoSpellCheckOnExit))) {
            window.CheckSpelling();
        }
        const std::string now = window.Text();
        // The question asked earlier in this command left the text saved or
        // put back; a change since then can only be this closing's own spell
        // check, which the user finished with Done: it is saved without a
        // second question rather than dropped.
        switch (
            CheckSaveAtClose(now, s.Shown.LoadedText, false, header.Flag(f::PromptBeforeSave))) {
            // With saveAsked set, the question is skipped and the text saved. Otherwise any answer
            // but No saves.
            case CloseSave::Ask:
                // A failed save has told the user; the closing goes on.
                if (saveAsked || session.platform.messages.Show(windows_text::SaveQuestion()) !=
                                     platform::Answer::No) {
                    (void)SaveShownEntry(session, now, progress);
                }
                break;
            case CloseSave::Save:
                (void)SaveShownEntry(session, now, progress);
                break;
            case CloseSave::Skip:
                break;
        }
        window.BeforeClosingFiles();
        const std::optional<Placement> placement = window.MainWindowPlacement();
        // Each failure of the file side has been shown; the diary closes all
        // the same.
        (void)CloseDiaryFiles(session, placement ? &*placement : nullptr);
    }
    // Also covers the case where no diary was open and the block above was skipped.
    s.OpenSlot = 0;
    s.Shown = {};
}

}  // namespace core
