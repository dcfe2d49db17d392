#include "ui/admin/frmDirectory.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/admin/messages.h"
#include "core/admin/storage_dir.h"
#include "core/common/text.h"
#include "platform/qt/twips.h"
#include "ui/admin/admin_support.h"
#include "ui/admin/frmNewDir.h"
#include "ui/common/dialog_support.h"
#include "ui/common/main_window.h"
#include "ui/common/ui_context.h"
#include "ui/windows/frmTemplate.h"

namespace ui {

frmDirectory::frmDirectory(UiContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), old_(ctx.state().StorageDir) {
    namespace msg = core::adminmsg;
    setObjectName("frmDirectory");
    setWindowTitle(Q(msg::kDirectoryTitle));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    lblDirectoryCaption = new QLabel(Q(msg::kDirectoryLabel), this);
    lblDirectoryCaption->setObjectName("lblDirectoryCaption");
    lblDirectory = new QLabel(this);
    lblDirectory->setObjectName("lblDirectory");
    lblDirectory->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblDirectory->setAutoFillBackground(true);
    QPalette white = lblDirectory->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    lblDirectory->setPalette(white);
    lblDirectory->setMinimumWidth(platform::TwipsToPixelsX(4800));
    lblDirectory->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cmdDirectory = new QPushButton(Q(msg::kDirectoryBrowseButton), this);
    cmdDirectory->setObjectName("cmdDirectory");
    cmdDirectory->setFixedWidth(cmdDirectory->fontMetrics().horizontalAdvance("....") + 16);
    lblNote = new QLabel(Q(msg::kDirectoryNote), this);
    lblNote->setObjectName("lblNote");
    lblNote->setStyleSheet("color: #0000ff");
    cmdDirectoriesOK = new QPushButton(Q(msg::kDirectorySaveButton), this);
    cmdDirectoriesOK->setObjectName("cmdDirectoriesOK");
    cmdDirectoriesCancel = new QPushButton(Q(msg::kDirectoryCancelButton), this);
    cmdDirectoriesCancel->setObjectName("cmdDirectoriesCancel");

    auto* directory = new QHBoxLayout;
    directory->addWidget(lblDirectory, 1);
    directory->addWidget(cmdDirectory);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdDirectoriesOK);
    buttons->addWidget(cmdDirectoriesCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblDirectoryCaption);
    layout->addLayout(directory);
    layout->addWidget(lblNote);
    layout->addLayout(buttons);

    connect(cmdDirectory, &QPushButton::clicked, this, &frmDirectory::Browse);
    connect(cmdDirectoriesOK, &QPushButton::clicked, this, &frmDirectory::Save);
    connect(cmdDirectoriesCancel, &QPushButton::clicked, this, &frmDirectory::Cancel);

    SetChosenDirectory(old_);
    PrepareDialog(this, ctx_.state().ProgramDir);
    cmdDirectoriesOK->setDefault(true);
    cmdDirectoriesOK->setFocus();
}

std::string frmDirectory::ChosenDirectory() const { return NativePath(lblDirectory->text()); }

void frmDirectory::SetChosenDirectory(const std::string& dir) {
    lblDirectory->setText(PathText(dir));
}

void frmDirectory::Browse() {
    frmNewDir browser(ctx_, old_, this);
    browser.exec();
    if (browser.Chosen()) SetChosenDirectory(*browser.Chosen());
    // The keys go back to this dialog, whatever the window manager chose.
    activateWindow();
    cmdDirectoriesOK->setFocus();
}

frmDirectory::Outcome frmDirectory::Run() {
    for (;;) {
        saving_ = false;
        exec();
        if (!saving_) return outcome_;
        // The questions after Save are asked with the dialog out of sight; a
        // cancelled note brings it back with its Cancel button ready.
        if (ctx_.main != nullptr) ctx_.main->RepaintBars();
        if (CompleteSave()) return outcome_;
        cmdDirectoriesCancel->setFocus();
    }
}

void frmDirectory::Save() {
    namespace msg = core::adminmsg;
    platform::MessageBoxes& boxes = ctx_.platform.messages;
    const std::string chosen = core::ChosenDirectory(ChosenDirectory());
    if (core::Trim(chosen) == core::Trim(old_)) {
        Cancel();
        return;
    }
    if (boxes.Show(msg::Box(msg::kProceed)) != platform::Answer::Yes) {
        cmdDirectoriesCancel->setFocus();
        return;
    }
    // The diary is closed with its own rules before any file moves, while
    // the dialog is still up; the rest happens once it is hidden.
    if (ctx_.entry != nullptr) ctx_.entry->CloseDiary();
    chosen_ = chosen;
    saving_ = true;
    done(QDialog::Accepted);
}

bool frmDirectory::CompleteSave() {
    namespace msg = core::adminmsg;
    platform::MessageBoxes& boxes = ctx_.platform.messages;
    const std::string& chosen = chosen_;
    std::vector<std::string> movedNames;
    if (boxes.Show(msg::Box(msg::kMoveFilesNow)) == platform::Answer::Yes) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The setting is written once every file is copied and before any
        // original goes, so that a program stopped in between starts in the
        // complete new directory; not written, the copies go again.
        const core::Status moved =
            core::MoveDiaryFiles(ctx_.platform.files, old_, chosen, &movedNames, [&] {
                return core::SaveStorageDirectory(ctx_.platform.settings, ctx_.platform.files, old_,
                                                  chosen, {});
            });
        QApplication::restoreOverrideCursor();
        const core::StatusCode code = moved.code;
        // Originals left behind: the new directory is complete and set.
        if (moved.Ok() || code == core::MoveCode::OriginalsLeft) ctx_.state().StorageDir = chosen;
        if (!moved.Ok()) {
            boxes.Show(moved.message);
            if (code == core::MoveCode::NamesTaken) return false;
            Finish(code == core::MoveCode::DiskFull ? Outcome::KeepRunning : Outcome::EndProgram);
            return true;
        }
        Finish(Outcome::EndProgram);
        return true;
    } else if (boxes.Show(msg::Box(msg::kMoveManually)) != platform::Answer::Ok) {
        return false;
    }
    // A setting that was not written ends the program on the fatal message
    // instead of as if all went well.
    const core::Status saved = core::SaveStorageDirectory(
        ctx_.platform.settings, ctx_.platform.files, old_, chosen, movedNames);
    if (saved.Ok())
        ctx_.state().StorageDir = chosen;
    else
        boxes.Show(saved.message);
    Finish(Outcome::EndProgram);
    return true;
}

void frmDirectory::Cancel() { Finish(Outcome::Unchanged); }

void frmDirectory::Finish(Outcome outcome) {
    outcome_ = outcome;
    HideAndRepaint(this, ctx_);
    if (outcome == Outcome::EndProgram)
        accept();
    else
        reject();
}

}  // namespace ui
