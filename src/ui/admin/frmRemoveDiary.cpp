/*
 * Takes the user through the checks that come before a diary's removal, and sets confirmed_ only
 * when all have passed. The constructor reads the open slot's header and leaves out the password
 * box if the header holds no password. Remove converts the typed text, has it checked against the
 * slot and asks the last question. A failed check leaves the dialog open for another try, but a
 * slot outside the catalogue cancels it.
 */
#include "ui/admin/frmRemoveDiary.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/admin/messages.h"
#include "core/admin/remove_diary.h"
#include "core/storage/diary_file.h"
#include "platform/qt/twips.h"
#include "ui/admin/admin_support.h"
#include "ui/common/dialog_support.h"
#include "ui/common/ui_context.h"

namespace ui {

namespace {
// The box's maximum length, so a sixteenth character is not taken.
constexpr int kPasswordLength = 15;
}  // namespace

frmRemoveDiary::frmRemoveDiary(UiContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    namespace msg = core::adminmsg;
    setObjectName("frmRemoveDiary");
    setWindowTitle(Q(msg::kRemoveTitle));

    pnlWarning = new QFrame(this);
    pnlWarning->setObjectName("pnlWarning");
    pnlWarning->setFrameStyle(QFrame::Panel | QFrame::Raised);
    lblWarning = new QLabel(Q(msg::kRemoveWarning), pnlWarning);
    lblWarning->setObjectName("lblWarning");
    lblWarning->setWordWrap(true);
    QFont bold = lblWarning->font();
    bold.setBold(true);
    lblWarning->setFont(bold);
    lblWarning->setStyleSheet("color: #c00000");
    auto* warning = new QVBoxLayout(pnlWarning);
    warning->addWidget(lblWarning);

    lblRemove = new QLabel(Q(msg::kRemoveLabel), this);
    lblRemove->setObjectName("lblRemove");
    lblRemove->setWordWrap(true);
    lblRemove->setMinimumWidth(platform::TwipsToPixelsX(4200));
    txtRemovePassword = new QLineEdit(this);
    txtRemovePassword->setObjectName("txtRemovePassword");
    MakePasswordBox(txtRemovePassword, kPasswordLength);
    txtRemovePassword->installEventFilter(this);

    cmdRemoveOK = new QPushButton(Q(msg::kRemoveButton), this);
    cmdRemoveOK->setObjectName("cmdRemoveOK");
    cmdRemoveCancel = new QPushButton(Q(msg::kCancelButton), this);
    cmdRemoveCancel->setObjectName("cmdRemoveCancel");
    imgRemoveOK = MakePictureButton(this, "imgRemoveOK", QStyle::SP_TrashIcon);
    imgRemoveCancel = MakePictureButton(this, "imgRemoveCancel", QStyle::SP_DialogCancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlWarning);
    layout->addWidget(lblRemove);
    layout->addWidget(txtRemovePassword);
    layout->addLayout(PictureButtonRow(imgRemoveOK, cmdRemoveOK, imgRemoveCancel, cmdRemoveCancel));

    connect(cmdRemoveOK, &QPushButton::clicked, this, &frmRemoveDiary::Remove);
    connect(imgRemoveOK, &QToolButton::clicked, this, &frmRemoveDiary::Remove);
    connect(cmdRemoveCancel, &QPushButton::clicked, this, &frmRemoveDiary::Cancel);
    connect(imgRemoveCancel, &QToolButton::clicked, this, &frmRemoveDiary::Cancel);

    // A diary without password asks only the question.
    const int slot = ctx_.state().OpenSlot;
    // Slots count from 1: with a count of 3, slots 1 to 3 are read, while 0 or 4 leaves the header
    // empty.
    std::string header = slot >= 1 && slot <= ctx_.session.catalog.count
                             ? ctx_.session.catalog.Slot(slot).header
                             : std::string();
    if (core::DiaryHeader(header).Password().empty()) {
        // Hidden before PrepareDialog, which fixes the dialog's size from its layout; hidden
        // later, the box would leave its space behind.
        txtRemovePassword->hide();
        lblRemove->setText(Q(msg::kRemoveLabelNoPassword));
    }
    PrepareDialog(this, ctx_.state().ProgramDir);
    // The dialog is not on screen yet, so isVisible would be false for the box in either case;
    // isVisibleTo tells whether it was hidden above.
    if (txtRemovePassword->isVisibleTo(this))
        txtRemovePassword->setFocus();
    else
        cmdRemoveOK->setFocus();
}

// Enter in the password box only moves the focus to the Remove button. Returning true keeps the
// key from QDialog, which would otherwise press the default button, so the removal takes one more
// deliberate press.
bool frmRemoveDiary::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtRemovePassword && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdRemoveOK->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmRemoveDiary::Remove() {
    const int slot = ctx_.state().OpenSlot;
    if (slot < 1 || slot > ctx_.session.catalog.count) {
        Cancel();
        return;
    }
    std::string typed;
    // TypedText has already told the user about the character; the typed text stays for
    // correction.
    if (!TypedText(ctx_, txtRemovePassword->text(), typed)) return;
    // Also runs when the password box is hidden; the typed text is then empty.
    const core::Status password = core::CheckRemovePassword(ctx_.session, slot, typed);
    if (!password.Ok()) {
        ctx_.platform.messages.Show(password.message);
        txtRemovePassword->clear();
        cmdRemoveCancel->setFocus();
        return;
    }
    // Any answer but Yes keeps the dialog open with the focus on Cancel, and confirmed_ stays
    // false.
    if (ctx_.platform.messages.Show(core::RemoveQuestionFor(ctx_.session.catalog, slot)) !=
        platform::Answer::Yes) {
        cmdRemoveCancel->setFocus();
        return;
    }
    confirmed_ = true;
    HideAndRepaint(this, ctx_);
    accept();
}

void frmRemoveDiary::Cancel() {
    HideAndRepaint(this, ctx_);
    reject();
}

}  // namespace ui
