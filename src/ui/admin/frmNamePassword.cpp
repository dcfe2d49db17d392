#include "ui/admin/frmNamePassword.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/admin/messages.h"
#include "core/storage/diary_file.h"
#include "platform/qt/twips.h"
#include "ui/admin/admin_support.h"
#include "ui/common/dialog_support.h"
#include "ui/common/ui_context.h"

namespace ui {

namespace {
constexpr int kNameLength = 55;
constexpr int kPasswordLength = 15;
}  // namespace

frmNamePassword::frmNamePassword(UiContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    namespace msg = core::adminmsg;
    setObjectName("frmNamePassword");
    setWindowTitle(Q(msg::kNamePasswordTitle));

    lblNamePassword = new QLabel(Q(msg::kNamePasswordLabel), this);
    lblNamePassword->setObjectName("lblNamePassword");
    lblNewName = new QLabel(Q(msg::kYourName), this);
    lblNewName->setObjectName("lblNewName");
    lblNewPassword = new QLabel(Q(msg::kNewPassword), this);
    lblNewPassword->setObjectName("lblNewPassword");
    lblNewPassword2 = new QLabel(Q(msg::kNewPasswordAgain), this);
    lblNewPassword2->setObjectName("lblNewPassword2");

    txtNewName = new QLineEdit(this);
    txtNewName->setObjectName("txtNewName");
    txtNewName->setMaxLength(kNameLength);
    txtNewName->setMinimumWidth(platform::TwipsToPixelsX(3600));
    txtNewPassword = new QLineEdit(this);
    txtNewPassword->setObjectName("txtNewPassword");
    MakePasswordBox(txtNewPassword, kPasswordLength);
    txtNewPassword2 = new QLineEdit(this);
    txtNewPassword2->setObjectName("txtNewPassword2");
    MakePasswordBox(txtNewPassword2, kPasswordLength);
    for (QLineEdit* box : {txtNewName, txtNewPassword, txtNewPassword2})
        box->installEventFilter(this);

    cmdNewOK = new QPushButton(Q(msg::kSaveButton), this);
    cmdNewOK->setObjectName("cmdNewOK");
    cmdNewCancel = new QPushButton(Q(msg::kCancelButton), this);
    cmdNewCancel->setObjectName("cmdNewCancel");
    imgNewOK = MakePictureButton(this, "imgNewOK", QStyle::SP_DialogSaveButton);
    imgNewCancel = MakePictureButton(this, "imgNewCancel", QStyle::SP_DialogCancelButton);

    auto* fields = new QGridLayout;
    fields->addWidget(lblNewName, 0, 0, 1, 2);
    fields->addWidget(txtNewName, 1, 0, 1, 2);
    fields->addWidget(lblNewPassword, 2, 0);
    fields->addWidget(lblNewPassword2, 2, 1);
    fields->addWidget(txtNewPassword, 3, 0);
    fields->addWidget(txtNewPassword2, 3, 1);
    for (int c = 0; c < 2; ++c) fields->setColumnStretch(c, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblNamePassword);
    layout->addLayout(fields);
    layout->addLayout(PictureButtonRow(imgNewOK, cmdNewOK, imgNewCancel, cmdNewCancel));

    connect(cmdNewOK, &QPushButton::clicked, this, &frmNamePassword::Save);
    connect(imgNewOK, &QToolButton::clicked, this, &frmNamePassword::Save);
    connect(cmdNewCancel, &QPushButton::clicked, this, &frmNamePassword::Cancel);
    connect(imgNewCancel, &QToolButton::clicked, this, &frmNamePassword::Cancel);

    // The open diary's name, caret after its last character; no password.
    const int slot = ctx_.state().OpenSlot;
    if (slot >= 1 && slot <= ctx_.session.catalog.count) {
        std::string header = ctx_.session.catalog.Slot(slot).header;
        txtNewName->setText(platform::ToQString(core::DiaryHeader(header).OwnerName()));
    }
    txtNewName->setCursorPosition(static_cast<int>(txtNewName->text().size()));
    PrepareDialog(this, ctx_.state().ProgramDir);
    txtNewName->setFocus();
}

bool frmNamePassword::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtNewName && event->type() == QEvent::FocusIn && !nameShown_) {
        nameShown_ = true;
        // The name is shown with the caret after it, never selected, so that
        // the first key typed adds to the name instead of replacing it.
        QTimer::singleShot(0, txtNewName, [this] {
            txtNewName->deselect();
            txtNewName->setCursorPosition(static_cast<int>(txtNewName->text().size()));
        });
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == txtNewName)
                txtNewPassword->setFocus();
            else if (watched == txtNewPassword)
                txtNewPassword2->setFocus();
            else
                cmdNewOK->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmNamePassword::Save() {
    std::string name, password, again;
    if (!TypedText(ctx_, txtNewName->text(), name) ||
        !TypedText(ctx_, txtNewPassword->text(), password) ||
        !TypedText(ctx_, txtNewPassword2->text(), again))
        return;
    core::Result<core::NameAndPassword> checked =
        core::CheckNameAndPassword(ctx_.session, ctx_.state().OpenSlot, name, password, again);
    if (!checked.Ok()) {
        ctx_.platform.messages.Show(checked.status().message);
        switch (static_cast<core::NamePasswordCode>(checked.status().code)) {
            case core::NamePasswordCode::EmptyName:
                txtNewName->setFocus();
                break;
            case core::NamePasswordCode::SealedPassword:
            case core::NamePasswordCode::PasswordMismatch:
                txtNewPassword->clear();
                txtNewPassword2->clear();
                txtNewPassword->setFocus();
                break;
            case core::NamePasswordCode::NameInUse:
            case core::NamePasswordCode::CannotStore:
                txtNewName->selectAll();
                txtNewName->setFocus();
                break;
        }
        return;
    }
    result_ = *checked;
    HideAndRepaint(this, ctx_);
    accept();
}

void frmNamePassword::Cancel() {
    result_.reset();
    HideAndRepaint(this, ctx_);
    reject();
}

}  // namespace ui
