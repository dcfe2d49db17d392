/*
 * Collects a new name and password for the open diary, checks them and, when built with the seal
 * box, stores them as well. Save converts the typed texts and has the core check them, then either
 * puts the focus on the box at fault or goes on to Store, which shows the progress panel while the
 * change is made. After construction, whether chkSeal exists tells the two modes apart;
 * txtCurrentPassword exists only when the diary is sealed too. result_ is filled only at the end
 * of a successful Save, and Cancel or a failed file operation empties it.
 */
#include "ui/admin/frmNamePassword.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/admin/messages.h"
#include "core/storage/diary_file.h"
#include "core/storage/seal_store.h"
#include "platform/qt/twips.h"
#include "ui/admin/admin_support.h"
#include "ui/common/busy_dialog.h"
#include "ui/common/dialog_support.h"
#include "ui/common/ui_context.h"
#include "ui/exchange/exchange_widgets.h"

namespace ui {

namespace {
constexpr int kNameLength = 55;
constexpr int kPasswordLength = 15;
}  // namespace

frmNamePassword::frmNamePassword(UiContext& ctx, QWidget* parent, bool offerSeal)
    : QDialog(parent), ctx_(ctx) {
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
    // The filter sees Enter before the boxes do and walks the focus through them. The current
    // password's box is made later, and only for a sealed diary, so it gets the filter separately.
    for (QLineEdit* box : {txtNewName, txtNewPassword, txtNewPassword2})
        box->installEventFilter(this);

    cmdNewOK = new QPushButton(Q(msg::kSaveButton), this);
    cmdNewOK->setObjectName("cmdNewOK");
    cmdNewCancel = new QPushButton(Q(msg::kCancelButton), this);
    cmdNewCancel->setObjectName("cmdNewCancel");
    imgNewOK = MakePictureButton(this, "imgNewOK", QStyle::SP_DialogSaveButton);
    imgNewCancel = MakePictureButton(this, "imgNewCancel", QStyle::SP_DialogCancelButton);

    const int slot = ctx_.state().OpenSlot;
    const bool sealed = offerSeal && core::IsSealedSlot(ctx_.session, slot);
    auto* fields = new QGridLayout;
    fields->addWidget(lblNewName, 0, 0, 1, 2);
    fields->addWidget(txtNewName, 1, 0, 1, 2);
    // The next free grid row. Without the current password the new password's labels stand in row
    // 2 and its boxes in row 3, with it in rows 4 and 5. Only the second of each pair advances the
    // row, since the two share it.
    int row = 2;
    if (sealed) {
        // The seal's password is kept nowhere: unsealing and a new password
        // open the seal with the one typed here.
        lblCurrentPassword = new QLabel(Q(msg::kCurrentPassword), this);
        lblCurrentPassword->setObjectName("lblCurrentPassword");
        txtCurrentPassword = new QLineEdit(this);
        txtCurrentPassword->setObjectName("txtCurrentPassword");
        MakePasswordBox(txtCurrentPassword, kPasswordLength);
        txtCurrentPassword->installEventFilter(this);
        fields->addWidget(lblCurrentPassword, row++, 0);
        fields->addWidget(txtCurrentPassword, row++, 0);
    }
    fields->addWidget(lblNewPassword, row, 0);
    fields->addWidget(lblNewPassword2, row++, 1);
    fields->addWidget(txtNewPassword, row, 0);
    fields->addWidget(txtNewPassword2, row++, 1);
    for (int c = 0; c < 2; ++c) fields->setColumnStretch(c, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblNamePassword);
    layout->addLayout(fields);
    if (offerSeal) {
        chkSeal = new QCheckBox(Q(msg::kSealThisDiary), this);
        chkSeal->setObjectName("chkSeal");
        chkSeal->setChecked(sealed);
        lblSealWarning = new QLabel(Q(msg::kSealWarning), this);
        lblSealWarning->setObjectName("lblSealWarning");
        lblSealWarning->setWordWrap(true);
        auto* sealRow = new QHBoxLayout;
        sealRow->addWidget(chkSeal, 0, Qt::AlignTop);
        sealRow->addWidget(lblSealWarning, 1);
        layout->addLayout(sealRow);
        connect(txtNewPassword, &QLineEdit::textChanged, this, &frmNamePassword::UpdateSealBox);
        // The signal comes only with a change of text, so the state for the still empty password
        // is set here once.
        UpdateSealBox();

        // Not added to the layout, so that it can lie over the dialog; it stays hidden until Store
        // hands it to BusyDialog.
        pnlSealing = new QFrame(this);
        pnlSealing->setObjectName("pnlSealing");
        pnlSealing->setFrameShape(QFrame::Panel);
        pnlSealing->setFrameShadow(QFrame::Raised);
        pnlSealing->setAutoFillBackground(true);
        lblSealing = new QLabel(pnlSealing);
        lblSealing->setObjectName("lblSealing");
        lblSealing->setWordWrap(true);
        lblSealing->setAlignment(Qt::AlignCenter);
        prgSealing = new QProgressBar(pnlSealing);
        prgSealing->setObjectName("prgSealing");
        auto* panel = new QVBoxLayout(pnlSealing);
        panel->addStretch();
        panel->addWidget(lblSealing);
        panel->addWidget(prgSealing);
        panel->addStretch();
        pnlSealing->hide();
        // Store dereferences this, so Store may run only when the dialog was built with the seal
        // box; Save tests chkSeal for that.
        progress_ = std::make_unique<PanelProgress>(pnlSealing, prgSealing);
    }
    layout->addLayout(PictureButtonRow(imgNewOK, cmdNewOK, imgNewCancel, cmdNewCancel));
    // Tab follows the boxes as they stand, the seal box before Save: the
    // controls were made in another order.
    QWidget* previous = txtNewName;
    for (QWidget* next :
         {static_cast<QWidget*>(txtCurrentPassword), static_cast<QWidget*>(txtNewPassword),
          static_cast<QWidget*>(txtNewPassword2), static_cast<QWidget*>(chkSeal),
          static_cast<QWidget*>(cmdNewOK), static_cast<QWidget*>(cmdNewCancel)}) {
        // Boxes not made in this mode are null and drop out of the chain: without the seal box it
        // runs name, new password, its repetition, Save, Cancel.
        if (next == nullptr) continue;
        setTabOrder(previous, next);
        previous = next;
    }

    connect(cmdNewOK, &QPushButton::clicked, this, &frmNamePassword::Save);
    connect(imgNewOK, &QToolButton::clicked, this, &frmNamePassword::Save);
    connect(cmdNewCancel, &QPushButton::clicked, this, &frmNamePassword::Cancel);
    connect(imgNewCancel, &QToolButton::clicked, this, &frmNamePassword::Cancel);

    // The open diary's name, caret after its last character; no password.
    if (slot >= 1 && slot <= ctx_.session.catalog.count) {
        std::string header = ctx_.session.catalog.Slot(slot).header;
        txtNewName->setText(platform::ToQString(core::DiaryHeader(header).OwnerName()));
    }
    txtNewName->setCursorPosition(static_cast<int>(txtNewName->text().size()));
    PrepareDialog(this, ctx_.state().ProgramDir);
    txtNewName->setFocus();
}

// Defined here because the header only declares PanelProgress, and unique_ptr needs the whole type
// to delete it.
frmNamePassword::~frmNamePassword() = default;

// Runs at every change of the new password. Text that does not convert counts as an empty password
// here. Turning the box off also removes its tick, and turning it on again does not bring the tick
// back.
void frmNamePassword::UpdateSealBox() {
    std::string typed;
    // A character the code page cannot hold is reported at Save.
    if (auto converted = platform::FromQString(txtNewPassword->text())) typed = *converted;
    const bool enabled = core::SealBoxEnabled(ctx_.session, ctx_.state().OpenSlot, typed);
    chkSeal->setEnabled(enabled);
    lblSealWarning->setEnabled(enabled);
    if (!enabled) chkSeal->setChecked(false);
}

bool frmNamePassword::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtNewName && event->type() == QEvent::FocusIn && !nameShown_) {
        // Only the first focus is treated so; a later selection of the name, such as the one Save
        // makes for a name in use, is left alone.
        nameShown_ = true;
        // The name is shown with the caret after it, never selected, so that
        // the first key typed adds to the name instead of replacing it.
        QTimer::singleShot(0, txtNewName, [this] {
            // Delayed by the zero timer because the filter runs before the box handles the focus
            // event, and a selection made then would undo a caret set now.
            txtNewName->deselect();
            txtNewName->setCursorPosition(static_cast<int>(txtNewName->text().size()));
        });
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter goes from the name to the current password, if there is one, then to the new
        // password, its repetition and the Save button, which needs a key press of its own.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == txtNewName && txtCurrentPassword != nullptr)
                txtCurrentPassword->setFocus();
            else if (watched == txtNewName || watched == txtCurrentPassword)
                txtNewPassword->setFocus();
            else if (watched == txtNewPassword)
                txtNewPassword2->setFocus();
            else
                cmdNewOK->setFocus();
            // Swallowed here, or the dialog would press its default button as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmNamePassword::Save() {
    std::string name, password, again, current;
    // The first text that cannot be converted ends Save before anything is checked or stored.
    // current stays empty when its box was not made.
    if (!TypedText(ctx_, txtNewName->text(), name) ||
        !TypedText(ctx_, txtNewPassword->text(), password) ||
        !TypedText(ctx_, txtNewPassword2->text(), again) ||
        (txtCurrentPassword != nullptr && !TypedText(ctx_, txtCurrentPassword->text(), current)))
        return;
    const int slot = ctx_.state().OpenSlot;
    // The longer call brings the seal's tick and the current password into the check; the seal
    // step in its answer is what Store acts on.
    core::Result<core::NameAndPassword> checked =
        chkSeal != nullptr ? core::CheckNameAndPassword(ctx_.session, slot, name, password, again,
                                                        chkSeal->isChecked(), current)
                           : core::CheckNameAndPassword(ctx_.session, slot, name, password, again);
    if (!checked.Ok()) {
        ctx_.platform.messages.Show(checked.status().message);
        if (const auto code = checked.status().code.As<core::NamePasswordCode>()) switch (*code) {
                case core::NamePasswordCode::EmptyName:
                    txtNewName->setFocus();
                    break;
                case core::NamePasswordCode::SealedPassword:
                case core::NamePasswordCode::PasswordMismatch:
                case core::NamePasswordCode::SealNeedsPassword:
                    // Clearing also sends textChanged, so with the seal box UpdateSealBox runs for
                    // an empty password and may remove the tick.
                    txtNewPassword->clear();
                    txtNewPassword2->clear();
                    txtNewPassword->setFocus();
                    break;
                case core::NamePasswordCode::CurrentPasswordNeeded:
                    txtCurrentPassword->setFocus();
                    break;
                case core::NamePasswordCode::NameInUse:
                case core::NamePasswordCode::CannotStore:
                    txtNewName->selectAll();
                    txtNewName->setFocus();
                    break;
            }
        return;
    }
    // On false, Store has already dealt with the dialog, either keeping it open with the focus set
    // or closing it, so nothing may follow here. Without the seal box nothing is written, and the
    // caller takes the values from Result().
    if (chkSeal != nullptr && !Store(*checked)) return;
    result_ = *checked;
    HideAndRepaint(this, ctx_);
    accept();
}

bool frmNamePassword::Store(const core::NameAndPassword& value) {
    namespace msg = core::adminmsg;
    platform::MessageBoxes& boxes = ctx_.platform.messages;
    switch (value.seal) {
        case core::SealStep::None:
            break;
        case core::SealStep::Seal:
            // Only sealing is asked about. Any answer but Yes returns before anything is stored,
            // with the focus on the box to untick.
            if (boxes.Show(msg::Box(msg::kSealQuestion)) != platform::Answer::Yes) {
                chkSeal->setFocus();
                return false;
            }
            lblSealing->setText(Q(msg::kSealingCaption));
            break;
        case core::SealStep::Unseal:
            lblSealing->setText(Q(msg::kUnsealingCaption));
            break;
        case core::SealStep::NewSealPassword:
            lblSealing->setText(Q(msg::kNewSealPasswordCaption));
            break;
    }
    // Declared outside the block to outlive BusyDialog, which covers just the storing and is
    // destroyed before a message box is shown.
    core::Status stored = core::Status::Success();
    {
        const BusyDialog busy(this, pnlSealing);
        QApplication::setOverrideCursor(Qt::BusyCursor);
        stored = core::StoreNameAndPassword(ctx_.session, value, ctx_.sealLimits,
                                            core::seal::SystemRandom(), *progress_);
        QApplication::restoreOverrideCursor();
    }
    if (stored.Ok()) return true;
    core::ShowIfAny(boxes, stored);
    // Each failure returns false, but a refusal keeps the dialog open while any other kind closes
    // it.
    if (stored.kind == core::StatusKind::Refused) {
        // A wrong current password, or an entry too long to be sealed: the
        // diary is as it was, and the dialog stays for another try.
        if (txtCurrentPassword != nullptr && stored.code == core::SealCode::WrongPassword) {
            txtCurrentPassword->clear();
            txtCurrentPassword->setFocus();
        } else {
            cmdNewCancel->setFocus();
        }
        return false;
    }
    // A file operation failed: the diary is as it was (or sealed or
    // unsealed whole, when only a later step failed), and the dialog goes.
    result_.reset();
    // Save only sees false and returns, so the dialog has to be closed here.
    HideAndRepaint(this, ctx_);
    reject();
    return false;
}

// An earlier result must not survive, since Result() tells the caller whether there are values to
// use.
void frmNamePassword::Cancel() {
    result_.reset();
    HideAndRepaint(this, ctx_);
    reject();
}

}  // namespace ui
