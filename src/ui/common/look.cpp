#include "ui/common/look.h"

#include <QByteArray>
#include <memory>

#include "core/common/cp1252.h"
#include "core/windows/entry_rules.h"
#include "platform/qtcore/qstring_convert.h"

namespace ui {

namespace {
// A margin picture larger than this is not a margin picture.
constexpr std::uint64_t kMaxPictureBytes = 16u * 1024u * 1024u;
}  // namespace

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

std::uint32_t ToWindowsColor(const QColor& colour) {
    return static_cast<std::uint32_t>(colour.red()) |
           (static_cast<std::uint32_t>(colour.green()) << 8) |
           (static_cast<std::uint32_t>(colour.blue()) << 16);
}

QFont ToQFont(const core::FontLook& look, const QFont& base) {
    QFont font = base;
    if (!look.name.empty()) font.setFamily(platform::ToQString(look.name));
    font.setPointSizeF(look.size);
    font.setBold(look.bold);
    font.setItalic(look.italic);
    return font;
}

QPixmap LoadProgramPicture(platform::FileSystem& files, const std::string& programDir,
                           const std::string& name) {
    if (name.empty() || !core::IsPlainGraphicName(name)) return QPixmap();
    std::unique_ptr<platform::ByteFile> file;
    if (files.Open(programDir + core::Cp1252ToUtf8(name), platform::OpenMode::Read, file) !=
        platform::FileError::None) {
        return QPixmap();
    }
    std::uint64_t size = 0;
    if (file->Size(size) != platform::FileError::None || size == 0 || size > kMaxPictureBytes) {
        (void)file->Close();
        return QPixmap();
    }
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    std::size_t got = 0;
    const bool read = file->ReadAt(0, bytes.data(), static_cast<std::size_t>(size), got) ==
                          platform::FileError::None &&
                      got == size;
    (void)file->Close();
    QPixmap picture;
    if (!read || !picture.loadFromData(bytes)) return QPixmap();
    return picture;
}

}  // namespace ui
