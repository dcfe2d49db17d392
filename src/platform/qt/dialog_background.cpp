/*
 * Paints a picture behind a dialog through its palette and centres a widget on its screen. The two
 * functions share no state, and both leave the widget as it was when the widget, picture or screen
 * they need is missing.
 */
#include "platform/qt/dialog_background.h"

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace platform {

bool ApplyDialogBackground(QWidget* dialog, const std::string& programDir) {
    if (dialog == nullptr) return false;
    const QString path = QString::fromStdString(programDir + kDialogBackgroundFile);
    // The name's extension tells Qt nothing, so the format is named.
    QImage picture(path, "BMP");
    if (picture.isNull()) return false;
    QPalette palette = dialog->palette();
    palette.setBrush(QPalette::Window, QBrush(QPixmap::fromImage(picture)));
    dialog->setPalette(palette);
    dialog->setAutoFillBackground(true);
    return true;
}

void CentreOnScreen(QWidget* widget) {
    if (widget == nullptr) return;
    QScreen* screen = widget->screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    const QRect frame = widget->frameGeometry();
    // The frame's own size counts: a frame 560 wide on an area 1920 wide that starts at 0 goes to
    // x = 680.
    widget->move(area.x() + (area.width() - frame.width()) / 2,
                 area.y() + (area.height() - frame.height()) / 2);
}

}  // namespace platform
