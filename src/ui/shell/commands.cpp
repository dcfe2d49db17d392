#include "ui/shell/commands.h"

#include "core/storage/entry_access.h"
#include "ui/search/frmDetails.h"
#include "ui/search/frmFind.h"
#include "ui/shell/frmAbout.h"
#include "ui/shell/mdiQMMain.h"
#include "ui/shell/ui_context.h"
#include "ui/windows/frmTemplate.h"

namespace ui {

namespace {
// A dialog that is not part of this program yet answers as if cancelled.
void NotYetAvailable(UiContext& ctx) { ctx.state().WorkText = "Cancel"; }
}  // namespace

void ShowFindDialog(UiContext& ctx) {
    if (ctx.entry == nullptr || ctx.state().OpenSlot <= 0) return;
    frmFind find(ctx, ctx.entry->details, ctx.main);
    const std::optional<long> record = find.Run();
    if (!record) return;
    // Goto: the entry window moves to the record found for the date.
    core::SessionState& s = ctx.state();
    const long before = s.ShownRecord;
    s.ShownRecord = s.TargetRecord = *record;
    if (!core::ReadEntry(ctx.session)) {
        s.ShownRecord = s.TargetRecord = before;
        return;
    }
    ctx.entry->ShowEntry();
    ctx.entry->UpdateNavigation();
}

void ShowDetailsDialog(UiContext& ctx) {
    if (ctx.entry == nullptr || ctx.state().OpenSlot <= 0) return;
    frmDetails details(ctx, ctx.entry->details, ctx.main);
    (void)details.Run();
    ctx.entry->ShowDetailLists();
}
void ShowSpellingDialog(UiContext& ctx) { NotYetAvailable(ctx); }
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

void ShowAboutDialog(UiContext& ctx) {
    frmAbout about(ctx, ctx.main);
    about.exec();
}

}  // namespace ui
