/*
 * Puts three choices to the user and reports which one was taken. The constructor builds the page
 * from a heading, wrapped texts and two rules, then ties each button and the picture beside it to
 * the same WelcomeChoice. All six clicks go through Answer, which records the choice and closes
 * the dialog, so the caller can read Choice once the dialog has ended.
 */
#include "ui/shell/frmWelcome.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/qt/twips.h"
#include "ui/common/dialog_support.h"
#include "ui/common/shell_texts.h"
#include "ui/common/ui_context.h"

namespace ui {

namespace {

const char* const kPurple = "color: #800080;";

// Only the height is fixed, at 2 pixels; the layout stretches the rule across the dialog. The
// parent owns the frame.
QFrame* PurpleRule(QWidget* parent, const QString& name) {
    auto* rule = new QFrame(parent);
    rule->setObjectName(name);
    rule->setFixedHeight(2);
    rule->setStyleSheet("background-color: #800080;");
    return rule;
}

// Labels made here wrap by default; a caller that needs a single line turns wrapping off
// afterwards, as the heading and the "Click one" label do.
QLabel* Text(QWidget* parent, const char* text, const QString& name) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

}  // namespace

frmWelcome::frmWelcome(UiContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("frmWelcome");
    setWindowTitle(texts::kWelcomeTitle);
    // No control box: the user answers with one of the three buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* heading = Text(this, texts::kWelcomeHeading, "lblWelcome");
    QFont big = heading->font();
    // The heading is sized from the desktop's font rather than set outright: a 10 point font gives
    // 18 points.
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    heading->setFont(big);
    heading->setStyleSheet(kPurple);
    heading->setWordWrap(false);
    auto* icon = new QLabel(this);
    icon->setObjectName("imgWelcome");
    icon->setPixmap(QApplication::style()->standardIcon(QStyle::SP_FileIcon).pixmap(48, 48));

    cmdNew = new QPushButton(texts::kWelcomeCreate, this);
    cmdNew->setObjectName("cmdNew");
    cmdConvert = new QPushButton(texts::kWelcomeConvert, this);
    cmdConvert->setObjectName("cmdConvert");
    cmdCancel = new QPushButton(texts::kWelcomeCancel, this);
    cmdCancel->setObjectName("cmdCancel");

    auto* top = new QGridLayout;
    // The icon spans both rows of the first column, beside the heading and the line below it.
    top->addWidget(icon, 0, 0, 2, 1);
    top->addWidget(heading, 0, 1);
    top->addWidget(Text(this, texts::kWelcomeFor, "lblFor"), 1, 1);

    imgNew = MakePictureButton(this, "imgNew", QStyle::SP_FileDialogNewFolder);
    imgConvert = MakePictureButton(this, "imgConvert", QStyle::SP_BrowserReload);
    imgCancel = MakePictureButton(this, "imgCancel", QStyle::SP_DialogCancelButton);

    // "Click one -->" points at the column of buttons on its right.
    auto* choices = new QGridLayout;
    // Each row pairs a picture with its button, so the grid keeps the pictures in one column and
    // the buttons in another, whatever the length of their texts.
    choices->addWidget(imgNew, 0, 0);
    choices->addWidget(cmdNew, 0, 1);
    choices->addWidget(imgConvert, 1, 0);
    choices->addWidget(cmdConvert, 1, 1);
    choices->addWidget(imgCancel, 2, 0);
    choices->addWidget(cmdCancel, 2, 1);
    auto* buttons = new QHBoxLayout;
    auto* clickOne = Text(this, texts::kWelcomeClickOne, "lblClickOne");
    clickOne->setWordWrap(false);
    // The stretch takes up the spare width on the left, which keeps the label and the buttons
    // together at the right edge.
    buttons->addStretch();
    buttons->addWidget(clickOne, 0, Qt::AlignVCenter);
    buttons->addLayout(choices);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(PurpleRule(this, "linWelcome(0)"));
    auto* body = Text(this, texts::kWelcomeBody, "lblBody");
    // A wrapping label has no natural width of its own, so this one sets how wide the texts run:
    // 5400 twips are 360 pixels at 96 dots per inch.
    body->setMinimumWidth(platform::TwipsToPixelsX(5400));
    layout->addWidget(body);
    layout->addWidget(Text(this, texts::kWelcomeHelp, "lblHelp"));
    layout->addWidget(Text(this, texts::kWelcomeEnjoy, "lblEnjoy"));
    layout->addWidget(PurpleRule(this, "linWelcome(1)"));
    layout->addLayout(buttons);

    connect(cmdNew, &QPushButton::clicked, this, [this] { Answer(WelcomeChoice::New); });
    connect(cmdConvert, &QPushButton::clicked, this, [this] { Answer(WelcomeChoice::Convert); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Answer(WelcomeChoice::Cancel); });
    connect(imgNew, &QToolButton::clicked, this, [this] { Answer(WelcomeChoice::New); });
    connect(imgConvert, &QToolButton::clicked, this, [this] { Answer(WelcomeChoice::Convert); });
    connect(imgCancel, &QToolButton::clicked, this, [this] { Answer(WelcomeChoice::Cancel); });

    PrepareDialog(this, ctx_.state().ProgramDir);
}

// The choice is stored before accept or reject, since those end the dialog and the caller may read
// it straight after. A dismissal that does not come through here leaves choice_ at its initial
// Cancel, so the caller still finds a valid answer.
void frmWelcome::Answer(WelcomeChoice choice) {
    HideAndRepaint(this, ctx_);
    choice_ = choice;
    // New and Convert both give an accepted result; the caller tells them apart by Choice, not by
    // the dialog's result code.
    if (choice != WelcomeChoice::Cancel) {
        accept();
    } else {
        reject();
    }
}

}  // namespace ui
