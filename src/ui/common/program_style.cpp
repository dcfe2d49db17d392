#include "ui/common/program_style.h"

#include <QPainter>
#include <QPixmap>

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

}  // namespace

ProgramStyle::ProgramStyle() = default;

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                 const QWidget* widget) const {
    if (icon == SP_ToolBarHorizontalExtensionButton) return ChevronIcon(true);
    if (icon == SP_ToolBarVerticalExtensionButton) return ChevronIcon(false);
    return QProxyStyle::standardIcon(icon, option, widget);
}

}  // namespace ui
