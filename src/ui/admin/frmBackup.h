#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace ui {

struct UiContext;

// Copies the open diary's data file to a floppy disk in drive A: or B:.
// Stays open after a failure so the user can put a disk in and try again.
class frmBackup : public QDialog {
    Q_OBJECT
  public:
    explicit frmBackup(UiContext& ctx, QWidget* parent = nullptr);

    // True once a copy was made.
    bool BackedUp() const { return backedUp_; }

    QLabel* lblDrive;
    QComboBox* cboDrive;
    QPushButton* cmdBackupOK;
    QPushButton* cmdBackupCancel;

  private:
    void Backup();
    void Cancel();

    UiContext& ctx_;
    bool backedUp_ = false;
};

}  // namespace ui
