// The entry window's menus: built from one table, and what each item does.

#include <QAction>
#include <QMenu>

#include "core/storage/entry_access.h"
#include "core/windows/messages.h"
#include "ui/common/commands.h"
#include "ui/common/main_window.h"
#include "ui/common/menu_table.h"
#include "ui/common/ui_context.h"
#include "ui/windows/frmTemplate.h"

namespace ui {

namespace text = core::windows_text;

namespace {

using Row = MenuRow<frmTemplate>;
using W = frmTemplate;

constexpr MenuHead<W> kHeads[] = {
    {&W::mnuFile, "mnuFile", "&File"}, {&W::mnuEdit, "mnuEdit", "&Edit"},
    {&W::mnuMove, "mnuMove", "&Move"}, {&W::mnuTools, "mnuTools", "&Tools"},
    {&W::mnuHelp, "mnuHelp", "&Help"},
};

// The Edit items and Spell Check carry eight blanks after their captions.
constexpr Row kRows[] = {
    {&W::mnuFile, &W::mnuNewDiary, "mnuNewDiary", "&New Diary", ""},
    {&W::mnuFile, &W::mnuOpenDiary, "mnuOpenDiary", "&Open Diary", "Ctrl+O"},
    {&W::mnuFile, &W::mnuCloseDiary, "mnuCloseDiary", "C&lose", "Ctrl+U"},
    {&W::mnuFile, nullptr, "", "", ""},
    {&W::mnuFile, &W::mnuExport, "mnuExport", "&Export Entries", ""},
    {&W::mnuFile, &W::mnuImport, "mnuImport", "&Import Entries", ""},
    {&W::mnuFile, &W::mnuConvert, "mnuConvert", "Con&vert...", ""},
    {&W::mnuFile, &W::mnuBackUp, "mnuBackUp", "&Backup To Floppy", ""},
    {&W::mnuFile, nullptr, "", "", ""},
    {&W::mnuFile, &W::mnuPrint, "mnuPrint", "&Print...", "Ctrl+P"},
    {&W::mnuFile, &W::mnuPassword, "mnuPassword", "&Change Password", ""},
    {&W::mnuFile, &W::mnuSetDate, "mnuSetDate", "Change Comp&uter's Date", "Ctrl+D"},
    {&W::mnuFile, &W::mnuRemoveDiary, "mnuRemoveDiary", "&Remove Diary", ""},
    {&W::mnuFile, &W::mnuDirectories, "mnuDirectories", "&Directory...", ""},
    {&W::mnuFile, nullptr, "", "", ""},
    {&W::mnuFile, &W::mnuExit, "mnuExit", "E&xit", "Ctrl+Q"},

    {&W::mnuEdit, &W::mnuCut, "mnuCut", "C&ut        ", "Ctrl+X"},
    {&W::mnuEdit, &W::mnuCopy, "mnuCopy", "&Copy        ", "Ctrl+C"},
    {&W::mnuEdit, &W::mnuPaste, "mnuPaste", "&Paste        ", "Ctrl+V"},

    {&W::mnuMove, &W::mnuBack15, "mnuBack15", "&Back 15 Entries", "Ctrl+H"},
    {&W::mnuMove, &W::mnuBack1, "mnuBack1", "Back 1 &Entry", "Ctrl+J"},
    {&W::mnuMove, &W::mnuAhead1, "mnuAhead1", "&Ahead 1 Entry", "Ctrl+K"},
    {&W::mnuMove, &W::mnuAhead15, "mnuAhead15", "A&head 15 Entries", "Ctrl+L"},
    {&W::mnuMove, nullptr, "", "", ""},
    {&W::mnuMove, &W::mnuFirstEntry, "mnuFirstEntry", "&First Entry", "Ctrl+B"},
    {&W::mnuMove, &W::mnuLastEntry, "mnuLastEntry", "&Last Entry", "Ctrl+E"},
    {&W::mnuMove, nullptr, "", "", ""},
    {&W::mnuMove, &W::mnuCalendar, "mnuCalendar", "&Goto Calendar", "Ctrl+G"},

    {&W::mnuTools, &W::mnuFind, "mnuFind", "&Find", "Ctrl+F"},
    {&W::mnuTools, &W::mnuDetails, "mnuDetails", "&Details", ""},
    {&W::mnuTools, &W::mnuSpelling, "mnuSpelling", "&Spell Check        ", "Ctrl+Y"},
    {&W::mnuTools, &W::mnuPrefs, "mnuPrefs", "&Preferences", ""},
    {&W::mnuTools, nullptr, "", "", ""},
    {&W::mnuTools, &W::mnuSratchpad, "mnuSratchpad", "S&cratchpad", ""},

    {&W::mnuHelp, &W::mnuContents, "mnuContents", "&Contents", "F1"},
    {&W::mnuHelp, &W::mnuSearch, "mnuSearch", "&Search For Help On...", ""},
    {&W::mnuHelp, &W::mnuHelpHelp, "mnuHelpHelp", "&Help On Using Help", ""},
    {&W::mnuHelp, nullptr, "", "", ""},
    {&W::mnuHelp, &W::mnuAbout, "mnuAbout", "&About Quillmark", ""},
};

}  // namespace

void frmTemplate::BuildMenus() {
    BuildMenuTable<frmTemplate>(*this, kHeads, kRows);

    UiContext& ctx = ctx_;
    connect(mnuNewDiary, &QAction::triggered, this, [this, &ctx] {
        CloseDiary();
        if (ctx.main != nullptr) ctx.main->RunNewDiaryFlow();
    });
    connect(mnuOpenDiary, &QAction::triggered, this, [this, &ctx] {
        CloseDiary();
        if (ctx.main != nullptr) ctx.main->RunOpenFlow();
    });
    connect(mnuCloseDiary, &QAction::triggered, this, [this] { CloseDiary(); });
    connect(mnuExit, &QAction::triggered, this, [this, &ctx] {
        CloseDiary();
        if (ctx.main != nullptr) ctx.main->CloseMainWindow();
    });
    connect(mnuExport, &QAction::triggered, this, [this] { RunCommand(true, ShowExportDialog); });
    connect(mnuImport, &QAction::triggered, this, [this] { RunCommand(true, ShowImportDialog); });
    connect(mnuConvert, &QAction::triggered, this, [this] { RunCommand(true, ShowConvertDialog); });
    connect(mnuBackUp, &QAction::triggered, this, [this] { RunCommand(true, ShowBackupDialog); });
    connect(mnuPrint, &QAction::triggered, this, [this] { RunCommand(true, ShowPrintDialog); });
    connect(mnuPassword, &QAction::triggered, this, [this] { ChangePassword(); });
    connect(mnuSetDate, &QAction::triggered, this,
            [this] { RunCommand(true, ShowSetDateCommand); });
    connect(mnuRemoveDiary, &QAction::triggered, this, [this] {
        SaveIfChanged();
        (void)ShowRemoveDialog(ctx_);
    });
    connect(mnuDirectories, &QAction::triggered, this,
            [this] { RunCommand(true, ShowDirectoryDialog); });

    connect(mnuEdit, &QMenu::aboutToShow, this, [this] { UpdateEditMenu(); });
    connect(mnuCut, &QAction::triggered, this, [this] { Cut(); });
    connect(mnuCopy, &QAction::triggered, this, [this] { Copy(); });
    connect(mnuPaste, &QAction::triggered, this, [this] { Paste(); });

    connect(mnuBack15, &QAction::triggered, this, [this] { Move(core::MoveBack15); });
    connect(mnuBack1, &QAction::triggered, this, [this] { Move(core::MoveBack1); });
    connect(mnuAhead1, &QAction::triggered, this, [this] { Move(core::MoveAhead1); });
    connect(mnuAhead15, &QAction::triggered, this, [this] { Move(core::MoveAhead15); });
    connect(mnuFirstEntry, &QAction::triggered, this, [this] {
        SaveIfChanged();
        (void)ShowRecord(2);
    });
    connect(mnuLastEntry, &QAction::triggered, this, [this] {
        SaveIfChanged();
        (void)ShowRecord(State().LastRecord);
    });
    connect(mnuCalendar, &QAction::triggered, this, [this] { GotoCalendar(); });

    connect(mnuFind, &QAction::triggered, this, [this] { Find(); });
    connect(mnuDetails, &QAction::triggered, this, [this] {
        RunCommand(true, ShowDetailsDialog);
        ApplyAppearance();
    });
    connect(mnuSpelling, &QAction::triggered, this, [this] { SpellCheck(); });
    connect(mnuPrefs, &QAction::triggered, this, [this] {
        RunCommand(true, ShowPreferencesDialog);
        ApplyAppearance();
    });
    connect(mnuSratchpad, &QAction::triggered, this, [this] { RunCommand(false, ShowScratchpad); });

    connect(mnuContents, &QAction::triggered, this, [this] { Help(HelpCommand::Contents); });
    connect(mnuSearch, &QAction::triggered, this, [this] { Help(HelpCommand::Search); });
    connect(mnuHelpHelp, &QAction::triggered, this, [this] { Help(HelpCommand::HelpOnHelp); });
    connect(mnuAbout, &QAction::triggered, this, [this] { RunCommand(true, ShowAboutDialog); });
}

void frmTemplate::SetNewDiaryEnabled(bool enabled) { mnuNewDiary->setEnabled(enabled); }

void frmTemplate::RunCommand(bool saveFirst, void (*command)(UiContext&)) {
    if (saveFirst) SaveIfChanged();
    command(ctx_);
}

void frmTemplate::Help(HelpCommand command) {
    SaveIfChanged();
    const std::string file = State().ProgramDir + std::string(text::kHelpFile);
    switch (command) {
        case HelpCommand::Contents:
            ctx_.platform.help.ShowContents(file);
            return;
        case HelpCommand::Search:
            ctx_.platform.help.Search(file, "");
            return;
        case HelpCommand::HelpOnHelp:
            ctx_.platform.help.HelpOnHelp();
            return;
    }
}

}  // namespace ui
