#include "ui/common/program_style.h"

#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <initializer_list>

namespace ui {

namespace {

// Two small chevrons pointing along the toolbar.
QIcon ChevronIcon(bool horizontal) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    for (int offset : {3, 8}) {
        QPolygonF chevron =
            horizontal
                ? QPolygonF({QPointF(offset, 4), QPointF(offset + 4, 8), QPointF(offset, 12)})
                : QPolygonF({QPointF(4, offset), QPointF(8, offset + 4), QPointF(12, offset)});
        p.drawPolyline(chevron);
    }
    return QIcon(pixmap);
}

// Adds each PNG file to the icon, read as the PNG it is: named, no plugin is
// asked whether it reads the file.
void AddPngFiles(QIcon& icon, std::initializer_list<const char*> files) {
    for (const char* file : files) {
        QImageReader reader(QString::fromLatin1(file), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
}

// The style's own pictures of the title bar's menu and maximise buttons, the
// two it builds from PNG files of the toolkit's resources.
QIcon TitleBarIcon(const QStyle& style, QStyle::StandardPixmap which) {
    QIcon icon;
    if (which == QStyle::SP_TitleBarMenuButton) {
        icon.addPixmap(style.standardPixmap(which));
        AddPngFiles(icon, {":/qt-project.org/qmessagebox/images/qtlogo-64.png"});
    } else {
        AddPngFiles(icon, {":/qt-project.org/styles/commonstyle/images/titlebar-max-16.png",
                           ":/qt-project.org/styles/commonstyle/images/titlebar-max-32.png",
                           ":/qt-project.org/styles/commonstyle/images/titlebar-max-48.png"});
    }
    return icon;
}

}  // namespace

ProgramStyle::ProgramStyle() = default;

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                 const QWidget* widget) const {
    if (icon == SP_ToolBarHorizontalExtensionButton) return ChevronIcon(true);
    if (icon == SP_ToolBarVerticalExtensionButton) return ChevronIcon(false);
    if (icon == SP_TitleBarMenuButton || icon == SP_TitleBarMaxButton)
        return TitleBarIcon(*this, icon);
    return QProxyStyle::standardIcon(icon, option, widget);
}

}  // namespace ui
