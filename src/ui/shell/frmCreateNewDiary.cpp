/*
 * Asks for a name and a password typed twice, and has the core create the diary. Constructing the
 * dialog already leaves the session without an open diary. CreateNew converts the typed texts and
 * calls core::CreateDiary; on success the new slot becomes OpenSlot and the dialog is accepted, on
 * a refusal it stays open with the focus where the user has to act. An event filter on the three
 * fields handles Enter and tidies the name.
 */
#include "ui/shell/frmCreateNewDiary.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/common/text.h"
#include "core/shell/create_diary.h"
#include "platform/qt/twips.h"
#include "platform/qtcore/qstring_convert.h"
#include "ui/common/dialog_support.h"
#include "ui/common/shell_texts.h"
#include "ui/common/ui_context.h"
#include "ui/shell/mdiQMMain.h"

namespace ui {

namespace {
constexpr int kNameLength = 55;
constexpr int kPasswordLength = 15;
}  // namespace

frmCreateNewDiary::frmCreateNewDiary(UiContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("frmCreateNewDiary");
    setWindowTitle(texts::kCreateTitle);

    lblName = new QLabel(texts::kCreateNameLabel, this);
    lblName->setObjectName("lblName");
    lblPassword = new QLabel(texts::kCreatePasswordLabel, this);
    lblPassword->setObjectName("lblPassword");
    lblPasswordAgain = new QLabel(texts::kCreatePasswordAgainLabel, this);
    lblPasswordAgain->setObjectName("lblPasswordAgain");

    txtName = new QLineEdit(this);
    txtName->setObjectName("txtName");
    txtName->setMaxLength(kNameLength);
    txtName->setMinimumWidth(platform::TwipsToPixelsX(3600));
    // Enter and the loss of focus are delivered to the fields, not to the dialog, so the dialog
    // has to watch them through eventFilter.
    txtName->installEventFilter(this);
    for (int i = 0; i < 2; ++i) {
        txtPassword[i] = new QLineEdit(this);
        txtPassword[i]->setObjectName(QStringLiteral("txtPassword(%1)").arg(i));
        MakePasswordBox(txtPassword[i], kPasswordLength);
        txtPassword[i]->installEventFilter(this);
    }

    cmdCreateNew = new QPushButton(texts::kCreateButton, this);
    cmdCreateNew->setObjectName("cmdCreateNew");
    cmdCreateCancel = new QPushButton(texts::kCancelButton, this);
    cmdCreateCancel->setObjectName("cmdCreateCancel");
    imgCreateNew = MakePictureButton(this, "imgCreateNew", QStyle::SP_FileDialogNewFolder);
    imgCreateCancel = MakePictureButton(this, "imgCreateCancel", QStyle::SP_DialogCancelButton);

    auto* fields = new QGridLayout;
    fields->addWidget(lblName, 0, 0);
    fields->addWidget(txtName, 1, 0, 1, 2);
    fields->addWidget(lblPassword, 2, 0);
    fields->addWidget(lblPasswordAgain, 2, 1);
    fields->addWidget(txtPassword[0], 3, 0);
    fields->addWidget(txtPassword[1], 3, 1);
    // The two password boxes are alike, so they are as wide as each other.
    const int column =
        std::max(lblPassword->sizeHint().width(), lblPasswordAgain->sizeHint().width());
    // Both columns get the width of the wider label as their minimum and an equal stretch: labels
    // of 80 and 130 pixels give two columns of at least 130.
    for (int c = 0; c < 2; ++c) {
        fields->setColumnMinimumWidth(c, column);
        fields->setColumnStretch(c, 1);
    }
    QHBoxLayout* buttons =
        PictureButtonRow(imgCreateNew, cmdCreateNew, imgCreateCancel, cmdCreateCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(cmdCreateNew, &QPushButton::clicked, this, &frmCreateNewDiary::CreateNew);
    connect(imgCreateNew, &QToolButton::clicked, this, &frmCreateNewDiary::CreateNew);
    connect(cmdCreateCancel, &QPushButton::clicked, this, &frmCreateNewDiary::Cancel);
    connect(imgCreateCancel, &QToolButton::clicked, this, &frmCreateNewDiary::Cancel);

    // On loading.
    ctx_.state().OpenSlot = 0;
    // Cancel does not bring the former state back. After this dialog OpenSlot is either the new
    // diary's slot or 0, and the entry shown before is forgotten.
    ctx_.state().Shown = {};
    PrepareDialog(this, ctx_.state().ProgramDir);
    txtName->setFocus();
}

// Enter walks from the name to the first password, then to the second and on to the Create button.
// Losing the focus is only observed, not consumed, so the field still handles it itself.
bool frmCreateNewDiary::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == txtName)
                txtPassword[0]->setFocus();
            else if (watched == txtPassword[0])
                txtPassword[1]->setFocus();
            else if (watched == txtPassword[1])
                cmdCreateNew->setFocus();
            // Passed on, Enter would reach QDialog, which presses its default button, and the
            // diary would be created before the fields are filled in.
            return true;
        }
    }
    if (watched == txtName && event->type() == QEvent::FocusOut && !nameLeftOnce_) {
        // Only the first leave tidies the name; later edits stay as typed.
        nameLeftOnce_ = true;
        // A name that cannot be converted is left as typed.
        if (auto converted = platform::FromQString(txtName->text()))
            txtName->setText(platform::ToQString(core::ProperCase(core::Trim(*converted))));
    }
    return QDialog::eventFilter(watched, event);
}

void frmCreateNewDiary::CreateNew() {
    std::string name, password, passwordAgain;
    // The first text that cannot be converted ends the attempt, with the dialog still open and
    // nothing created.
    if (!TypedText(ctx_, txtName->text(), name) ||
        !TypedText(ctx_, txtPassword[0]->text(), password) ||
        !TypedText(ctx_, txtPassword[1]->text(), passwordAgain))
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The new diary is given the main window's present placement, or a default one when there is
    // no main window.
    const core::Placement placement =
        ctx_.main != nullptr ? ctx_.main->CurrentPlacement() : core::Placement{};
    const core::Result<int> created =
        core::CreateDiary(ctx_.session, name, password, passwordAgain, placement);
    // Restored before the result is looked at, so a message does not come up under the wait
    // cursor.
    QApplication::restoreOverrideCursor();
    if (created.Ok()) {
        // The result's value is the slot of the new diary. When the catalog is full with it, the
        // main window's command for another one is switched off.
        ctx_.state().OpenSlot = *created;
        if (ctx_.main != nullptr && ctx_.session.catalog.count >= core::kMaxDiaries)
            ctx_.main->SetNewDiaryEnabled(false);
        HideAndRepaint(this, ctx_);
        accept();
        return;
    }
    core::ShowIfAny(ctx_.platform.messages, created.status());
    // The code decides where the user goes on. Trouble with the name keeps it and selects it for
    // overtyping; a mismatch empties both password boxes, as either may hold the slip; a general
    // failure leads to Cancel. A status without a CreateResult shows its message, if it has one,
    // and moves no focus.
    if (const auto code = created.status().code.As<core::CreateResult>()) switch (*code) {
            case core::CreateResult::Created:
            case core::CreateResult::EmptyName:
            case core::CreateResult::NameInUse:
            case core::CreateResult::CharacterNotStorable:
                txtName->selectAll();
                txtName->setFocus();
                return;
            case core::CreateResult::PasswordMismatch:
                txtPassword[0]->clear();
                txtPassword[1]->clear();
                txtPassword[0]->setFocus();
                return;
            case core::CreateResult::Failed:
                cmdCreateCancel->setFocus();
                return;
        }
}

// Only closes the dialog; the typed texts are dropped with it.
void frmCreateNewDiary::Cancel() {
    HideAndRepaint(this, ctx_);
    reject();
}

}  // namespace ui
