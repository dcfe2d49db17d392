#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace ui {

struct UiContext;

// Copies the open diary's data file to drive A: or B: (the removable drives
// of the drives layer), or to a folder the user chooses, which joins the
// drive list. Stays open after a failure so the user can put a disk in and
// try again.
class frmBackup : public QDialog {
    Q_OBJECT
  public:
    explicit frmBackup(UiContext& ctx, QWidget* parent = nullptr);

    // True once a copy was made.
    bool BackedUp() const { return backedUp_; }

    QLabel* lblDrive;
    QComboBox* cboDrive;
    // Where the chosen drive leads (the whole path in its tooltip); empty
    // while it is not ready.
    QLabel* lblDriveDir;
    QPushButton* cmdBackupFolder;
    QPushButton* cmdBackupOK;
    QPushButton* cmdBackupCancel;

  private:
    void Backup();
    void Cancel();
    void ChooseFolder();
    void ShowDriveDir();

    UiContext& ctx_;
    bool backedUp_ = false;
    int titleWidth_ = 0;
};

}  // namespace ui
