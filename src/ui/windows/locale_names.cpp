#include "ui/windows/locale_names.h"

#include "platform/qt_pdf/locale_date_names.h"

namespace ui {

const core::Date::Names& LocaleDateNames() { return platform::LocaleDateNames(); }

}  // namespace ui
