#pragma once

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/help_viewer.h"
#include "platform/messages.h"
#include "platform/random.h"
#include "platform/settings_store.h"

namespace platform {

// Everything the program takes from its surroundings, built once by main()
// (or by a test, from fakes) and handed to whoever needs it.
struct Platform {
    MessageBoxes& messages;
    Clock& clock;
    Clipboard& clipboard;
    SettingsStore& settings;
    Random& random;
    FileSystem& files;
    Drives& drives;
    HelpViewer& help;
};

}  // namespace platform
