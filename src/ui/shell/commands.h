#pragma once

#include <vector>

namespace ui {

struct UiContext;

// The dialogs that the main window's and the entry window's commands open.
// Each is reached through one function here, so every dialog has one door.
// Dialogs whose result travels in WorkText leave "Cancel" there until they
// exist.
void ShowFindDialog(UiContext& ctx);
void ShowDetailsDialog(UiContext& ctx);
void ShowSpellingDialog(UiContext& ctx);
void ShowPreferencesDialog(UiContext& ctx);
void ShowScratchpad(UiContext& ctx);
// Closes the scratchpad window when it is open; its own closing stores the
// note and its placement in the header that the closing work writes next.
void CloseScratchpad(UiContext& ctx);
void ShowExportDialog(UiContext& ctx);
void ShowImportDialog(UiContext& ctx);
void ShowConvertDialog(UiContext& ctx);
void ShowBackupDialog(UiContext& ctx);
void ShowPrintDialog(UiContext& ctx);
// The matches viewer's Print: asks "Print the results of this search (n
// entries)?" and, on Yes, prints the entries of `hitRecords` (record numbers
// in hit order) through the print dialog, which starts by itself. Returns
// whether the user said Yes.
bool PrintSearchResults(UiContext& ctx, const std::vector<long>& hitRecords);
void ShowDirectoryDialog(UiContext& ctx);
void ShowRemoveDialog(UiContext& ctx);
void ShowSetDateCommand(UiContext& ctx);
void ShowNameAndPasswordDialog(UiContext& ctx);
void ShowAboutDialog(UiContext& ctx);

}  // namespace ui
