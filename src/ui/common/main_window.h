#pragma once

#include <QList>
#include <QMainWindow>

#include "core/common/shared_state.h"

class QLabel;
class QListWidget;
class QMdiArea;
class QMenu;
class QScrollBar;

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
    virtual void RunOpenFlow() = 0;
    virtual void RunNewDiaryFlow() = 0;
    virtual void CloseMainWindow() = 0;
    // The focus goes to txtEntry, then to the scroll bar, which keeps it.
    virtual void FocusReturn() = 0;
    virtual core::Placement CurrentPlacement() const = 0;
    virtual void SetPlacement(const core::Placement& placement) = 0;

    // The status bar's parts that show the entry on show.
    QLabel* lblDate = nullptr;
    QScrollBar* scrEntries = nullptr;
    QLabel* lblBookmark = nullptr;
    QListWidget* lstFiles = nullptr;
    // Set while the entry window moves the scroll bar itself.
    bool IgnoreScrollChange = false;
};

}  // namespace ui
