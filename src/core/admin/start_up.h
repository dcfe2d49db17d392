#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/common/shared_state.h"
#include "core/common/status.h"
#include "core/shell/shell_rules.h"

namespace core {

// Where the program starts: the screen's usable size in twips, and the
// user's data directory, which is used when no storage directory is set or
// the one set is not there. `makePrivateDir` makes that directory (owner
// only) when this run uses it.
struct StartUpPlace {
    long screenWidth = 0;
    long screenHeight = 0;
    std::string userDataDir;
    std::function<bool(const std::string&)> makePrivateDir;
};

enum class StartUpCode { NoStorageDirectory = 1 };

// What the main window needs from the start-up before it shows.
struct StartUpDone {
    Placement placement;                // as stored, its window state included
    std::vector<std::string> graphics;  // the margin graphics, each once
    NoDiaryButtons buttons;             // the bars for the number of diaries
    // Told once the window is up: a stored directory that was not there.
    std::optional<platform::Message> storageNote;
};

// The start-up before the first window: the stored placement, the storage
// directory (a directory already in the session, given on the command line,
// wins for this run), the repairs and the scan of the diaries. Failed with
// the fatal start-up message when there is no program directory or no
// storage directory to use; the session then has no catalogue to trust.
Result<StartUpDone> StartUp(Session& session, const StartUpPlace& place);

}  // namespace core
