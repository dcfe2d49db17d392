#pragma once

namespace ui {

struct UiContext;

// The dialogs that the main window's and the entry window's commands open.
// Each is reached through one function here, so every dialog has one door.
// Dialogs whose result travels in WorkText leave "Cancel" there until they
// exist.
// The find dialog; after a Goto the entry window shows the entry found.
void ShowFindDialog(UiContext& ctx);
// The details of the entry on show. The caller applies the appearance
// afterwards, which shows the bookmark.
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
void ShowDirectoryDialog(UiContext& ctx);
void ShowRemoveDialog(UiContext& ctx);
void ShowSetDateCommand(UiContext& ctx);
void ShowNameAndPasswordDialog(UiContext& ctx);
void ShowAboutDialog(UiContext& ctx);

}  // namespace ui
