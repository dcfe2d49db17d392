#pragma once

#include <QList>
#include <QMainWindow>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "core/common/shared_state.h"

class QMdiArea;
class QMenu;

namespace ui {

// What the entry window and the dialogs may ask of the main window. They
// hold this and never the main window's own class, so the windows below
// depend on it one way and the main window (which opens them all) on them.
class MainWindow : public QMainWindow {
  public:
    using QMainWindow::QMainWindow;

    // Toolbar buttons by position, 1 to 11.
    virtual void SetToolbarButtonEnabled(int position, bool enabled) = 0;
    // "New" button, "&New diary" item and the entry window's New Diary.
    virtual void SetNewDiaryEnabled(bool enabled) = 0;
    virtual void ShowNoDiary() = 0;
    virtual void RepaintBars() = 0;
    virtual QMdiArea* Workspace() = 0;
    virtual void ShowMenus(const QList<QMenu*>& menus) = 0;
    // Asks which diary to open (the open list) and opens it.
    virtual void RunOpenFlow() = 0;
    // Opens diary `slot` again without asking, with the keys its seal was
    // opened with before (none for a classic diary).
    virtual void ReopenDiary(int slot, std::shared_ptr<const core::seal::SealKeys> keys) = 0;
    virtual void RunNewDiaryFlow() = 0;
    virtual void CloseMainWindow() = 0;
    // The focus goes to txtEntry, then to the scroll bar, which keeps it.
    virtual void FocusReturn() = 0;
    virtual core::Placement CurrentPlacement() const = 0;
    virtual void SetPlacement(const core::Placement& placement) = 0;

    // The entry on show in the status bar: its date caption, and its
    // bookmark (hidden when there is none).
    virtual void ShowEntryDate(const QString& caption) = 0;
    virtual void ShowBookmark(const QString& bookmark) = 0;
    // The colours and fonts of those two parts, from the open diary's header.
    virtual void ApplyStatusLook(const std::string& header) = 0;
    // The entry scroll bar follows the entry on show: enabled, over records
    // 2 to `lastRecord`, at `shown`, without moving to another entry.
    virtual void FollowEntry(long shown, long lastRecord) = 0;
    // The margin pictures the start-up found in the program directory.
    virtual std::vector<std::string> GraphicNames() const = 0;
};

}  // namespace ui
