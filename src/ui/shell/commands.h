#pragma once

#include <optional>
#include <string>

namespace ui {

struct UiContext;

// The dialogs that the main window's and the entry window's commands open.
// Each is reached through one function here, so every dialog has one door.
// Dialogs whose result travels in WorkText leave "Cancel" there until they
// exist.
void ShowFindDialog(UiContext& ctx);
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
void ShowConvertDialog(UiContext& ctx);
void ShowBackupDialog(UiContext& ctx);
void ShowPrintDialog(UiContext& ctx);
void ShowDirectoryDialog(UiContext& ctx);
void ShowRemoveDialog(UiContext& ctx);
void ShowSetDateCommand(UiContext& ctx);
void ShowNameAndPasswordDialog(UiContext& ctx);
void ShowAboutDialog(UiContext& ctx);

}  // namespace ui
