/*
 * Turns the fonts stored in a diary header into Qt fonts and sets a widget's two colours.
 */
#include "ui/windows/header_look.h"

#include <QWidget>
#include <string>

#include "platform/qtcore/qstring_convert.h"

namespace ui {

QFont HeaderFont(const core::DiaryHeader& h, core::FieldPos name, core::FieldPos size,
                 core::FieldPos bold, core::FieldPos italic, const QFont& base) {
    QFont f = base;
    std::string family = h.Trimmed(name);
    if (!family.empty()) f.setFamily(platform::ToQString(family));
    double points = h.FontSize(size);
    // An unusable size leaves the base font's own: 0 and 1000 are passed over, 12.5 is taken.
    if (points > 0 && points < 1000) f.setPointSizeF(points);
    f.setBold(h.FontStyle(bold));
    f.setItalic(h.FontStyle(italic));
    return f;
}

void SetColours(QWidget* w, QPalette::ColorRole backRole, const QColor& back,
                QPalette::ColorRole textRole, const QColor& fore) {
    QPalette p = w->palette();
    p.setColor(backRole, back);
    p.setColor(textRole, fore);
    w->setPalette(p);
    // Without this a plain child widget would not paint the new background.
    w->setAutoFillBackground(true);
}

}  // namespace ui
