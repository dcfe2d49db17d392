/*
 * Gives the dialogs a shared start and end, and builds the widgets they have in common.
 * PrepareDialog belongs after the layout is complete, because it freezes the size that the layout
 * asks for. HideAndRepaint comes before accept or reject, so the windows behind are redrawn with
 * the dialog already gone. TypedText stands between a text box and the core, which takes text in
 * the diaries' code page.
 */
#include "ui/common/dialog_support.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>

#include "platform/qt/dialog_background.h"
#include "platform/qtcore/qstring_convert.h"
#include "ui/common/main_window.h"
#include "ui/common/shell_texts.h"
#include "ui/common/ui_context.h"

namespace ui {

namespace {

// Until a window is shown its frame is not known, so it is centred once more
// as it appears, frame included.
class CentreOnShow : public QObject {
  public:
    using QObject::QObject;

  protected:
    // Returns false so that the window still handles its own show event.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            platform::CentreOnScreen(static_cast<QWidget*>(watched));
        return false;
    }
};

}  // namespace

void KeepCentred(QWidget* window) {
    platform::CentreOnScreen(window);
    // The window owns the filter, which is deleted with it.
    window->installEventFilter(new CentreOnShow(window));
}

void PrepareDialog(QDialog* dialog, const std::string& programDir) {
    dialog->setModal(true);
    dialog->adjustSize();
    // The larger value counts in each direction: a hint of 300x120 with a minimum of 200x150 gives
    // 300x150.
    dialog->setFixedSize(dialog->sizeHint().expandedTo(dialog->minimumSize()));
    platform::ApplyDialogBackground(dialog, programDir);
    KeepCentred(dialog);
}

void HideAndRepaint(QDialog* dialog, UiContext& ctx) {
    dialog->hide();
    if (ctx.main != nullptr) ctx.main->RepaintBars();
    if (ctx.entry != nullptr && ctx.main != nullptr) {
        for (QMdiSubWindow* window : ctx.main->Workspace()->subWindowList()) window->update();
    }
}

QToolButton* MakePictureButton(QWidget* parent, const QString& objectName,
                               QStyle::StandardPixmap picture) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    // Keeps the picture out of the tab order, and a click on it leaves the focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(QApplication::style()->standardIcon(picture));
    button->setIconSize(QSize(24, 24));
    return button;
}

QHBoxLayout* PictureButtonRow(QToolButton* firstPicture, QPushButton* first,
                              QToolButton* secondPicture, QPushButton* second) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(firstPicture);
    row->addWidget(first);
    row->addSpacing(12);
    row->addWidget(secondPicture);
    row->addWidget(second);
    return row;
}

void MakePasswordBox(QLineEdit* box, int maxLength) {
    box->setMaxLength(maxLength);
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

// `text` is written only on success; after false it holds what it held before.
bool TypedText(UiContext& ctx, const QString& typed, std::string& text) {
    QString bad;
    std::optional<std::string> converted = platform::FromQString(typed, &bad);
    if (converted) {
        text = *converted;
        return true;
    }
    // The message itself is in the diaries' code page, so the character is
    // named by its Unicode number.
    // The whole character, not half of a surrogate pair (U+1F600, not U+D83D).
    const QList<uint> points = bad.toUcs4();
    // Four hex digits at least, padded with zeros: 0x3B1 becomes "U+03B1" once in capitals, and
    // 0x1F600 keeps its five digits. An empty `bad` gives "U+0000".
    QString code =
        QStringLiteral("U+%1").arg(points.isEmpty() ? 0U : points.front(), 4, 16, QLatin1Char('0'));
    const QString message = QString::fromLatin1(texts::kBadCharacterText).arg(code.toUpper());
    ctx.platform.messages.Show(platform::Message{message.toStdString(), texts::kBadCharacterTitle,
                                                 platform::Icon::Exclamation,
                                                 platform::Buttons::Ok});
    return false;
}

}  // namespace ui
