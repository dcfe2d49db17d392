#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <cstdint>
#include <string>

#include "core/prefs/preferences.h"
#include "platform/files.h"

namespace ui {

// A Windows colour value (0x00BBGGRR, or a system colour 0x800000nn taken
// from `palette`) as a Qt colour, and back.
QColor FromWindowsColor(std::uint32_t value, const QPalette& palette);
std::uint32_t ToWindowsColor(const QColor& colour);

QFont ToQFont(const core::FontLook& look, const QFont& base);

// A bitmap file of 24 or 32 bits a pixel, uncompressed, as an image; a null
// image for any other file.
QImage DecodePlainBitmap(const QByteArray& bytes);

// A picture of the program directory by its plain file name, read through
// the platform's files. A null pixmap when the name is not a plain file
// name or the file is missing, too large or not a readable picture.
QPixmap LoadProgramPicture(platform::FileSystem& files, const std::string& programDir,
                           const std::string& name);

}  // namespace ui
