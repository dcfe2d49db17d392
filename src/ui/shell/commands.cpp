#include "ui/shell/commands.h"

#include <QCoreApplication>

#include "core/admin/remove_diary.h"
#include "ui/admin/frmBackup.h"
#include "ui/admin/frmDirectory.h"
#include "ui/admin/frmNamePassword.h"
#include "ui/admin/frmRemoveDiary.h"
#include "ui/shell/frmAbout.h"
#include "ui/shell/mdiQMMain.h"
#include "ui/shell/ui_context.h"
#include "ui/spelling/frmCheckSpelling.h"
#include "ui/windows/frmTemplate.h"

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
void ShowPrintDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowSetDateCommand(UiContext&) {}

void ShowBackupDialog(UiContext& ctx) {
    if (ctx.state().OpenSlot < 1) return;
    frmBackup backup(ctx, ctx.main);
    backup.exec();
}

void ShowDirectoryDialog(UiContext& ctx) {
    frmDirectory directory(ctx, ctx.main);
    directory.exec();
    if (directory.Result() != frmDirectory::Outcome::EndProgram) return;
    if (ctx.main != nullptr)
        ctx.main->CloseMainWindow();
    else
        QCoreApplication::quit();
}

bool ShowRemoveDialog(UiContext& ctx) {
    const int slot = ctx.state().OpenSlot;
    if (slot < 1) return false;
    bool confirmed = false;
    {
        frmRemoveDiary remove(ctx, ctx.main);
        remove.exec();
        confirmed = remove.Confirmed();
    }
    if (!confirmed) return false;
    // The diary is closed with its full closing work first: the entry may be
    // saved and the backup copy made, which stays.
    if (ctx.entry != nullptr) ctx.entry->CloseDiary();
    ctx.state().OpenSlot = 0;
    const core::Status removed =
        core::RemoveDiary(ctx.platform.files, ctx.state().StorageDir, ctx.session.catalog, slot);
    if (removed.HasMessage()) ctx.platform.messages.Show(removed.message);
    if (ctx.main != nullptr) {
        ctx.main->ShowNoDiary();
        if (ctx.session.catalog.count < core::kMaxDiaries) ctx.main->SetNewDiaryEnabled(true);
    }
    return removed.Ok();
}

std::optional<core::NameAndPassword> ShowNameAndPasswordDialog(UiContext& ctx) {
    if (ctx.state().OpenSlot < 1) return std::nullopt;
    frmNamePassword dialog(ctx, ctx.main);
    dialog.exec();
    return dialog.Result();
}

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
