#include "core/shell/close_diary.h"

#include <algorithm>

#include "core/common/text.h"
#include "core/shell/diary_ref.h"
#include "core/shell/messages.h"
#include "core/storage/diary_file.h"
#include "core/storage/entry_access.h"
#include "core/storage/leftovers.h"
#include "core/storage/seal_store.h"

namespace core {
namespace {

// A placement value in four characters, right-aligned. Today's screens are
// wider than 9999 twips: such a value is kept as the largest that fits, so a
// window never comes back smaller for a cut-off digit.
std::string PlacementField(long value) {
    value = std::clamp(value, -999L, 9999L);
    std::string s = std::to_string(value);
    return std::string(4 - s.size(), ' ') + s;
}

void StorePlacement(DiaryHeader& header, const Placement& p) {
    header.Set(field::MainTop, PlacementField(p.top));
    header.Set(field::MainLeft, PlacementField(p.left));
    header.Set(field::MainHeight, PlacementField(p.height));
    header.Set(field::MainWidth, PlacementField(p.width));
    header.Set(field::MainWindowState, std::to_string(std::clamp(p.state, 0, 2)));
}

}  // namespace

void CloseDiaryFiles(Session& session, const Placement* mainWindow) {
    SessionState& st = session.state;
    if (st.OpenSlot < 1 || st.OpenSlot > session.catalog.count) {
        st.OpenSlot = 0;
        st.ShownRecord = 0;
        return;
    }
    std::string& headerText = session.Open().header;
    DiaryHeader header(headerText);

    if (st.LastRecord > 1) {
        auto last = ReadRecordRaw(session.platform.files, DiaryRefOf(session), st.LastRecord);
        ShowIfAny(session.platform.messages, last.status());
        if (last.Ok() && last->size() == 11) {
            --st.LastRecord;
            header.SetLastRecord(st.LastRecord);
        }
    }

    if (mainWindow != nullptr && header.Flag(field::SaveScreenOnExit)) {
        StorePlacement(header, *mainWindow);
    }

    for (int i = 1; i <= session.catalog.count; ++i) {
        if (i == st.OpenSlot) continue;
        std::string& other = session.catalog.Slot(i).header;
        DiaryHeader h(other);
        if (h.Raw(field::LastUsedMark) == "1") {
            h.Set(field::LastUsedMark, "0");
            ShowIfAny(session.platform.messages, WriteHeader(session, i));
        }
    }
    header.Set(field::LastUsedMark, "1");
    ShowIfAny(session.platform.messages, WriteHeader(session));

    if (header.Flag(field::AutoBackupOnExit)) {
        if (CopyBackup(session, st.StorageDir) != platform::FileError::None) {
            session.platform.messages.Show(shellmsg::Box(shellmsg::kBackupOnClose));
        }
    }

    st.OpenSlot = 0;
    st.Seal.reset();  // the last holder frees the keys, wiped
    st.ShownRecord = 0;
}

platform::FileError CopyBackup(Session& session, const std::string& targetDir) {
    const std::string name = Trim(session.Open().fileName);
    // Written beside and renamed: a crash while copying keeps the earlier
    // backup whole instead of leaving half of one under its name.
    const std::string backup = targetDir + Mid(name, 1, 9) + "dbk";
    platform::FileError e = CopySealForBackup(session.platform.files, session.DataPath(), backup);
    if (e != platform::FileError::None) return e;
    return CopyWhole(session.platform.files, session.DataPath(), backup);
}

}  // namespace core
