#include "ui/shell/commands.h"

#include <memory>
#include <optional>

#include "core/common/date.h"
#include "core/windows/set_date.h"
#include "ui/prefs/frmPreferences.h"
#include "ui/shell/frmAbout.h"
#include "ui/shell/mdiQMMain.h"
#include "ui/shell/ui_context.h"
#include "ui/windows/frmCalendar.h"
#include "ui/windows/frmScratchpad.h"
#include "ui/windows/frmTemplate.h"

namespace ui {

namespace {
// A dialog that is not part of this program yet answers as if cancelled.
void NotYetAvailable(UiContext& ctx) { ctx.state().WorkText = "Cancel"; }
}  // namespace

void ShowFindDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowDetailsDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowSpellingDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowPreferencesDialog(UiContext& ctx) {
    if (ctx.state().OpenSlot <= 0) return;
    frmPreferences dialog(ctx, ctx.main);
    dialog.exec();
}

void ShowScratchpad(UiContext& ctx) {
    if (ctx.state().OpenSlot <= 0) return;
    if (ctx.scratchpad != nullptr) {
        if (ctx.scratchpad->isMinimized() || !ctx.scratchpad->isVisible())
            ctx.scratchpad->showNormal();
        ctx.scratchpad->raise();
        ctx.scratchpad->activateWindow();
        return;
    }
    auto* pad = new frmScratchpad(ctx, ctx.main);
    if (!pad->Open()) {
        delete pad;
        return;
    }
    ctx.scratchpad = pad;
    pad->ShowPlaced();
}

void CloseScratchpad(UiContext& ctx) {
    if (ctx.scratchpad != nullptr) ctx.scratchpad->close();
}
void ShowExportDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowImportDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowConvertDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowBackupDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowPrintDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowDirectoryDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowRemoveDialog(UiContext& ctx) { NotYetAvailable(ctx); }
namespace {

// The calendar on today's month; the picked date, nothing after Cancel.
std::optional<core::Date> PickDate(UiContext& ctx) {
    core::SessionState& state = ctx.state();
    state.CalendarStartDate = core::Date(ctx.platform.clock.Today()).ToStored();
    std::unique_ptr<frmCalendar> own;
    frmCalendar* calendar = ctx.calendar;
    if (calendar == nullptr) {
        own = std::make_unique<frmCalendar>(ctx, ctx.main);
        calendar = own.get();
    }
    calendar->Pick();
    return core::Date::Parse(state.PickedDate);
}

void ConfirmDate(UiContext& ctx, const core::Date& picked) {
    const core::Status status =
        core::ConfirmAndSetDate(ctx.platform.messages, ctx.platform.clock, picked);
    if (status.HasMessage()) ctx.platform.messages.Show(status.message);
}

}  // namespace

void ShowSetDateCommand(UiContext& ctx) {
    core::SessionState& state = ctx.state();
    if (ctx.entry == nullptr || state.OpenSlot <= 0) {
        if (std::optional<core::Date> picked = PickDate(ctx)) ConfirmDate(ctx, *picked);
        return;
    }
    // The diary closes with its whole closing work, and opens again on the
    // (possibly new) date whatever the answers were.
    const int slot = state.OpenSlot;
    ctx.entry->CloseDiary();
    if (std::optional<core::Date> picked = PickDate(ctx)) ConfirmDate(ctx, *picked);
    state.ReopenRequested = true;
    state.ReopenSlot = slot;
    if (ctx.main != nullptr) ctx.main->RunOpenFlow();
}
void ShowNameAndPasswordDialog(UiContext& ctx) { NotYetAvailable(ctx); }

void ShowAboutDialog(UiContext& ctx) {
    frmAbout about(ctx, ctx.main);
    about.exec();
}

}  // namespace ui
