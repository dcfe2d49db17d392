#pragma once

#include <QKeySequence>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>

#include "core/search/details.h"
#include "core/storage/diary_file.h"
#include "core/storage/open_diary.h"
#include "core/windows/entry_rules.h"
#include "platform/progress.h"

class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QProgressBar;

namespace ui {

struct UiContext;
class frmCalendar;

// The entry window: the one child of the main window while a diary is open.
// It shows the entry on show, enforces the permanence of past entries and
// carries the menus that replace the main window's. Whatever touches the
// diary's files is a core routine it calls.
class frmTemplate : public QWidget {
    Q_OBJECT
  public:
    explicit frmTemplate(UiContext& ctx, QWidget* parent = nullptr);
    ~frmTemplate() override;

    QPlainTextEdit* txtEntry;
    QLabel* imgEntry;
    QListWidget* lstBookmarks;
    QListWidget* lstKeywords;
    QFrame* pnlAdjust;
    QLabel* lblAdjust;
    QProgressBar* prgAdjust;

    QMenu* mnuFile;
    QMenu* mnuEdit;
    QMenu* mnuMove;
    QMenu* mnuTools;
    QMenu* mnuHelp;

    QAction* mnuNewDiary;
    QAction* mnuOpenDiary;
    QAction* mnuCloseDiary;
    QAction* mnuExport;
    QAction* mnuImport;
    QAction* mnuExportFormats;
    QAction* mnuImportFormats;
    QAction* mnuConvert;
    QAction* mnuBackUp;
    QAction* mnuPrint;
    QAction* mnuPassword;
    QAction* mnuSetDate;
    QAction* mnuRemoveDiary;
    QAction* mnuDirectories;
    QAction* mnuExit;
    QAction* mnuCut;
    QAction* mnuCopy;
    QAction* mnuPaste;
    QAction* mnuBack15;
    QAction* mnuBack1;
    QAction* mnuAhead1;
    QAction* mnuAhead15;
    QAction* mnuFirstEntry;
    QAction* mnuLastEntry;
    QAction* mnuCalendar;
    QAction* mnuFind;
    QAction* mnuDetails;
    QAction* mnuSpelling;
    QAction* mnuPrefs;
    QAction* mnuSratchpad;
    QAction* mnuContents;
    QAction* mnuSearch;
    QAction* mnuHelpHelp;
    QAction* mnuAbout;

    QList<QMenu*> Menus() const;

    // The open diary's bookmark and keyword lists, which lstBookmarks and
    // lstKeywords show; the details and find dialogs work on these.
    core::DetailLists details;
    // Puts `details` into lstBookmarks and lstKeywords again.
    void ShowDetailLists();

    // The open flow's preparation: the entry the diary opened on (the entry
    // on show), its text (as the program's own change) and the bookmark and
    // keyword lists. A closing while it runs does no closing work.
    void PrepareFromEntry();
    // The open flow's showing: placement, appearance, navigation, the window
    // maximised in the workspace with its menus, the caret or the scratchpad.
    void ShowForOpen();
    void SetNewDiaryEnabled(bool enabled);

    void SaveIfChanged();
    // Shows the entry on show (state.Shown), just read.
    void ShowEntry();
    // Moves to the entry of `record` and shows it with the navigation; a
    // failed read (its message shown) keeps the entry on show. False then.
    bool ShowRecord(long record);
    void UpdateNavigation();
    // Applies the diary's fonts, colours, caption and graphic; when a diary
    // opens, also the main window's placement from the header.
    void ApplyAppearance(bool placeMainWindow = false);
    void LayoutEntryWindow();
    // The closing of the entry window with the core's closing sequence
    // (not while the window is being prepared); ends with the main window's
    // no-diary state. The window is deleted later.
    void CloseDiary();

    // One command of the user's in hand: a menu item, a toolbar button, a
    // move of the scroll bar. The save question asked in it holds until it
    // ends, so that a closing inside the same command does not ask twice,
    // while whatever is changed after it is asked about (or saved) again.
    // Commands may nest; the outermost one's end clears the mark. The window
    // may be gone by then.
    class Command {
      public:
        explicit Command(frmTemplate* window);
        ~Command();
        Command(const Command&) = delete;
        Command& operator=(const Command&) = delete;

      private:
        QPointer<frmTemplate> window_;
    };

    // Whether the save question was asked in the command in hand: the
    // closing then does not ask it again.
    bool SaveAsked() const { return saveAsked_; }

    // Spell Check as the Tools item runs it. The toolbar's button has run
    // the save check already in its own command and passes false. True when
    // the text went to the spelling dialog, false after one of the two
    // refusals.
    bool SpellCheck(bool saveCheckFirst = true);
    // Updates the Edit items from the selection, the clipboard and the
    // permanence rule, as each opening of the Edit menu does.
    core::EditMenuState UpdateEditMenu();

    // The progress panel shown while the data file is rebuilt.
    platform::Progress& AdjustProgress();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void ShowCaption(const core::DiaryHeader& header);
    class AdjustPanel;
    class Closing;

    core::SessionState& State();
    bool DiaryOpen() const;
    bool Permanent();
    // The text of txtEntry in the diaries' code page.
    std::string EntryText() const;
    // Replaces the text as the program's own change (ignoreNextChange_).
    void SetEntryText(const std::string& text);
    void EntryChanged();
    bool IsCharacterKey(const QKeyEvent* key) const;
    bool OwnShortcut(const QKeyEvent* key) const;

    // Built from the one table of entry_menus.cpp.
    void BuildMenus();
    void RunCommand(bool saveFirst, void (*command)(UiContext&));

    void Cut();
    void Copy();
    void Paste();
    void Move(long (*move)(long shown, long lastRecord));
    void GotoCalendar();
    void SpellingHandOver();
    void ChangePassword();
    void Find();
    enum class HelpCommand { Contents, Search, HelpOnHelp };
    void Help(HelpCommand command);
    void SaveText(const std::string& text);

    void SetEntryColours(bool past);
    bool LoadGraphic();
    void ShowBookmarkLabel();
    QString DateCaption() const;
    void CaretToStart();
    void CaretToEnd();

    UiContext& ctx_;
    std::unique_ptr<AdjustPanel> adjust_;
    std::unique_ptr<frmCalendar> ownCalendar_;
    QPixmap graphic_;
    QString lastText_;
    bool closing_ = false;
    bool preparing_ = false;
    bool saveAsked_ = false;
    // How many commands are in hand (Command).
    int commands_ = 0;
    // The next change of the text is the program's own, not the user's.
    bool ignoreNextChange_ = false;
};

}  // namespace ui
