#pragma once

#include "core/common/shared_state.h"
#include "platform/fake/fakes.h"
#include "ui/common/ui_context.h"
#include "ui/shell/shell_commands.h"

namespace testsupport {

// A session and the windows' context over a whole platform of fakes (memory
// files included), the ground a window harness builds on.
struct FakeSession {
    platform::FakePlatform fake;
    platform::Platform platform = fake.Get();
    core::SessionState state;
    core::DiaryCatalog catalog;
    core::Session session{state, catalog, platform};
    ui::UiContext ctx{session, platform, nullptr, &ui::TheShellCommands()};
};

}  // namespace testsupport
