/*
 * Carries out the commands of the program's windows by running the matching dialog and then
 * applying what it leaves behind. Commands that need an open diary return at once when OpenSlot is
 * 0. The dialogs live on the stack and run modally; the scratchpad is the exception, made with new
 * and kept in ctx. Commands that may have replaced, rewritten or closed the diary afterwards bring
 * the entry window or the main window into line. All of them work through ctx, whose main, entry,
 * printer and scratchpad pointers can be null and are checked where they are dereferenced.
 */
#include <QApplication>
#include <QCoreApplication>
#include <memory>
#include <optional>

#include "core/admin/remove_diary.h"
#include "core/common/date.h"
#include "core/printing/messages.h"
#include "core/search/details.h"
#include "core/shell/entry_controller.h"
#include "core/storage/diary_ref.h"
#include "core/storage/entry_access.h"
#include "core/windows/set_date.h"
#include "ui/admin/frmBackup.h"
#include "ui/admin/frmDirectory.h"
#include "ui/admin/frmNamePassword.h"
#include "ui/admin/frmRemoveDiary.h"
#include "ui/common/ui_context.h"
#include "ui/exchange/frmConvert.h"
#include "ui/exchange/frmExport.h"
#include "ui/exchange/frmExportFormats.h"
#include "ui/exchange/frmImport.h"
#include "ui/exchange/frmImportFormats.h"
#include "ui/prefs/frmPreferences.h"
#include "ui/printing/frmPrint.h"
#include "ui/printing/module_printer.h"
#include "ui/search/frmDetails.h"
#include "ui/search/frmFind.h"
#include "ui/shell/frmAbout.h"
#include "ui/shell/frmPassword.h"
#include "ui/shell/mdiQMMain.h"
#include "ui/shell/shell_commands.h"
#include "ui/spelling/frmCheckSpelling.h"
#include "ui/windows/frmCalendar.h"
#include "ui/windows/frmScratchpad.h"
#include "ui/windows/frmTemplate.h"

namespace ui {

namespace {

// hits is empty for the plain print command and holds the record numbers to print after a search.
void ShowPrint(UiContext& ctx, std::optional<std::vector<long>> hits) {
    if (ctx.state().OpenSlot <= 0) return;
    // Declared ahead of the dialog so that a printer made here is destroyed after the dialog that
    // was handed a reference to it. A printer already set in ctx is used instead and is not owned
    // here.
    std::unique_ptr<ModulePrinter> own;
    platform::Printer* printer = ctx.printer;
    if (printer == nullptr) {
        own = std::make_unique<ModulePrinter>(ctx.platform.messages,
                                              ModulePrinter::DefaultDirectories());
        printer = own.get();
    }
    // Opened from another dialog (the matches viewer), it must stay that
    // dialog's own: a window manager lowers a dialog below the main window
    // when a sibling of it comes up, and the user is left facing no window.
    QWidget* parent = QApplication::activeModalWidget();
    frmPrint dialog(ctx, *printer, std::move(hits), parent != nullptr ? parent : ctx.main);
    dialog.exec();
}

}  // namespace

void ShellCommands::ShowPrintDialog(UiContext& ctx) { ShowPrint(ctx, std::nullopt); }

// The question carries the number of hits, and an answer other than Yes returns false without
// opening the dialog. True means that the question was answered with Yes, not that something was
// printed.
bool ShellCommands::PrintSearchResults(UiContext& ctx, const std::vector<long>& hitRecords) {
    const platform::Message question =
        core::print_text::SearchQuestion(static_cast<long>(hitRecords.size()));
    if (ctx.platform.messages.Show(question) != platform::Answer::Yes) return false;
    ShowPrint(ctx, hitRecords);
    return true;
}

std::optional<std::string> ShellCommands::AskPassword(UiContext& ctx, core::PasswordFor subject,
                                                      QWidget* parent) {
    frmPassword prompt(ctx, parent);
    // The subject has to be set before exec shows the prompt, and the answer is read while the
    // prompt still exists.
    prompt.AskFor(subject);
    prompt.exec();
    return prompt.Answer();
}

void ShellCommands::ShowFindDialog(UiContext& ctx) {
    if (ctx.entry == nullptr || ctx.state().OpenSlot <= 0) return;
    // frmFind keeps a reference to the entry window's detail lists, not a copy, so ctx.entry has
    // to stay alive for as long as the dialog does.
    frmFind find(ctx, ctx.entry->details, ctx.main);
    const std::optional<long> record = find.Run();
    if (!record) return;
    // Goto: the entry window moves to the record found for the date.
    (void)ctx.entry->ShowRecord(*record);
}

void ShellCommands::ShowDetailsDialog(UiContext& ctx) {
    if (ctx.entry == nullptr || ctx.state().OpenSlot <= 0) return;
    frmDetails details(ctx, ctx.entry->details, ctx.main);
    (void)details.Run();
    // Done whatever Run returned, so the entry window's lists are shown afresh after either
    // outcome.
    ctx.entry->ShowDetailLists();
}
void ShellCommands::ShowPreferencesDialog(UiContext& ctx) {
    if (ctx.state().OpenSlot <= 0) return;
    frmPreferences dialog(ctx, ctx.main);
    dialog.exec();
}

// Keeps to one scratchpad window: while ctx.scratchpad is set, that window is brought to the front
// and no second one is made.
void ShellCommands::ShowScratchpad(UiContext& ctx) {
    if (ctx.state().OpenSlot <= 0) return;
    if (ctx.scratchpad != nullptr) {
        // raise and activateWindow do not bring back a minimized or hidden window, so it is shown
        // first.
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
    // ctx gets the pointer only after Open has succeeded, so the failed window above can be
    // deleted without leaving a dangling pointer behind.
    ctx.scratchpad = pad;
    pad->ShowPlaced();
}

void ShellCommands::CloseScratchpad(UiContext& ctx) {
    if (ctx.scratchpad != nullptr) ctx.scratchpad->close();
}
void ShellCommands::ShowExportDialog(UiContext& ctx) {
    if (ctx.state().OpenSlot < 1) return;
    frmExport dialog(ctx, ctx.main);
    dialog.exec();
}
void ShellCommands::ShowImportDialog(UiContext& ctx) {
    if (ctx.state().OpenSlot < 1) return;
    bool imported = false;
    {
        // The inner block destroys the dialog before the entry window is brought up to date.
        frmImport dialog(ctx, ctx.main);
        imported = dialog.exec() == QDialog::Accepted;
    }
    if (!imported) return;
    // The entry window shows the diary's last entry of the rebuilt file.
    if (ctx.entry == nullptr) return;
    // DiaryRefOf is asked after the import, so lastRecord is that of the new file. If the read
    // fails, the method returns before the entry window is touched.
    const core::EntryRead last =
        core::GoToRecord(ctx.session, core::DiaryRefOf(ctx.session).lastRecord);
    core::Tell(ctx.platform.messages, last);
    if (!last.Ok()) return;
    ctx.entry->ShowEntry();
    ctx.entry->ApplyAppearance();
    ctx.entry->UpdateNavigation();
}
void ShellCommands::ShowExportFormatsDialog(UiContext& ctx) {
    if (ctx.state().OpenSlot < 1) return;
    frmExportFormats dialog(ctx, ctx.main);
    dialog.exec();
}
void ShellCommands::ShowImportFormatsDialog(UiContext& ctx) {
    if (ctx.state().OpenSlot < 1) return;
    // Both are copies taken before the dialog runs. The header is compared afterwards to learn
    // whether the file was rewritten, and a reference would compare the session's header with
    // itself; the date is what the entry is looked up by.
    const std::string header = ctx.session.Open().header;
    const std::string date = ctx.state().Shown.EntryDate;
    {
        frmImportFormats dialog(ctx, ctx.main);
        dialog.exec();
    }
    // Record numbers move with a rewrite, even one that failed at its last
    // step: the entry is found again by its date.
    if (ctx.session.Open().header == header || ctx.entry == nullptr) return;
    // The lists were read before the rewrite, so they are read again before the entry window shows
    // them.
    ctx.entry->details = core::ReadOpenDiaryDetails(ctx.session);
    ctx.entry->ShowDetailLists();
    // A date that is not found, or a search that fails, falls back to the last record.
    auto found = core::FindRecordByDate(ctx.platform.files, core::DiaryRefOf(ctx.session), date);
    (void)ctx.entry->ShowRecord(found.Ok() ? *found : core::DiaryRefOf(ctx.session).lastRecord);
    ctx.entry->ApplyAppearance();
}
// Needs no open diary. After an accepted conversion the main window first drops to its state
// without a diary, and only then does the open flow start over. The command for a new diary is
// switched off if the catalog has reached kMaxDiaries.
void ShellCommands::ShowConvertDialog(UiContext& ctx) {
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
namespace {

// The calendar on today's month; the picked date, nothing after Cancel.
std::optional<core::Date> PickDate(UiContext& ctx) {
    std::unique_ptr<frmCalendar> own;
    const std::optional<std::string> picked =
        CalendarFor(ctx, own, ctx.main).Pick(core::Date(ctx.platform.clock.Today()).ToStored());
    // A picked text that does not parse counts as no date, just like Cancel.
    return picked ? core::Date::Parse(*picked) : std::nullopt;
}

void ConfirmDate(UiContext& ctx, const core::Date& picked) {
    const core::Status status =
        core::ConfirmAndSetDate(ctx.platform.messages, ctx.platform.clock, picked);
    if (status.HasMessage()) ctx.platform.messages.Show(status.message);
}

}  // namespace

void ShellCommands::ShowSetDateCommand(UiContext& ctx) {
    core::SessionState& state = ctx.state();
    if (ctx.entry == nullptr || state.OpenSlot <= 0) {
        if (std::optional<core::Date> picked = PickDate(ctx)) ConfirmDate(ctx, *picked);
        return;
    }
    // The diary closes with its whole closing work, and opens again on the
    // (possibly new) date whatever the answers were.
    const int slot = state.OpenSlot;
    // Slot and keys are taken before CloseDiary, as the state may not hold them afterwards.
    // Copying the shared pointer keeps the keys alive until ReopenDiary receives them.
    std::shared_ptr<const core::seal::SealKeys> keys = state.Seal;
    ctx.entry->CloseDiary();
    if (std::optional<core::Date> picked = PickDate(ctx)) ConfirmDate(ctx, *picked);
    if (ctx.main != nullptr) ctx.main->ReopenDiary(slot, std::move(keys));
}

void ShellCommands::ShowBackupDialog(UiContext& ctx) {
    if (ctx.state().OpenSlot < 1) return;
    frmBackup backup(ctx, ctx.main);
    backup.exec();
}

// Acts only on the EndProgram outcome: the program ends by way of the main window where there is
// one, and by leaving the event loop otherwise.
void ShellCommands::ShowDirectoryDialog(UiContext& ctx) {
    frmDirectory directory(ctx, ctx.main);
    if (directory.Run() != frmDirectory::Outcome::EndProgram) return;
    if (ctx.main != nullptr)
        ctx.main->CloseMainWindow();
    else
        QCoreApplication::quit();
}

// Returns true only when the diary was really removed; no open diary, an unconfirmed dialog and a
// failed removal all give false.
bool ShellCommands::ShowRemoveDialog(UiContext& ctx) {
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
    // From here on no diary is open, even if the removal fails. The number to remove lives on in
    // slot, which was copied at the start.
    ctx.state().OpenSlot = 0;
    const core::Status removed =
        core::RemoveDiary(ctx.platform.files, ctx.state().StorageDir, ctx.session.catalog, slot);
    if (removed.HasMessage()) ctx.platform.messages.Show(removed.message);
    // The main window drops the diary after a failed removal too, since it is closed already. A
    // new diary is offered again only if the catalog is below kMaxDiaries.
    if (ctx.main != nullptr) {
        ctx.main->ShowNoDiary();
        if (ctx.session.catalog.count < core::kMaxDiaries) ctx.main->SetNewDiaryEnabled(true);
    }
    return removed.Ok();
}

std::optional<core::NameAndPassword> ShellCommands::ShowNameAndPasswordDialog(UiContext& ctx,
                                                                              bool offerSeal) {
    if (ctx.state().OpenSlot < 1) return std::nullopt;
    frmNamePassword dialog(ctx, ctx.main, offerSeal);
    dialog.exec();
    return dialog.Result();
}

std::optional<std::string> ShellCommands::ShowSpellingDialog(UiContext& ctx,
                                                             const std::string& text) {
    frmCheckSpelling dialog(ctx, text, ctx.main);
    // Whether the loading worked is known once the dialog is constructed, so a dialog that failed
    // is never shown and the caller gets nothing.
    if (dialog.LoadFailed()) return std::nullopt;
    dialog.exec();
    // The focus goes back to the main window's controls, whatever the
    // window manager activates next.
    if (ctx.main != nullptr) ctx.main->activateWindow();
    return dialog.Result();
}

void ShellCommands::ShowAboutDialog(UiContext& ctx) {
    frmAbout about(ctx, ctx.main);
    about.exec();
}

Commands& TheShellCommands() {
    // Made on the first call and kept until the program ends. The methods work on the ctx they are
    // given, so one object serves all callers.
    static ShellCommands commands;
    return commands;
}

}  // namespace ui
