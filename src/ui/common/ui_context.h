#pragma once

#include "core/common/shared_state.h"
#include "core/storage/seal.h"

namespace platform {
class Printer;
}

namespace ui {

class Commands;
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
    // The dialogs' doors (ui/common/commands.h); set by whoever made the context.
    Commands* commands = nullptr;
    frmTemplate* entry = nullptr;  // while a diary is open
    frmCalendar* calendar = nullptr;
    // The printer the print dialog prints on; one is made for each dialog
    // when none is given (the choice of Printer Setup then lasts one dialog).
    platform::Printer* printer = nullptr;
    frmScratchpad* scratchpad = nullptr;  // while it is open
    // The cost of the password's derivation for a new seal or a new
    // password; tests take the cheapest.
    core::seal::KdfLimits sealLimits = core::seal::DefaultLimits();

    core::SessionState& state() { return session.state; }
};

}  // namespace ui
