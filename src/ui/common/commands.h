#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/admin/name_password.h"
#include "core/shell/shell_rules.h"

class QWidget;

namespace ui {

struct UiContext;

// The dialogs that the main window's and the entry window's commands open.
// Each is reached through one function here, so every dialog has one door.
// The password prompt in the mode `subject` (an exported file's password
// for import, say), over `parent`: the typed password, or nothing when the
// user cancelled.
std::optional<std::string> AskPassword(UiContext& ctx, core::PasswordFor subject, QWidget* parent);
// The find dialog; after a Goto the entry window shows the entry found.
void ShowFindDialog(UiContext& ctx);
// The details of the entry on show. The caller applies the appearance
// afterwards, which shows the bookmark.
void ShowDetailsDialog(UiContext& ctx);
// The check dialog on `text` (the entry's text): the corrected text when the
// user finished with Done and the text changed; nothing otherwise (cancelled,
// unchanged, or the word lists could not be loaded, which was reported).
std::optional<std::string> ShowSpellingDialog(UiContext& ctx, const std::string& text);
void ShowPreferencesDialog(UiContext& ctx);
void ShowScratchpad(UiContext& ctx);
// Closes the scratchpad window when it is open; its own closing stores the
// note and its placement in the header that the closing work writes next.
void CloseScratchpad(UiContext& ctx);
void ShowExportDialog(UiContext& ctx);
void ShowImportDialog(UiContext& ctx);
// Export to Other Formats of the open diary.
void ShowExportFormatsDialog(UiContext& ctx);
// Import from Other Formats into the open diary; afterwards the entry
// window shows the entry of the date it showed, as merged, with the
// bookmarks and keywords read again.
void ShowImportFormatsDialog(UiContext& ctx);
void ShowConvertDialog(UiContext& ctx);
// Backup To Floppy of the open diary.
void ShowBackupDialog(UiContext& ctx);
void ShowPrintDialog(UiContext& ctx);
// The matches viewer's Print: asks "Print the results of this search (n
// entries)?" and, on Yes, prints the entries of `hitRecords` (record numbers
// in hit order) through the print dialog, which starts by itself. Returns
// whether the user said Yes.
bool PrintSearchResults(UiContext& ctx, const std::vector<long>& hitRecords);
// The storage directory; after a saved change the program ends (through the
// main window's normal closing).
void ShowDirectoryDialog(UiContext& ctx);
// Removes the open diary for good after its password and a confirmation:
// the diary is closed with its closing work, its files are deleted and its
// slot leaves the catalogue. True when it was removed.
bool ShowRemoveDialog(UiContext& ctx);
void ShowSetDateCommand(UiContext& ctx);
// The open diary's new name and password, checked; nothing when cancelled.
// Without the seal box the caller stores them (the preferences); with it
// (the entry window's Change Password) the dialog has stored them and taken
// the seal's step.
std::optional<core::NameAndPassword> ShowNameAndPasswordDialog(UiContext& ctx,
                                                               bool offerSeal = false);
void ShowAboutDialog(UiContext& ctx);

}  // namespace ui
