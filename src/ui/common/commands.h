#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/admin/name_password.h"
#include "core/shell/shell_rules.h"
#include "ui/common/ui_context.h"

class QWidget;

namespace ui {

// The dialogs that the main window's and the entry window's commands open,
// behind an interface: the windows call through it and the main window's
// folder, which includes every window, implements it (ShellCommands), so no
// window depends on that folder, by include or by link.
class Commands {
  public:
    virtual ~Commands() = default;
    virtual std::optional<std::string> AskPassword(UiContext& ctx, core::PasswordFor subject,
                                                   QWidget* parent) = 0;
    virtual void ShowFindDialog(UiContext& ctx) = 0;
    virtual void ShowDetailsDialog(UiContext& ctx) = 0;
    virtual std::optional<std::string> ShowSpellingDialog(UiContext& ctx,
                                                          const std::string& text) = 0;
    virtual void ShowPreferencesDialog(UiContext& ctx) = 0;
    virtual void ShowScratchpad(UiContext& ctx) = 0;
    virtual void CloseScratchpad(UiContext& ctx) = 0;
    virtual void ShowExportDialog(UiContext& ctx) = 0;
    virtual void ShowImportDialog(UiContext& ctx) = 0;
    virtual void ShowExportFormatsDialog(UiContext& ctx) = 0;
    virtual void ShowImportFormatsDialog(UiContext& ctx) = 0;
    virtual void ShowConvertDialog(UiContext& ctx) = 0;
    virtual void ShowBackupDialog(UiContext& ctx) = 0;
    virtual void ShowPrintDialog(UiContext& ctx) = 0;
    virtual bool PrintSearchResults(UiContext& ctx, const std::vector<long>& hitRecords) = 0;
    virtual void ShowDirectoryDialog(UiContext& ctx) = 0;
    virtual bool ShowRemoveDialog(UiContext& ctx) = 0;
    virtual void ShowSetDateCommand(UiContext& ctx) = 0;
    virtual std::optional<core::NameAndPassword> ShowNameAndPasswordDialog(UiContext& ctx,
                                                                           bool offerSeal) = 0;
    virtual void ShowAboutDialog(UiContext& ctx) = 0;
};

// Each dialog is reached through one function here, so every dialog has one
// door.
// The password prompt in the mode `subject` (an exported file's password
// for import, say), over `parent`: the typed password, or nothing when the
// user cancelled.
inline std::optional<std::string> AskPassword(UiContext& ctx, core::PasswordFor subject,
                                              QWidget* parent) {
    return ctx.commands->AskPassword(ctx, subject, parent);
}
// The find dialog; after a Goto the entry window shows the entry found.
inline void ShowFindDialog(UiContext& ctx) { ctx.commands->ShowFindDialog(ctx); }
// The details of the entry on show. The caller applies the appearance
// afterwards, which shows the bookmark.
inline void ShowDetailsDialog(UiContext& ctx) { ctx.commands->ShowDetailsDialog(ctx); }
// The check dialog on `text` (the entry's text): the corrected text when the
// user finished with Done and the text changed; nothing otherwise (cancelled,
// unchanged, or the word lists could not be loaded, which was reported).
inline std::optional<std::string> ShowSpellingDialog(UiContext& ctx, const std::string& text) {
    return ctx.commands->ShowSpellingDialog(ctx, text);
}
inline void ShowPreferencesDialog(UiContext& ctx) { ctx.commands->ShowPreferencesDialog(ctx); }
inline void ShowScratchpad(UiContext& ctx) { ctx.commands->ShowScratchpad(ctx); }
// Closes the scratchpad window when it is open; its own closing stores the
// note and its placement in the header that the closing work writes next.
inline void CloseScratchpad(UiContext& ctx) { ctx.commands->CloseScratchpad(ctx); }
inline void ShowExportDialog(UiContext& ctx) { ctx.commands->ShowExportDialog(ctx); }
inline void ShowImportDialog(UiContext& ctx) { ctx.commands->ShowImportDialog(ctx); }
// Export to Other Formats of the open diary.
inline void ShowExportFormatsDialog(UiContext& ctx) { ctx.commands->ShowExportFormatsDialog(ctx); }
// Import from Other Formats into the open diary; afterwards the entry
// window shows the entry of the date it showed, as merged, with the
// bookmarks and keywords read again.
inline void ShowImportFormatsDialog(UiContext& ctx) { ctx.commands->ShowImportFormatsDialog(ctx); }
inline void ShowConvertDialog(UiContext& ctx) { ctx.commands->ShowConvertDialog(ctx); }
// Backup To Floppy of the open diary.
inline void ShowBackupDialog(UiContext& ctx) { ctx.commands->ShowBackupDialog(ctx); }
inline void ShowPrintDialog(UiContext& ctx) { ctx.commands->ShowPrintDialog(ctx); }
// The matches viewer's Print: asks "Print the results of this search (n
// entries)?" and, on Yes, prints the entries of `hitRecords` (record numbers
// in hit order) through the print dialog, which starts by itself. Returns
// whether the user said Yes.
inline bool PrintSearchResults(UiContext& ctx, const std::vector<long>& hitRecords) {
    return ctx.commands->PrintSearchResults(ctx, hitRecords);
}
// The storage directory; after a saved change the program ends (through the
// main window's normal closing).
inline void ShowDirectoryDialog(UiContext& ctx) { ctx.commands->ShowDirectoryDialog(ctx); }
// Removes the open diary for good after its password and a confirmation:
// the diary is closed with its closing work, its files are deleted and its
// slot leaves the catalogue. True when it was removed.
inline bool ShowRemoveDialog(UiContext& ctx) { return ctx.commands->ShowRemoveDialog(ctx); }
inline void ShowSetDateCommand(UiContext& ctx) { ctx.commands->ShowSetDateCommand(ctx); }
// The open diary's new name and password, checked; nothing when cancelled.
// Without the seal box the caller stores them (the preferences); with it
// (the entry window's Change Password) the dialog has stored them and taken
// the seal's step.
inline std::optional<core::NameAndPassword> ShowNameAndPasswordDialog(UiContext& ctx,
                                                                      bool offerSeal = false) {
    return ctx.commands->ShowNameAndPasswordDialog(ctx, offerSeal);
}
inline void ShowAboutDialog(UiContext& ctx) { ctx.commands->ShowAboutDialog(ctx); }

}  // namespace ui
