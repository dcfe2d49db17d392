/*
 * Lets the user pick a destination and copies the open diary's data file there. The list holds two
 * kinds of entry: drives, which carry no item data, and chosen folders, which carry their whole
 * path as item data. ChooseFolder adds the folders, and ShowDriveDir and Backup tell the kinds
 * apart by whether that data is empty. A change of selection refreshes the path label through the
 * combo box's signal. A finished copy and the Cancel button both end in Cancel, which turns
 * backedUp_ into the dialog's result.
 */
#include "ui/admin/frmBackup.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/admin/backup.h"
#include "core/admin/messages.h"
#include "core/common/text.h"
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
    cboDrive->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lblDriveDir = new QLabel(this);
    lblDriveDir->setObjectName("lblDriveDir");
    cmdBackupFolder = new QPushButton(Q(msg::kBackupFolderButton), this);
    cmdBackupFolder->setObjectName("cmdBackupFolder");
    // Enter pressed on this button then goes to the default button, the backup, instead of opening
    // the chooser; Space still presses it.
    cmdBackupFolder->setAutoDefault(false);
    cmdBackupOK = new QPushButton(Q(msg::kBackupButton), this);
    cmdBackupOK->setObjectName("cmdBackupOK");
    cmdBackupOK->setDefault(true);
    cmdBackupCancel = new QPushButton(Q(msg::kBackupCancelButton), this);
    cmdBackupCancel->setObjectName("cmdBackupCancel");

    auto* drive = new QHBoxLayout;
    drive->addWidget(lblDrive);
    drive->addWidget(cboDrive);
    drive->addWidget(cmdBackupFolder);
    drive->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdBackupOK);
    buttons->addWidget(cmdBackupCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(drive);
    layout->addWidget(lblDriveDir);
    layout->addLayout(buttons);

    connect(cmdBackupOK, &QPushButton::clicked, this, &frmBackup::Backup);
    connect(cmdBackupCancel, &QPushButton::clicked, this, &frmBackup::Cancel);
    connect(cmdBackupFolder, &QPushButton::clicked, this, &frmBackup::ChooseFolder);
    connect(cboDrive, &QComboBox::currentIndexChanged, this, &frmBackup::ShowDriveDir);
    ShowDriveDir();
    // Wide enough for its title to show whole.
    QFont title = font();
    title.setBold(true);
    // Kept as a member because ShowDriveDir sets a new fixed size later and must hold the same
    // lower bound. A bold title 200 pixels wide gives 360.
    titleWidth_ = QFontMetrics(title).horizontalAdvance(windowTitle()) + 160;
    setMinimumWidth(titleWidth_);
    PrepareDialog(this, ctx_.state().ProgramDir);
    cmdBackupOK->setFocus();
}

void frmBackup::Backup() {
    // Slots count from 1, so 0 or a number past the catalogue's count names no diary and there is
    // nothing to copy.
    const int slot = ctx_.state().OpenSlot;
    if (slot < 1 || slot > ctx_.session.catalog.count) {
        Cancel();
        return;
    }
    const std::string& fileName = ctx_.session.catalog.Slot(slot).fileName;
    // Empty for a drive letter, the whole path for a folder; this alone picks the copy function. A
    // folder's item text would not do, since it may be shortened.
    const QString folder = cboDrive->currentData().toString();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const core::Status status =
        folder.isEmpty() ? core::BackupToDrive(ctx_.platform.files, ctx_.platform.drives,
                                               cboDrive->currentText().toStdString(),
                                               ctx_.state().StorageDir, fileName)
                         : core::BackupToDirectory(ctx_.platform.files, ctx_.state().StorageDir,
                                                   fileName, core::WithSlash(NativePath(folder)));
    QApplication::restoreOverrideCursor();
    // A disk may have been put in or taken out since the drive was selected, so its path is looked
    // up again.
    ShowDriveDir();
    if (!status.Ok()) {
        ctx_.platform.messages.Show(status.message);
        // With no disk in the drive the user puts one in and tries again.
        if (status.error == platform::FileError::DiskNotReady)
            cmdBackupOK->setFocus();
        else
            cmdBackupCancel->setFocus();
        return;
    }
    // Must be set before Cancel runs, or the dialog would end as rejected although the copy
    // exists.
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

namespace {

// A long path keeps its start and its end, so the dialog stays a dialog.
QString Shortened(const QWidget* on, const QString& path, int characters) {
    // The limit is in pixels, estimated from the font's average character: at 7 pixels, 60
    // characters allow 420. A path that fits comes back unchanged.
    const QFontMetrics metrics(on->font());
    return metrics.elidedText(path, Qt::ElideMiddle, metrics.averageCharWidth() * characters);
}

}  // namespace

void frmBackup::ShowDriveDir() {
    QString where = cboDrive->currentData().toString();
    std::string dir;
    if (where.isEmpty() && ctx_.platform.drives.Directory(cboDrive->currentText().toStdString(),
                                                          dir) == platform::FileError::None) {
        where = PathText(dir);
    }
    lblDriveDir->setText(Shortened(lblDriveDir, where, 60));
    // ChooseFolder reads the whole path back from here, as the label's text may lack its middle.
    lblDriveDir->setToolTip(where);
    // The dialog is fixed in size; it takes the width the path needs.
    if (isVisible()) {
        // The first activate makes the size hint count the new text, the second places the
        // controls in the new size at once. A hint of 300 by 120 with a titleWidth_ of 360 gives
        // 360 by 120.
        layout()->activate();
        setFixedSize(sizeHint().expandedTo(QSize(titleWidth_, 0)));
        layout()->activate();
    }
}

void frmBackup::ChooseFolder() {
    QString start = lblDriveDir->toolTip();
    if (start.isEmpty()) start = QDir::homePath();
    QFileDialog chooser(this, Q(core::adminmsg::kBackupFolderTitle), start);
    chooser.setObjectName("dlgBackupFolder");
    // The program's own chooser, as its file dialogs are, so that it looks
    // and answers alike on every desktop.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly);
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return;
    const QString folder = chooser.selectedFiles().first();
    // A folder chosen again is the same item.
    int index = cboDrive->findData(folder);
    if (index < 0) {
        // The text is cut for the list; the data keeps the whole path for findData and Backup.
        // After A: and B: at 0 and 1, the first folder gets index 2.
        cboDrive->addItem(Shortened(cboDrive, folder, 30), folder);
        index = cboDrive->count() - 1;
        cboDrive->setItemData(index, folder, Qt::ToolTipRole);
    }
    // A changed index runs ShowDriveDir through the signal; the folder already selected sends
    // none, and its label is still right.
    cboDrive->setCurrentIndex(index);
    cmdBackupOK->setFocus();
}

}  // namespace ui
