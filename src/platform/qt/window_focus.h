#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace platform {

// The window that a dialog or message opening now belongs to: the modal
// window on top, else the active window, else the parent of `opening`, else
// the program's main window. Never `opening` itself nor a hidden window;
// null when no window of the program is on show.
QWidget* OpenerWindow(const QWidget* opening = nullptr);

// Gives the keyboard back when a dialog, message or other window of the
// program closes. The real platform (QtPlatform) installs one on the
// application for the whole run, as do the tests that check it. As such a
// window shows, it notes the window it belongs to and where that window's
// focus was; as it hides, that window is made active again, its focus
// where it was. Left to itself, a window manager often activates nothing:
// when a dialog hides just before showing its message, or when a message
// had no parent, the keyboard then goes nowhere until the user clicks.
class FocusReturn : public QObject {
  public:
    FocusReturn();
    ~FocusReturn() override;
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Opened {
        QPointer<QWidget> window;
        QPointer<QWidget> opener;
        QPointer<QWidget> focus;
    };
    void Shown(QWidget* window);
    void Hidden(QWidget* window);

    QList<Opened> open_;
};

}  // namespace platform
