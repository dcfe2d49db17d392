#include "platform/qt/window_focus.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QWidget>

namespace platform {
namespace {

// Windows that take the keyboard while they are up: every modal window
// (dialogs, messages, the calendar), and the program's other framed
// windows (the help viewer, the scratchpad); not menus, tooltips, the
// splash picture or small frameless panels.
bool TakesTheKeyboard(const QWidget* widget) {
    if (!widget->isWindow() || qobject_cast<const QMainWindow*>(widget) != nullptr) return false;
    if (widget->isModal()) return true;
    const Qt::WindowType type = widget->windowType();
    return (type == Qt::Window || type == Qt::Dialog) &&
           !widget->windowFlags().testFlag(Qt::FramelessWindowHint);
}

}  // namespace

QWidget* OpenerWindow(const QWidget* opening) {
    auto usable = [opening](QWidget* window) {
        return window != nullptr && window != opening && window->isVisible() &&
               !(opening != nullptr && opening->isAncestorOf(window));
    };
    if (QWidget* modal = QApplication::activeModalWidget(); usable(modal)) return modal;
    if (QWidget* active = QApplication::activeWindow(); usable(active)) return active;
    if (opening != nullptr && opening->parentWidget() != nullptr) {
        if (QWidget* parent = opening->parentWidget()->window(); usable(parent)) return parent;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(window) != nullptr && usable(window)) return window;
    }
    return nullptr;
}

FocusReturn::FocusReturn() { qApp->installEventFilter(this); }

FocusReturn::~FocusReturn() { qApp->removeEventFilter(this); }

bool FocusReturn::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Hide) || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (!TakesTheKeyboard(widget)) return false;
    if (type == QEvent::Show) {
        Shown(widget);
    } else if (!event->spontaneous()) {
        // A window the window manager hid (minimised) has not closed.
        Hidden(widget);
    }
    return false;
}

void FocusReturn::Shown(QWidget* window) {
    open_.removeIf([window](const Opened& opened) {
        return opened.window == nullptr || opened.window == window;
    });
    QWidget* opener = OpenerWindow(window);
    open_.append(Opened{window, opener, opener != nullptr ? opener->focusWidget() : nullptr});
}

void FocusReturn::Hidden(QWidget* window) {
    Opened closed;
    for (qsizetype i = 0; i < open_.size(); ++i) {
        if (open_[i].window == window) {
            closed = open_.takeAt(i);
            break;
        }
    }
    if (closed.window == nullptr) return;
    QWidget* target = closed.opener;
    // The opener may have gone meanwhile (a dialog that hid before its
    // message closed): then the keyboard goes where a new window would go.
    if (target == nullptr || !target->isVisible()) target = OpenerWindow(window);
    if (target == nullptr) return;
    // A modal window still on show keeps the keyboard.
    if (QWidget* modal = QApplication::activeModalWidget();
        modal != nullptr && modal != window && modal != target && !modal->isAncestorOf(target))
        target = modal;
    target->activateWindow();
    // Activation gives the focus back to the window's own focus widget,
    // which may have moved on purpose while the dialog was up; only a
    // window that lost it altogether gets back the one it had.
    QWidget* focus = closed.focus;
    if (target->focusWidget() == nullptr && focus != nullptr && focus->window() == target &&
        focus->isVisible() && focus->isEnabled())
        focus->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace platform
