#include "core/admin/start_up.h"

#include "core/admin/storage_dir.h"
#include "core/shell/catalogue.h"
#include "core/shell/messages.h"

namespace core {

Result<StartUpDone> StartUp(Session& session, const StartUpPlace& place) {
    SessionState& state = session.state;
    platform::Platform& platform = session.platform;
    StartUpDone done;
    done.placement =
        ReadStartPlacement(platform.settings, place.screenWidth, place.screenHeight).placement;

    // A stored directory that is not there (removed, or on a drive not
    // mounted) is kept for a later run; this run uses the user's data
    // directory.
    if (state.StorageDir.empty()) {
        StartDirectory start =
            StorageDirAtStart(platform.settings, platform.files, place.userDataDir);
        state.StorageDir = start.dir;
        done.storageNote = std::move(start.note);
        if (state.StorageDir == place.userDataDir && place.makePrivateDir)
            (void)place.makePrivateDir(place.userDataDir);
    }
    const auto fatal = [] {
        return Status::Failure(StartUpCode::NoStorageDirectory, platform::FileError::None,
                               shellmsg::Box(shellmsg::kFatalStartUp));
    };
    if (state.ProgramDir.empty() || state.StorageDir.empty() ||
        !platform.files.IsDirectory(state.StorageDir))
        return fatal();
    if (!ScanDiaries(session)) return fatal();
    state.OpenSlot = 0;

    done.graphics = ListGraphics(platform.files, state.ProgramDir);
    done.buttons = NoDiaryState(session.catalog.count);
    return done;
}

}  // namespace core
