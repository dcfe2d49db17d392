#pragma once

#include <string>

class QWidget;

namespace platform {

// The file name of the common dialog background in the program directory.
inline constexpr const char* kDialogBackgroundFile = "Backgrnd.dbp";

// Tiles the picture programDir + "Backgrnd.dbp" (a BMP picture) over the
// dialog's background. A missing or unreadable picture leaves the dialog
// plain; it is never an error. Returns whether the picture was applied.
// `programDir` ends in "/" and is a native (UTF-8) path.
bool ApplyDialogBackground(QWidget* dialog, const std::string& programDir);

// Centres the widget on its screen's available area (the primary screen
// when it has none yet).
void CentreOnScreen(QWidget* widget);

}  // namespace platform
