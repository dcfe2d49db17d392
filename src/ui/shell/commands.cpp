#include "ui/shell/commands.h"

#include <memory>
#include <optional>

#include "core/printing/messages.h"
#include "platform/qt_print/qt_printer.h"
#include "ui/printing/frmPrint.h"
#include "ui/shell/frmAbout.h"
#include "ui/shell/mdiQMMain.h"
#include "ui/shell/ui_context.h"

namespace ui {

namespace {
// A dialog that is not part of this program yet answers as if cancelled.
void NotYetAvailable(UiContext& ctx) { ctx.state().WorkText = "Cancel"; }
void ShowPrint(UiContext& ctx, std::optional<std::vector<long>> hits) {
    if (ctx.state().OpenSlot <= 0) return;
    std::unique_ptr<platform::QtPrinter> own;
    platform::Printer* printer = ctx.printer;
    if (printer == nullptr) {
        own = std::make_unique<platform::QtPrinter>();
        printer = own.get();
    }
    frmPrint dialog(ctx, *printer, std::move(hits), ctx.main);
    dialog.exec();
}

}  // namespace

void ShowPrintDialog(UiContext& ctx) { ShowPrint(ctx, std::nullopt); }

bool PrintSearchResults(UiContext& ctx, const std::vector<long>& hitRecords) {
    const platform::Message question =
        core::print_text::SearchQuestion(static_cast<long>(hitRecords.size()));
    if (ctx.platform.messages.Show(question) != platform::Answer::Yes) return false;
    ShowPrint(ctx, hitRecords);
    return true;
}

void ShowFindDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowDetailsDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowSpellingDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowPreferencesDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowScratchpad(UiContext&) {}
void CloseScratchpad(UiContext&) {}
void ShowExportDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowImportDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowConvertDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowBackupDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowDirectoryDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowRemoveDialog(UiContext& ctx) { NotYetAvailable(ctx); }
void ShowSetDateCommand(UiContext&) {}
void ShowNameAndPasswordDialog(UiContext& ctx) { NotYetAvailable(ctx); }

void ShowAboutDialog(UiContext& ctx) {
    frmAbout about(ctx, ctx.main);
    about.exec();
}

}  // namespace ui
