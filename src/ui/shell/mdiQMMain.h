#pragma once

#include <QList>
#include <array>
#include <optional>

#include "core/shell/catalogue.h"
#include "ui/common/main_window.h"

class QAction;
class QLabel;
class QListWidget;
class QMdiArea;
class QMenu;
class QScrollBar;
class QStatusBar;
class QToolBar;

namespace ui {

struct UiContext;

// The toolbar's buttons, in their order from the left.
enum class ToolbarKey {
    New = 1,
    Open,
    Print,
    Find,
    Detail,
    Export,
    Import,
    Pad,
    Prefs,
    Spelling,
    Exit
};

// The main window: the frame around the entry window, with the toolbar, the
// status bar and the menus shown while no diary is open.
class mdiQMMain : public MainWindow {
    Q_OBJECT
  public:
    explicit mdiQMMain(UiContext& ctx, QWidget* parent = nullptr);
    ~mdiQMMain() override;

    // The start-up sequence: placement, directories, repairs and scan, the
    // graphics list, the bars for the number of diaries, the calendar. False
    // after the fatal start-up message; the program then ends.
    bool Load();
    // Runs once, after the splash has gone: the welcome dialog when there is
    // no diary, otherwise the open flow.
    void FirstActivation();
    // A diary to open at first activation instead of asking (the --open
    // option). Its password, when it has one, must be given and right;
    // otherwise the open dialog asks as usual.
    void SetStartupDiary(const std::string& diary, const std::string& password);

    // Toolbar buttons by position, 1 to 11.
    void SetToolbarButtonEnabled(int position, bool enabled) override;
    bool ToolbarButtonEnabled(int position) const;
    QAction* ToolbarButton(int position) const;
    // "New" button, "&New diary" item and the entry window's New Diary.
    void SetNewDiaryEnabled(bool enabled) override;

    void ShowNoDiary() override;
    void RepaintBars() override;
    QMdiArea* Workspace() override;
    void ShowMenus(const QList<QMenu*>& menus) override;
    void ShowMainMenus();

    void RunOpenFlow() override;
    void ReopenDiary(int slot, std::shared_ptr<const core::seal::SealKeys> keys) override;
    void RunNewDiaryFlow() override;
    void CloseMainWindow() override;
    void ToolbarClick(ToolbarKey button);
    // The focus goes to txtEntry, then to the scroll bar, which keeps it.
    void FocusReturn() override;

    core::Placement CurrentPlacement() const override;
    void SetPlacement(const core::Placement& placement) override;
    void ShowEntryDate(const QString& caption) override;
    void ShowBookmark(const QString& bookmark) override;
    void ApplyStatusLook(const std::string& header) override;
    void FollowEntry(long shown, long lastRecord) override;
    std::vector<std::string> GraphicNames() const override;

    // The status bar's parts that show the entry on show.
    QLabel* lblDate = nullptr;
    QScrollBar* scrEntries = nullptr;
    QLabel* lblBookmark = nullptr;
    // The margin pictures found at start, kept hidden.
    QListWidget* lstFiles = nullptr;
    // Set while the bar is moved to follow the entry, not by the user.
    bool IgnoreScrollChange = false;

    QToolBar* tlbToolbar;
    QStatusBar* pnlStatus;
    QLabel* pnlScroll;

    QMenu* mnuMDIFile;
    QMenu* mnuMDIHelp;
    QAction* mnuMDINew;
    QAction* mnuMDIOpen;
    QAction* mnuMDIConvert;
    QAction* mnuMDIDate;
    QAction* mnuMDIDirectories;
    QAction* mnuMDIExit;
    QAction* mnuMDIContents;
    QAction* mnuMDISearch;
    QAction* mnuMDIHelpHelp;
    QAction* mnuMDIAbout;

  signals:
    // The first activation's work is done: the diary named at start is open
    // (or the dialogs it led to are over).
    void StartupDone();

  protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The open flow; `slot` set opens that diary without the open list.
    void OpenFlow(int slot, std::shared_ptr<const core::seal::SealKeys> keys);
    // The normal place asked for while the window is maximised.
    std::optional<core::Placement> pendingNormal_;
    void BuildToolbar();
    void BuildStatusBar();
    void BuildMenus();
    void ScrollDragged(int value);
    void ScrollChanged(int value);
    std::string HelpFile() const;

    UiContext& ctx_;
    QMdiArea* workspace_;
    std::array<QAction*, 12> buttons_{};  // index 0 unused
    int startState_ = 0;
    bool firstShown_ = false;
    bool firstActivationDone_ = false;
    bool closed_ = false;
    std::string startupDiary_;
    std::string startupPassword_;
};

}  // namespace ui
