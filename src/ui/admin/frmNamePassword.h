#pragma once

#include <QDialog>
#include <memory>
#include <optional>

#include "core/admin/name_password.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace ui {

struct UiContext;
class PanelProgress;

// Changing the open diary's name and password. Without the seal box (the
// preferences) it only collects and checks the new values, which the caller
// stores when the preferences are saved. With it (the entry window's Change
// Password) Save also stores them and seals, unseals or gives the sealed
// diary its new password, with a progress panel over the dialog.
class frmNamePassword : public QDialog {
    Q_OBJECT
  public:
    explicit frmNamePassword(UiContext& ctx, QWidget* parent = nullptr, bool offerSeal = false);
    ~frmNamePassword() override;

    // The checked values after Save (stored, with the seal box); nothing
    // after Cancel.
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
    // Only with the seal box; the current password only for a sealed diary.
    QLabel* lblCurrentPassword = nullptr;
    QLineEdit* txtCurrentPassword = nullptr;
    QCheckBox* chkSeal = nullptr;
    QLabel* lblSealWarning = nullptr;
    QFrame* pnlSealing = nullptr;
    QLabel* lblSealing = nullptr;
    QProgressBar* prgSealing = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildSealBox(QWidget* after);
    void UpdateSealBox();
    void Save();
    // Stores the checked values with their seal step; false when the dialog
    // stays open (a refusal: the user corrects and saves again).
    bool Store(const core::NameAndPassword& value);
    void Cancel();

    UiContext& ctx_;
    std::unique_ptr<PanelProgress> progress_;
    std::optional<core::NameAndPassword> result_;
    // Until the name box first has the keyboard: the window manager's
    // activation may hand it the focus as a Tab would, selecting the name.
    bool nameShown_ = false;
};

}  // namespace ui
