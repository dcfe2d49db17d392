/*
 * Asks for one password and keeps the answer until the next showing. The caller names the subject
 * with AskFor, runs the dialog and then reads Answer. Each show runs PrepareToShow, which builds
 * the caption, enlarges the prompt if needed and drops the previous answer, so one prompt can
 * serve many questions.
 */
#include "ui/shell/frmPassword.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/shell/open_diary.h"
#include "core/shell/shell_rules.h"
#include "platform/qt/dialog_background.h"
#include "platform/qt/twips.h"
#include "platform/qtcore/qstring_convert.h"
#include "ui/common/dialog_support.h"
#include "ui/common/shell_texts.h"
#include "ui/common/ui_context.h"

namespace ui {

namespace {
constexpr int kPasswordLength = 15;
// A twip is 1/1440 inch, so 135 twips come to 9 pixels at 96 dots per inch.
constexpr int kGapBelowCaptionTwips = 135;
}  // namespace

frmPassword::frmPassword(UiContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("frmPassword");
    setWindowTitle(texts::kPasswordTitle);

    lblPassword = new QLabel(this);
    lblPassword->setObjectName("lblPassword");
    lblPassword->setWordWrap(true);
    lblPassword->setMinimumWidth(platform::TwipsToPixelsX(4200));
    // Room for three lines; with the bottom alignment a shorter caption still sits just above the
    // box.
    lblPassword->setMinimumHeight(lblPassword->fontMetrics().height() * 3);
    lblPassword->setAlignment(Qt::AlignLeft | Qt::AlignBottom);

    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName("txtPassword");
    MakePasswordBox(txtPassword, kPasswordLength);

    cmdOK = new QPushButton(texts::kPasswordOkButton, this);
    cmdOK->setObjectName("cmdOK");
    // Enter in the password box presses OK.
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(texts::kCancelButton, this);
    cmdCancel->setObjectName("cmdCancel");
    imgOK = MakePictureButton(this, "imgOK", QStyle::SP_DialogOkButton);
    imgCancel = MakePictureButton(this, "imgCancel", QStyle::SP_DialogCancelButton);

    QHBoxLayout* buttons = PictureButtonRow(imgOK, cmdOK, imgCancel, cmdCancel);

    // The box stands exactly its gap below the caption: no layout spacing
    // is added to it.
    auto* caption = new QVBoxLayout;
    caption->setSpacing(0);
    caption->addWidget(lblPassword);
    caption->addSpacing(platform::TwipsToPixelsY(kGapBelowCaptionTwips));
    caption->addWidget(txtPassword);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(caption);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmPassword::Ok);
    connect(imgOK, &QToolButton::clicked, this, &frmPassword::Ok);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPassword::Cancel);
    connect(imgCancel, &QToolButton::clicked, this, &frmPassword::Cancel);

    // Only fills the label while the dialog is prepared; the real caption comes with each show.
    lblPassword->setText(QStringLiteral("X"));
    PrepareDialog(this, ctx_.state().ProgramDir);
}

void frmPassword::PrepareToShow() {
    lblPassword->setText(
        platform::ToQString(core::PasswordCaption(ctx_.session.catalog, subject_, slot_)));
    // A long name wraps onto more lines than the prompt was made for: the
    // prompt grows rather than clip the caption.
    layout()->activate();
    // The wrapped height depends on the label's width, so the layout is activated first to settle
    // it.
    const int needed = lblPassword->heightForWidth(lblPassword->width());
    if (needed > lblPassword->height()) {
        lblPassword->setMinimumHeight(needed);
        // The old size limits are lifted so that the layout can be worked out afresh, then the new
        // size is fixed. The label's raised minimum stays, so a later, shorter caption keeps the
        // larger prompt.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        layout()->activate();
        setFixedSize(sizeHint());
        platform::CentreOnScreen(this);
    }
    answer_.reset();
    txtPassword->clear();
    txtPassword->setFocus();
}

void frmPassword::showEvent(QShowEvent* event) {
    PrepareToShow();
    QDialog::showEvent(event);
}

void frmPassword::Ok() {
    std::string typed;
    // When the text is not accepted the prompt stays open and the answer is left as it was.
    if (!TypedText(ctx_, txtPassword->text(), typed)) return;
    // An empty answer is a Cancel.
    answer_ = core::PromptAnswer(typed);
    if (answer_) {
        accept();
    } else {
        reject();
    }
}

void frmPassword::Cancel() {
    answer_.reset();
    reject();
}

// Only stores the question; the caption changes at the next show, so calling this while the prompt
// is visible does not alter it.
void frmPassword::AskFor(core::PasswordFor subject, int slot) {
    subject_ = subject;
    slot_ = slot;
}

void frmPassword::done(int result) {
    HideAndRepaint(this, ctx_);
    QDialog::done(result);
}

}  // namespace ui
