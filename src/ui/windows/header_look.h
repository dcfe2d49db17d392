#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <cstdint>

#include "core/storage/diary_file.h"
#include "ui/common/look.h"

class QWidget;

namespace ui {

// How the header's look fields become Qt's: colours, fonts, palettes. Shared
// by the entry window and every window that shows entries its way.

// The font named by four header fields, over `base`.
QFont HeaderFont(const core::DiaryHeader& h, core::FieldPos name, core::FieldPos size,
                 core::FieldPos bold, core::FieldPos italic, const QFont& base);

// Background and text colour of a widget, filled.
void SetColours(QWidget* w, QPalette::ColorRole backRole, const QColor& back,
                QPalette::ColorRole textRole, const QColor& fore);

}  // namespace ui
