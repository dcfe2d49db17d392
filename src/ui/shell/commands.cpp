#include "ui/shell/commands.h"

#include "ui/shell/frmAbout.h"
#include "ui/shell/mdiQMMain.h"
#include "ui/shell/ui_context.h"
#include "ui/spelling/frmCheckSpelling.h"

namespace ui {

namespace {
// A dialog that is not part of this program yet answers as if cancelled.
void NotYetAvailable(UiContext& ctx) { ctx.state().WorkText = "Cancel"; }
}  // namespace

void ShowFindDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowDetailsDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowPreferencesDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowScratchpad(UiContext&) {}
void CloseScratchpad(UiContext&) {}
void ShowExportDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowImportDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowConvertDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowBackupDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowPrintDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowDirectoryDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowRemoveDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowSetDateCommand(UiContext&) {}
void ShowNameAndPasswordDialog(UiContext& ctx) { NotYetAvailable(ctx); }

std::optional<std::string> ShowSpellingDialog(UiContext& ctx, const std::string& text) {
    frmCheckSpelling dialog(ctx, text, ctx.main);
    if (dialog.LoadFailed()) return std::nullopt;
    dialog.exec();
    // The focus goes back to the main window's controls, whatever the
    // window manager activates next.
    if (ctx.main != nullptr) ctx.main->activateWindow();
    return dialog.Result();
}

void ShowAboutDialog(UiContext& ctx) {
    frmAbout about(ctx, ctx.main);
    about.exec();
}

}  // namespace ui
