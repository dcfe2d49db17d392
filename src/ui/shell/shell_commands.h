#pragma once

#include "ui/common/commands.h"

namespace ui {

// The dialogs' doors as the program opens them: each command makes its
// dialog over the main window and does what follows it.
class ShellCommands final : public Commands {
  public:
    std::optional<std::string> AskPassword(UiContext& ctx, core::PasswordFor subject,
                                           QWidget* parent) override;
    void ShowFindDialog(UiContext& ctx) override;
    void ShowDetailsDialog(UiContext& ctx) override;
    std::optional<std::string> ShowSpellingDialog(UiContext& ctx, const std::string& text) override;
    void ShowPreferencesDialog(UiContext& ctx) override;
    void ShowScratchpad(UiContext& ctx) override;
    void CloseScratchpad(UiContext& ctx) override;
    void ShowExportDialog(UiContext& ctx) override;
    void ShowImportDialog(UiContext& ctx) override;
    void ShowExportFormatsDialog(UiContext& ctx) override;
    void ShowImportFormatsDialog(UiContext& ctx) override;
    void ShowConvertDialog(UiContext& ctx) override;
    void ShowBackupDialog(UiContext& ctx) override;
    void ShowPrintDialog(UiContext& ctx) override;
    bool PrintSearchResults(UiContext& ctx, const std::vector<long>& hitRecords) override;
    void ShowDirectoryDialog(UiContext& ctx) override;
    bool ShowRemoveDialog(UiContext& ctx) override;
    void ShowSetDateCommand(UiContext& ctx) override;
    std::optional<core::NameAndPassword> ShowNameAndPasswordDialog(UiContext& ctx,
                                                                   bool offerSeal) override;
    void ShowAboutDialog(UiContext& ctx) override;
};

// The one instance the program and its tests hand to their contexts.
Commands& TheShellCommands();

}  // namespace ui
