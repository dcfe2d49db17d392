#include "ui/shell/commands.h"

#include "core/storage/entry_access.h"
#include "ui/exchange/frmConvert.h"
#include "ui/exchange/frmExport.h"
#include "ui/exchange/frmImport.h"
#include "ui/shell/frmAbout.h"
#include "ui/shell/mdiQMMain.h"
#include "ui/shell/ui_context.h"
#include "ui/windows/frmTemplate.h"

namespace ui {

namespace {
// A dialog that is not part of this program yet answers as if cancelled.
void NotYetAvailable(UiContext& ctx) { ctx.state().WorkText = "Cancel"; }
}  // namespace

void ShowFindDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowDetailsDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowSpellingDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowPreferencesDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowScratchpad(UiContext&) {}
void CloseScratchpad(UiContext&) {}
void ShowExportDialog(UiContext& ctx) {
    if (ctx.state().OpenSlot < 1) return;
    frmExport dialog(ctx, ctx.main);
    dialog.exec();
}
void ShowImportDialog(UiContext& ctx) {
    if (ctx.state().OpenSlot < 1) return;
    bool imported = false;
    {
        frmImport dialog(ctx, ctx.main);
        imported = dialog.exec() == QDialog::Accepted;
    }
    if (!imported) return;
    // The entry window shows the diary's last entry of the rebuilt file.
    core::SessionState& s = ctx.state();
    s.ShownRecord = s.TargetRecord = s.LastRecord;
    if (!core::ReadEntry(ctx.session) || ctx.entry == nullptr) return;
    ctx.entry->ShowEntry();
    ctx.entry->ApplyAppearance();
    ctx.entry->UpdateNavigation();
}
void ShowConvertDialog(UiContext& ctx) {
    bool converted = false;
    {
        frmConvert dialog(ctx, ctx.main);
        converted = dialog.exec() == QDialog::Accepted;
    }
    if (!converted || ctx.main == nullptr) return;
    ctx.main->ShowNoDiary();
    if (ctx.session.catalog.count >= core::kMaxDiaries) ctx.main->SetNewDiaryEnabled(false);
    ctx.main->RunOpenFlow();
}
void ShowBackupDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowPrintDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowDirectoryDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowRemoveDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowSetDateCommand(UiContext&) {}
void ShowNameAndPasswordDialog(UiContext& ctx) { NotYetAvailable(ctx); }

void ShowAboutDialog(UiContext& ctx) {
    frmAbout about(ctx, ctx.main);
    about.exec();
}

}  // namespace ui
