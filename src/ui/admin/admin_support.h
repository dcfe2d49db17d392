#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "platform/qtcore/qstring_convert.h"

namespace ui {

// A text of the core's message tables as the windows show it.
inline QString Q(std::string_view text) { return platform::ToQString(std::string(text)); }

// A native path (UTF-8) as the windows show it, and back.
inline QString PathText(const std::string& path) { return QString::fromStdString(path); }
inline std::string NativePath(const QString& path) { return path.toStdString(); }

}  // namespace ui
