#include "core/shell/entry_controller.h"

#include <algorithm>

#include "core/common/date.h"
#include "core/common/text.h"
#include "core/shell/close_diary.h"
#include "core/shell/diary_ref.h"
#include "core/storage/diary_file.h"
#include "core/storage/entry_access.h"
#include "core/storage/save_entry.h"
#include "core/windows/entry_rules.h"
#include "core/windows/messages.h"

namespace core {

std::optional<EntryRecord> GoToRecord(Session& session, long record) {
    SessionState& s = session.state;
    record = std::clamp(record, 2L, std::max(2L, s.LastRecord));
    auto read = ReadEntry(session.platform.files, DiaryRefOf(session), record);
    if (!read.Ok()) {
        ShowIfAny(session.platform.messages, read.status());
        return std::nullopt;
    }
    ShowIfAny(session.platform.messages, read->decipher);
    s.ShownRecord = record;
    return std::move(read->entry);
}

void TakeShownEntry(SessionState& state, const EntryRecord& entry) {
    state.LoadedText = Trim(entry.text);
    state.EntryEnciphered = entry.head.enciphered ? 1 : 0;
    auto date = Date::Parse(entry.head.date);
    state.EntryDate = date ? date->ToStored() : entry.head.date;
}

void SaveShownEntry(Session& session, const std::string& text, platform::Progress& progress) {
    SessionState& s = session.state;
    s.LoadedText = Trim(text);
    const EntryToSave entry{s.ShownRecord, s.EntryDate, s.EntryEnciphered == 1};
    auto saved = SaveEntry(session, entry, text, progress);
    if (!saved.Ok()) {
        session.platform.messages.Show(saved.status().message);
        return;
    }
    if (!saved->unshiftable.empty()) {
        s.EntryEnciphered = 0;
        session.platform.messages.Show(StoredUnencryptedNotice(saved->unshiftable));
    }
    ShowIfAny(session.platform.messages, saved->header);
}

void CloseEntry(Session& session, ClosingWindow& window, bool saveAsked,
                platform::Progress& progress) {
    SessionState& s = session.state;
    if (s.OpenSlot > 0) {
        DiaryHeader header(session.Open().header);
        namespace f = field;
        if (SpellCheckAtClose(window.Text(), s.ShownRecord, s.LastRecord,
                              header.Flag(f::AutoSpellCheckOnExit))) {
            window.CheckSpelling();
        }
        const std::string now = window.Text();
        // The question asked earlier in this command left the text saved or
        // put back; a change since then can only be this closing's own spell
        // check, which the user finished with Done: it is saved without a
        // second question rather than dropped.
        switch (CheckSaveAtClose(now, s.LoadedText, false, header.Flag(f::PromptBeforeSave))) {
            case CloseSave::Ask:
                if (saveAsked || session.platform.messages.Show(windows_text::SaveQuestion()) !=
                                     platform::Answer::No) {
                    SaveShownEntry(session, now, progress);
                }
                break;
            case CloseSave::Save:
                SaveShownEntry(session, now, progress);
                break;
            case CloseSave::Skip:
                break;
        }
        window.BeforeClosingFiles();
        const std::optional<Placement> placement = window.MainWindowPlacement();
        CloseDiaryFiles(session, placement ? &*placement : nullptr);
    }
    s.OpenSlot = 0;
    s.ShownRecord = 0;
}

}  // namespace core
