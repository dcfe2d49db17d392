#include "ui/windows/header_look.h"

#include <QWidget>
#include <string>

#include "platform/qtcore/qstring_convert.h"

namespace ui {

QColor FromWindowsColor(std::uint32_t value, const QPalette& palette) {
    if (value & 0x80000000u) {
        switch (value & 0xFFu) {
            case 5:  // window background
                return palette.color(QPalette::Base);
            case 8:  // window text
                return palette.color(QPalette::Text);
            case 15:  // button face
                return palette.color(QPalette::Button);
            case 18:  // button text
                return palette.color(QPalette::ButtonText);
            default:
                return palette.color(QPalette::Window);
        }
    }
    return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                  static_cast<int>((value >> 16) & 0xFFu));
}

QFont HeaderFont(const core::DiaryHeader& h, core::FieldPos name, core::FieldPos size,
                 core::FieldPos bold, core::FieldPos italic, const QFont& base) {
    QFont f = base;
    std::string family = h.Trimmed(name);
    if (!family.empty()) f.setFamily(platform::ToQString(family));
    double points = h.FontSize(size);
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
    w->setAutoFillBackground(true);
}

}  // namespace ui
