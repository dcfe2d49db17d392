#include "core/shell/close_diary.h"

#include <algorithm>

#include "core/common/text.h"
#include "core/shell/messages.h"
#include "core/storage/diary_file.h"
#include "core/storage/diary_ref.h"
#include "core/storage/entry_access.h"
#include "core/storage/leftovers.h"
#include "core/storage/seal_store.h"

namespace core {
namespace {

enum class CloseCode { BackupFailed = 1 };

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

Status CloseDiaryFiles(Session& session, const Placement* mainWindow) {
    SessionState& st = session.state;
    Status gravest;
    auto told = [&](const Status& status) {
        ShowIfAny(session.platform.messages, status);
        KeepGraver(gravest, status);
    };
    if (st.OpenSlot < 1 || st.OpenSlot > session.catalog.count) {
        st.OpenSlot = 0;
        st.Seal.reset();
        st.Shown = {};
        return gravest;
    }
    std::string& headerText = session.Open().header;
    DiaryHeader header(headerText);

    if (const DiaryRef diary = DiaryRefOf(session); diary.lastRecord > 1) {
        auto last = ReadRecordRaw(session.platform.files, diary, diary.lastRecord);
        told(last.status());
        if (last.Ok() && last->size() == 11) header.SetLastRecord(diary.lastRecord - 1);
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
            told(WriteHeader(session, i));
        }
    }
    header.Set(field::LastUsedMark, "1");
    told(WriteHeader(session));

    if (header.Flag(field::AutoBackupOnExit)) {
        const platform::FileError e = CopyBackup(session, st.StorageDir);
        if (e != platform::FileError::None)
            told(Status::Failure(CloseCode::BackupFailed, e,
                                 shellmsg::Box(shellmsg::kBackupOnClose)));
    }

    st.OpenSlot = 0;
    st.Seal.reset();  // the last holder frees the keys, wiped
    st.Shown = {};
    return gravest;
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
