#pragma once

#include <QDialog>
#include <optional>

#include "core/admin/name_password.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ui {

struct UiContext;

// Changing the open diary's name and password. It only collects and checks
// the new values; the caller stores them (the entry window at once, the
// preferences when they are saved).
class frmNamePassword : public QDialog {
    Q_OBJECT
  public:
    explicit frmNamePassword(UiContext& ctx, QWidget* parent = nullptr);

    // The checked values after Save; nothing after Cancel.
    const std::optional<core::NameAndPassword>& Result() const { return result_; }

    QLabel* lblNamePassword;
    QLabel* lblNewName;
    QLabel* lblNewPassword;
    QLabel* lblNewPassword2;
    QLineEdit* txtNewName;
    QLineEdit* txtNewPassword;
    QLineEdit* txtNewPassword2;
    QPushButton* cmdNewOK;
    QPushButton* cmdNewCancel;
    QToolButton* imgNewOK;
    QToolButton* imgNewCancel;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Save();
    void Cancel();

    UiContext& ctx_;
    std::optional<core::NameAndPassword> result_;
    // Until the name box first has the keyboard: the window manager's
    // activation may hand it the focus as a Tab would, selecting the name.
    bool nameShown_ = false;
};

}  // namespace ui
