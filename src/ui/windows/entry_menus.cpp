// The entry window's menus: built from one table, and what each item does.

#include <QAction>
#include <QMenu>

#include "core/formats/messages.h"
#include "core/storage/diary_ref.h"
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

// Ties each menu member to its name and caption. The rows below refer to their menu by the same
// member pointers. The letter after "&" is the Alt key for the menu; F, E, M, T and H are all
// different, and a new menu needs a letter of its own.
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
    {&W::mnuFile, &W::mnuExportFormats, "mnuExportFormats", core::formats_text::kExportMenu.data(),
     ""},
    {&W::mnuFile, &W::mnuImport, "mnuImport", "&Import Entries", ""},
    {&W::mnuFile, &W::mnuImportFormats, "mnuImportFormats", core::formats_text::kImportMenu.data(),
     ""},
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

// The table comes first because the connections below use the action members it fills in. An item
// added to kRows also needs a handler here, or choosing it does nothing.
void frmTemplate::BuildMenus() {
    BuildMenuTable<frmTemplate>(*this, kHeads, kRows);

    // A reference to the context itself, so handlers that capture it by reference still reach the
    // context after this function has returned.
    UiContext& ctx = ctx_;
    // Each item is one command: a save question asked in it holds until it
    // ends (Command).
    auto on = [this](QAction* action, auto run) {
        // run is captured by value because the handler outlives this call. Naming this window as
        // the receiver makes Qt drop the connection when the window is destroyed.
        connect(action, &QAction::triggered, this, [this, run] {
            // Must be a named local: it then lives until run() has returned, where an unnamed
            // temporary would be gone before the command began.
            const Command command(this);
            run();
        });
    };
    // The diary is closed before the main window's flow begins, and Open and Exit keep the same
    // order. Without a main window, closing is all that happens.
    on(mnuNewDiary, [this, &ctx] {
        CloseDiary();
        if (ctx.main != nullptr) ctx.main->RunNewDiaryFlow();
    });
    on(mnuOpenDiary, [this, &ctx] {
        CloseDiary();
        if (ctx.main != nullptr) ctx.main->RunOpenFlow();
    });
    on(mnuCloseDiary, [this] { CloseDiary(); });
    on(mnuExit, [this, &ctx] {
        CloseDiary();
        if (ctx.main != nullptr) ctx.main->CloseMainWindow();
    });
    // The items that pass true have the typed text saved before their dialog opens, so the dialog
    // works from the entry as it now stands.
    on(mnuExport, [this] { RunCommand(true, ShowExportDialog); });
    on(mnuImport, [this] { RunCommand(true, ShowImportDialog); });
    on(mnuExportFormats, [this] { RunCommand(true, ShowExportFormatsDialog); });
    on(mnuImportFormats, [this] { RunCommand(true, ShowImportFormatsDialog); });
    on(mnuConvert, [this] { RunCommand(true, ShowConvertDialog); });
    on(mnuBackUp, [this] { RunCommand(true, ShowBackupDialog); });
    on(mnuPrint, [this] { RunCommand(true, ShowPrintDialog); });
    on(mnuPassword, [this] { ChangePassword(); });
    on(mnuSetDate, [this] { RunCommand(true, ShowSetDateCommand); });
    // The save is written out here because ShowRemoveDialog gives back a result, and RunCommand
    // takes only functions that return nothing.
    on(mnuRemoveDiary, [this] {
        SaveIfChanged();
        (void)ShowRemoveDialog(ctx_);
    });
    on(mnuDirectories, [this] { RunCommand(true, ShowDirectoryDialog); });

    // Connected directly, as opening a menu is not a command and needs no Command object. A
    // shortcut such as Ctrl+X does not open the menu and so does not pass through here.
    connect(mnuEdit, &QMenu::aboutToShow, this, [this] { UpdateEditMenu(); });
    on(mnuCut, [this] { Cut(); });
    on(mnuCopy, [this] { Copy(); });
    on(mnuPaste, [this] { Paste(); });

    on(mnuBack15, [this] { Move(core::MoveBack15); });
    on(mnuBack1, [this] { Move(core::MoveBack1); });
    on(mnuAhead1, [this] { Move(core::MoveAhead1); });
    on(mnuAhead15, [this] { Move(core::MoveAhead15); });
    // The first entry is asked for as record 2, not 1. The save comes first because showing
    // another record replaces the text being edited.
    on(mnuFirstEntry, [this] {
        SaveIfChanged();
        (void)ShowRecord(2);
    });
    // lastRecord is read after the save, so if saving changes it the new value is the one used.
    on(mnuLastEntry, [this] {
        SaveIfChanged();
        (void)ShowRecord(core::DiaryRefOf(ctx_.session).lastRecord);
    });
    on(mnuCalendar, [this] { GotoCalendar(); });

    on(mnuFind, [this] { Find(); });
    // Applying the appearance again brings the bookmark label up to date, since its text comes
    // from the details this dialog deals with.
    on(mnuDetails, [this] {
        RunCommand(true, ShowDetailsDialog);
        ApplyAppearance();
    });
    on(mnuSpelling, [this] { SpellCheck(); });
    // Fonts, colours and graphic are read from the header again once the dialog closes, so changes
    // show without reopening the diary.
    on(mnuPrefs, [this] {
        RunCommand(true, ShowPreferencesDialog);
        ApplyAppearance();
    });
    // The one RunCommand item that passes false: the scratchpad opens without the entry being
    // saved first.
    on(mnuSratchpad, [this] { RunCommand(false, ShowScratchpad); });

    on(mnuContents, [this] { Help(HelpCommand::Contents); });
    on(mnuSearch, [this] { Help(HelpCommand::Search); });
    on(mnuHelpHelp, [this] { Help(HelpCommand::HelpOnHelp); });
    on(mnuAbout, [this] { RunCommand(true, ShowAboutDialog); });
}

// Usable only after BuildMenus has created the action. Disabling the action stops its shortcut as
// well as its menu item.
void frmTemplate::SetNewDiaryEnabled(bool enabled) { mnuNewDiary->setEnabled(enabled); }

// The command is a plain function pointer, so a lambda that captures something cannot be passed;
// such items do their own saving in BuildMenus.
void frmTemplate::RunCommand(bool saveFirst, void (*command)(UiContext&)) {
    if (saveFirst) SaveIfChanged();
    command(ctx_);
}

void frmTemplate::Help(HelpCommand command) {
    SaveIfChanged();
    // No separator is put between the two parts, so one of them has to supply it. HelpOnHelp makes
    // no use of this path.
    const std::string file = State().ProgramDir + std::string(text::kHelpFile);
    // There is no default case: a HelpCommand value added later would save the entry and then show
    // nothing until it gets a case here.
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
