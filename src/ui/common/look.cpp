/*
 * Turns Windows-style look data into Qt objects: colour values, font records and picture files.
 * LoadProgramPicture checks the name, reads the whole file through the platform's files and gives
 * the bytes to DecodePlainBitmap; a null image from there sends the same bytes to Qt's own loader.
 * Nothing is kept between calls, and a failure comes back as a null image or pixmap with no reason
 * attached.
 */
#include "ui/common/look.h"

#include <QByteArray>
#include <QImage>
#include <memory>

#include "core/common/cp1252.h"
#include "core/windows/entry_rules.h"
#include "platform/qtcore/qstring_convert.h"

namespace ui {

namespace {
// A margin picture larger than this is not a margin picture.
constexpr std::uint64_t kMaxPictureBytes = 16u * 1024u * 1024u;

// Reads a little-endian number by starting at its last byte: 36 01 gives 0x01, then 0x0136 = 310.
// The caller must make sure that at + bytes lies within the array.
std::uint32_t Le(const QByteArray& b, qsizetype at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

}  // namespace

QImage DecodePlainBitmap(const QByteArray& bytes) {
    // File header (14) and an info header of at least 40 bytes.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return QImage();
    const std::uint32_t offset = Le(bytes, 10, 4);
    const std::uint32_t infoSize = Le(bytes, 14, 4);
    // Signed, because a negative height is legal and means that the rows run top down.
    const auto width = static_cast<std::int32_t>(Le(bytes, 18, 4));
    const auto height = static_cast<std::int32_t>(Le(bytes, 22, 4));
    const std::uint32_t planes = Le(bytes, 26, 2);
    const std::uint32_t bits = Le(bytes, 28, 2);
    const std::uint32_t compression = Le(bytes, 30, 4);
    if (infoSize < 40 || planes != 1 || (bits != 24 && bits != 32) || compression != 0)
        return QImage();
    // Bounding the height first makes the negation below harmless, and keeps stride * rows at or
    // under 65536 * 16384 bytes.
    if (width <= 0 || width > 16384 || height == 0 || height < -16384 || height > 16384)
        return QImage();
    const int rows = height < 0 ? -height : height;
    // Each stored row is padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes and
    // occupy 16.
    const qsizetype stride = ((static_cast<qsizetype>(width) * bits / 8) + 3) & ~qsizetype{3};
    // The pixels may not overlap the headers, and the last row must be there in full, padding
    // included, so the copy loop stays inside the array.
    if (offset < 54 || static_cast<qsizetype>(offset) + stride * rows > bytes.size())
        return QImage();
    QImage image(width, rows, QImage::Format_RGB32);
    const int step = static_cast<int>(bits / 8);
    for (int y = 0; y < rows; ++y) {
        // Rows are stored bottom up unless the height is negative.
        const int source = height < 0 ? y : rows - 1 - y;
        const auto* in =
            reinterpret_cast<const unsigned char*>(bytes.constData()) + offset + stride * source;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The file holds blue, green, red. With 32 bits the fourth byte is skipped by `step`, and
        // qRgb makes the pixel opaque.
        for (int x = 0; x < width; ++x, in += step) out[x] = qRgb(in[2], in[1], in[0]);
    }
    return image;
}

QColor FromWindowsColor(std::uint32_t value, const QPalette& palette) {
    // The top bit marks a system colour and the low byte is its index: 0x8000000F is 15, the
    // button face.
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
    // Red is in the low byte: 0x00FF8000 becomes red 0, green 128, blue 255.
    return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                  static_cast<int>((value >> 16) & 0xFFu));
}

// Alpha is dropped and the top bit is never set, so a system colour sent through both functions
// comes back as a fixed colour.
std::uint32_t ToWindowsColor(const QColor& colour) {
    return static_cast<std::uint32_t>(colour.red()) |
           (static_cast<std::uint32_t>(colour.green()) << 8) |
           (static_cast<std::uint32_t>(colour.blue()) << 16);
}

QFont ToQFont(const core::FontLook& look, const QFont& base) {
    QFont font = base;
    // An empty name keeps the family of `base`; the size, which must be above zero for Qt, is
    // always replaced.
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
    // The directory and name are joined as they stand, so programDir must end with its separator.
    if (files.Open(programDir + core::Cp1252ToUtf8(name), platform::OpenMode::Read, file) !=
        platform::FileError::None) {
        return QPixmap();
    }
    std::uint64_t size = 0;
    // The size is checked before the buffer is allocated.
    if (file->Size(size) != platform::FileError::None || size == 0 || size > kMaxPictureBytes) {
        (void)file->Close();
        return QPixmap();
    }
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    std::size_t got = 0;
    // A read that succeeds but delivers fewer bytes counts as a failure.
    const bool read = file->ReadAt(0, bytes.data(), static_cast<std::size_t>(size), got) ==
                          platform::FileError::None &&
                      got == size;
    (void)file->Close();
    QPixmap picture;
    if (!read) return QPixmap();
    // The program's pictures are plain bitmaps, read here: Qt's reader would
    // load every image plugin it has (and their libraries) to look at them.
    // Anything else still goes to Qt.
    if (const QImage plain = DecodePlainBitmap(bytes); !plain.isNull())
        return QPixmap::fromImage(plain);
    if (!picture.loadFromData(bytes)) return QPixmap();
    return picture;
}

}  // namespace ui
