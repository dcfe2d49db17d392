#pragma once

#include "core/common/shared_state.h"

namespace platform {
class Printer;
}

namespace ui {

class MainWindow;
class frmTemplate;
class frmCalendar;
class frmScratchpad;

// What every window of the program shares: the core's state, the platform,
// and the long-lived windows. Owned by main() (or a test).
struct UiContext {
    core::Session& session;
    platform::Platform& platform;
    MainWindow* main = nullptr;
    frmTemplate* entry = nullptr;  // while a diary is open
    frmCalendar* calendar = nullptr;
    // The printer the print dialog prints on; one is made for each dialog
    // when none is given (the choice of Printer Setup then lasts one dialog).
    platform::Printer* printer = nullptr;
    frmScratchpad* scratchpad = nullptr;  // while it is open

    core::SessionState& state() { return session.state; }
};

}  // namespace ui
