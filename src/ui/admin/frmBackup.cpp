#include "ui/admin/frmBackup.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/admin/backup.h"
#include "core/admin/messages.h"
#include "ui/admin/admin_support.h"
#include "ui/common/dialog_support.h"
#include "ui/common/ui_context.h"

namespace ui {

frmBackup::frmBackup(UiContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    namespace msg = core::adminmsg;
    setObjectName("frmBackup");
    setWindowTitle(Q(msg::kBackupTitle));
    // No control box: the buttons are the only ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    lblDrive = new QLabel(Q(msg::kBackupLabel), this);
    lblDrive->setObjectName("lblDrive");
    cboDrive = new QComboBox(this);
    cboDrive->setObjectName("cboDrive");
    cboDrive->addItems({"A:", "B:"});
    cboDrive->setCurrentIndex(0);
    cmdBackupOK = new QPushButton(Q(msg::kBackupButton), this);
    cmdBackupOK->setObjectName("cmdBackupOK");
    cmdBackupOK->setDefault(true);
    cmdBackupCancel = new QPushButton(Q(msg::kBackupCancelButton), this);
    cmdBackupCancel->setObjectName("cmdBackupCancel");

    auto* drive = new QHBoxLayout;
    drive->addWidget(lblDrive);
    drive->addWidget(cboDrive);
    drive->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdBackupOK);
    buttons->addWidget(cmdBackupCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(drive);
    layout->addLayout(buttons);

    connect(cmdBackupOK, &QPushButton::clicked, this, &frmBackup::Backup);
    connect(cmdBackupCancel, &QPushButton::clicked, this, &frmBackup::Cancel);
    // Wide enough for its title to show whole.
    QFont title = font();
    title.setBold(true);
    setMinimumWidth(QFontMetrics(title).horizontalAdvance(windowTitle()) + 160);
    PrepareDialog(this, ctx_.state().ProgramDir);
    cmdBackupOK->setFocus();
}

void frmBackup::Backup() {
    const int slot = ctx_.state().OpenSlot;
    if (slot < 1 || slot > ctx_.session.catalog.count) {
        Cancel();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const core::Status status = core::BackupToDrive(
        ctx_.platform.files, ctx_.platform.drives, cboDrive->currentText().toStdString(),
        ctx_.state().StorageDir, ctx_.session.catalog.Slot(slot).fileName);
    QApplication::restoreOverrideCursor();
    if (!status.Ok()) {
        ctx_.platform.messages.Show(status.message);
        // With no disk in the drive the user puts one in and tries again.
        if (status.error == platform::FileError::DiskNotReady)
            cmdBackupOK->setFocus();
        else
            cmdBackupCancel->setFocus();
        return;
    }
    backedUp_ = true;
    ctx_.platform.messages.Show(core::adminmsg::Box(core::adminmsg::kBackedUp));
    Cancel();
}

void frmBackup::Cancel() {
    HideAndRepaint(this, ctx_);
    if (backedUp_)
        accept();
    else
        reject();
}

}  // namespace ui
