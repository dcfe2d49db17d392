/*
 * Builds the About box in code: a purple dialog with a grey panel, the credits and two buttons. OK
 * closes it, while Info closes it and runs frmInfo in its place.
 */
#include "ui/shell/frmAbout.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/dialog_background.h"
#include "platform/qt/twips.h"
#include "ui/common/dialog_support.h"
#include "ui/common/shell_texts.h"
#include "ui/common/ui_context.h"
#include "ui/shell/frmInfo.h"

namespace ui {

frmAbout::frmAbout(UiContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("frmAbout");
    setWindowTitle(texts::kAboutTitle);
    setAutoFillBackground(true);
    QPalette purple = palette();
    purple.setColor(QPalette::Window, QColor(0x80, 0x00, 0x80));
    setPalette(purple);

    pnlAbout = new QLabel(texts::kAboutPanel, this);
    pnlAbout->setObjectName("pnlAbout");
    pnlAbout->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlAbout->setLineWidth(2);
    pnlAbout->setAlignment(Qt::AlignCenter);
    pnlAbout->setAutoFillBackground(true);
    pnlAbout->setMargin(12);
    // The panel would otherwise take over the dialog's purple, so its palette gets its own
    // background and text colour. The background is painted only because autoFillBackground is on.
    QPalette panel = pnlAbout->palette();
    panel.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    panel.setColor(QPalette::WindowText, Qt::black);
    pnlAbout->setPalette(panel);
    QFont big = pnlAbout->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    pnlAbout->setFont(big);
    pnlAbout->setMinimumSize(platform::TwipsToPixelsX(4800), platform::TwipsToPixelsY(1200));

    auto* credits = new QLabel(texts::kAboutCredits, this);
    credits->setObjectName("lblCredits");
    credits->setStyleSheet("color: white;");
    credits->setAlignment(Qt::AlignCenter);

    cmdInfo = new QPushButton(texts::kInfoButton, this);
    cmdInfo->setObjectName("cmdInfo");
    cmdOK = new QPushButton(texts::kOkButton, this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdInfo);
    buttons->addWidget(cmdOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlAbout);
    layout->addWidget(credits);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, [this] {
        HideAndRepaint(this, ctx_);
        accept();
    });
    connect(cmdInfo, &QPushButton::clicked, this, [this] {
        HideAndRepaint(this, ctx_);
        accept();
        // accept does not destroy this dialog: exec returns only after this handler has finished,
        // so ctx_ is still valid while frmInfo runs. The About box is hidden by now, so its parent
        // becomes the parent of frmInfo.
        frmInfo info(ctx_, parentWidget());
        info.exec();
    });

    // The About box is purple and carries no background picture, only the
    // centring of every dialog.
    adjustSize();
    // Fixing the size comes after the layout is filled, since sizeHint is worked out from its
    // contents; the user cannot resize the box.
    setFixedSize(sizeHint());
    KeepCentred(this);
}

}  // namespace ui
