// The main window's own menus, shown while no diary is open: built from one
// table, and what each item does.

#include <QAction>
#include <QMenu>

#include "core/windows/messages.h"
#include "ui/common/commands.h"
#include "ui/common/menu_table.h"
#include "ui/common/ui_context.h"
#include "ui/shell/mdiQMMain.h"
#include "ui/windows/frmTemplate.h"

namespace ui {

namespace {

using W = mdiQMMain;

// Builds the File and Help menus from two tables and ties each item to its work. BuildMenuTable
// fills the window's menu and action members from the rows, the connects that follow use those
// members, and ShowMainMenus puts the finished menus on the bar, so the three steps cannot change
// places. The New and Open items close an entry window still there before their flow begins.
constexpr MenuHead<W> kHeads[] = {
    {&W::mnuMDIFile, "mnuMDIFile", "&File"},
    {&W::mnuMDIHelp, "mnuMDIHelp", "&Help"},
};

constexpr MenuRow<W> kRows[] = {
    {&W::mnuMDIFile, &W::mnuMDINew, "mnuMDINew", "&New diary", ""},
    {&W::mnuMDIFile, &W::mnuMDIOpen, "mnuMDIOpen", "&Open Diary", "Ctrl+O"},
    {&W::mnuMDIFile, nullptr, "", "", ""},
    {&W::mnuMDIFile, &W::mnuMDIConvert, "mnuMDIConvert", "Convert...", ""},
    {&W::mnuMDIFile, nullptr, "", "", ""},
    {&W::mnuMDIFile, &W::mnuMDIDate, "mnuMDIDate", "&Set Computer's Date", ""},
    {&W::mnuMDIFile, &W::mnuMDIDirectories, "mnuMDIDirectories", "&Directory...", ""},
    {&W::mnuMDIFile, nullptr, "", "", ""},
    {&W::mnuMDIFile, &W::mnuMDIExit, "mnuMDIExit", "E&xit", "Ctrl+Q"},

    {&W::mnuMDIHelp, &W::mnuMDIContents, "mnuMDIContents", "&Contents", "F1"},
    {&W::mnuMDIHelp, &W::mnuMDISearch, "mnuMDISearch", "&Search For Help On...", ""},
    {&W::mnuMDIHelp, &W::mnuMDIHelpHelp, "mnuMDIHelpHelp", "&Help On Using Help", ""},
    {&W::mnuMDIHelp, nullptr, "", "", ""},
    {&W::mnuMDIHelp, &W::mnuMDIAbout, "mnuMDIAbout", "&About Quillmark", ""},
};

}  // namespace

void mdiQMMain::BuildMenus() {
    BuildMenuTable<mdiQMMain>(*this, kHeads, kRows);

    connect(mnuMDINew, &QAction::triggered, this, [this] {
        // OpenFlow puts a new window in ctx_.entry without closing the one it finds, so an entry
        // window still there is closed first.
        if (ctx_.entry != nullptr) ctx_.entry->CloseDiary();
        RunNewDiaryFlow();
    });
    connect(mnuMDIOpen, &QAction::triggered, this, [this] {
        if (ctx_.entry != nullptr) ctx_.entry->CloseDiary();
        RunOpenFlow();
    });
    connect(mnuMDIConvert, &QAction::triggered, this, [this] { ShowConvertDialog(ctx_); });
    connect(mnuMDIDate, &QAction::triggered, this, [this] { ShowSetDateCommand(ctx_); });
    connect(mnuMDIDirectories, &QAction::triggered, this, [this] { ShowDirectoryDialog(ctx_); });
    connect(mnuMDIExit, &QAction::triggered, this, &mdiQMMain::CloseMainWindow);
    // HelpFile() is called at the click, because the menus are built in the constructor, before
    // Load has run the start-up.
    connect(mnuMDIContents, &QAction::triggered, this,
            [this] { ctx_.platform.help.ShowContents(HelpFile()); });
    connect(mnuMDISearch, &QAction::triggered, this,
            [this] { ctx_.platform.help.Search(HelpFile(), ""); });
    connect(mnuMDIHelpHelp, &QAction::triggered, this, [this] { ctx_.platform.help.HelpOnHelp(); });
    connect(mnuMDIAbout, &QAction::triggered, this, [this] { ShowAboutDialog(ctx_); });
    ShowMainMenus();
}

// Joins the two parts without a separator, so one of them has to carry it.
std::string mdiQMMain::HelpFile() const {
    return ctx_.state().ProgramDir + std::string(core::windows_text::kHelpFile);
}

}  // namespace ui
