/*
 * Draws text measured in inches on a Qt paged device and, for PDF files, gives the output its
 * final name only once it is complete. SetFont measures a font once per surface and leaves a
 * pointer to the result, from which Print works out where the next text goes. The first Print or
 * NewPage starts the painter; fonts and colours set earlier are stored and applied then. For a
 * file, End must finish the painter before the scratch file is flushed and renamed, because ending
 * the painter writes the closing part of the PDF.
 */
#include "platform/qt_pdf/qt_page_surface.h"

#include <unistd.h>

#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <algorithm>
#include <cstdio>
#include <string>

#include "core/common/cp1252.h"
#include "platform/os/private_files.h"

namespace platform {

namespace {

constexpr double kDefaultPoints = 10;
constexpr double kLargestPoints = 999;

QString FromStored(std::string_view cp1252) {
    return QString::fromStdString(core::Cp1252ToUtf8(std::string(cp1252)));
}

}  // namespace

// ---- QtPageSurface

QtPageSurface::QtPageSurface(QPagedPaintDevice& device) : device_(device), color_(Qt::black) {
    // TextWidth, TextHeight and Print use metrics_ without a null check, so a default font is
    // measured before any caller can reach them.
    SetFont(core::PrintFont{});
}

QtPageSurface::~QtPageSurface() {
    if (painter_.isActive()) painter_.end();
}

void QtPageSurface::SetFont(const core::PrintFont& font) {
    QFont f;
    if (!font.name.empty()) f.setFamily(FromStored(font.name));
    // A size of zero or less becomes 10 points, and 1200 is cut to 999. The measurement key below
    // uses the resulting size, so 1200 and 999 share one entry.
    double points = font.size > 0 ? std::min(font.size, kLargestPoints) : kDefaultPoints;
    f.setPointSizeF(points);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    // Widths must be those of the outline, whatever the device's resolution,
    // and a text exactly as wide as its characters.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    f.setKerning(false);
    font_ = f;
    const FontKey key{font.name, font.bold, font.italic, points};
    auto found = measured_.find(key);
    if (found == measured_.end()) {
        // Measured on the device, the values come in its dots; dividing by the dots per inch makes
        // them inches. At 1200 dpi, an advance of 600 dots is stored as 0.5.
        QFontMetricsF metrics(font_, &device_);
        Metrics m;
        const double dpiX = device_.logicalDpiX();
        for (int c = 0; c < 256; ++c) {
            const std::string one(1, static_cast<char>(c));
            // Codes below 32 count as zero width, so a tab inside a text does not move the
            // position.
            m.advance[static_cast<std::size_t>(c)] =
                c < 32 ? 0 : metrics.horizontalAdvance(FromStored(one)) / dpiX;
        }
        m.lineHeight = metrics.lineSpacing() / device_.logicalDpiY();
        m.ascent = metrics.ascent() / device_.logicalDpiY();
        found = measured_.emplace(key, m).first;
    }
    // Map entries keep their address when others are added, and none is erased, so this pointer
    // holds as long as the surface does.
    metrics_ = &found->second;
    if (painter_.isActive()) painter_.setFont(font_);
}

void QtPageSurface::SetColor(std::uint32_t bgr) {
    // Red is in the lowest byte: 0xFF8000 gives red 0, green 128 and blue 255.
    color_ = QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                    static_cast<int>((bgr >> 16) & 0xFF));
    if (painter_.isActive()) painter_.setPen(color_);
}

double QtPageSurface::TextWidth(std::string_view text) {
    double width = 0;
    // Where char is signed, the byte 0xE9 would index the table at -23; the cast makes it 233.
    for (char c : text) width += metrics_->advance[static_cast<unsigned char>(c)];
    return width;
}

double QtPageSurface::TextHeight(std::string_view) { return metrics_->lineHeight; }

double QtPageSurface::PageHeight() const {
    return static_cast<double>(device_.height()) / device_.logicalDpiY();
}

bool QtPageSurface::Begin() {
    // A failed start is final: later calls return false at once instead of trying the device
    // again.
    if (failed_) return false;
    if (painter_.isActive()) return true;
    if (!painter_.begin(&device_)) {
        failed_ = true;
        return false;
    }
    painter_.setFont(font_);
    painter_.setPen(color_);
    return true;
}

bool QtPageSurface::EndPainter() {
    if (!painter_.isActive()) return true;
    return painter_.end();
}

bool QtPageSurface::Print(std::string_view text, bool lineEnd) {
    if (!Begin()) return false;
    // A trailing carriage return ends the line just as lineEnd does, and both together still move
    // down only one line.
    const bool carriageReturn = !text.empty() && text.back() == '\r';
    if (carriageReturn) text.remove_suffix(1);
    if (!text.empty()) {
        const double dpiX = device_.logicalDpiX();
        const double dpiY = device_.logicalDpiY();
        // y_ is the top of the line but drawText expects the baseline, hence the ascent. With y_
        // at 1 inch and an ascent of 0.15, the baseline lies at dot 1380 on a 1200 dpi device.
        painter_.drawText(QPointF(x_ * dpiX, (y_ + metrics_->ascent) * dpiY), FromStored(text));
        x_ += TextWidth(text);
    }
    if (carriageReturn || lineEnd) {
        x_ = 0;
        y_ += TextHeight(text);
    }
    return true;
}

bool QtPageSurface::NewPage() {
    // Starting the painter already opens the first page, so a job that calls NewPage before
    // printing anything begins with a blank page.
    if (!Begin()) return false;
    x_ = y_ = 0;
    return device_.newPage();
}

// ---- PdfFileSurface

// The printout is written under a scratch name beside the target and renamed
// over it when complete. Both names may lie in a folder others can write to:
// the scratch file is made anew and private, and the rename replaces a link
// at the target rather than writing through it.
struct PdfFileSurface::Parts {
    // Must stay declared before writer, which points to it: members are destroyed in reverse
    // order, so the writer goes first.
    QFile file;
    std::string target;
    std::string scratch;
    std::unique_ptr<QPdfWriter> writer;

    bool Commit() {
        // The data must be on disk before the rename, or a crash could leave the target's name on
        // an incomplete file.
        bool ok = file.flush() && ::fdatasync(file.handle()) == 0;
        file.close();
        ok = ok && ::rename(scratch.c_str(), target.c_str()) == 0;
        if (!ok) ::unlink(scratch.c_str());
        return ok;
    }
    void Cancel() {
        if (!file.isOpen()) return;
        file.close();
        ::unlink(scratch.c_str());
    }
};

// The base is initialised before parts_, so parts still owns the writer when the base takes its
// reference; moving the pointer does not move the writer.
PdfFileSurface::PdfFileSurface(std::unique_ptr<Parts> parts)
    : QtPageSurface(*parts->writer), parts_(std::move(parts)) {}

PdfFileSurface::~PdfFileSurface() {
    // parts_ is destroyed before the base class, so the painter has to end here, while its writer
    // still exists.
    if (parts_) Discard();
}

bool PdfFileSurface::End() {
    if (!parts_) return false;
    // Read before EndPainter, after which Started is false in any case.
    const bool printed = Started();
    bool ok = EndPainter();
    if (!printed) {
        // No page: no file, as a printer that got no job prints nothing.
        parts_->Cancel();
        parts_.reset();
        return ok;
    }
    if (ok) {
        ok = parts_->Commit();
    } else {
        parts_->Cancel();
    }
    parts_.reset();
    return ok;
}

void PdfFileSurface::Discard() {
    if (!parts_) return;
    (void)EndPainter();
    parts_->Cancel();
    parts_.reset();
}

std::unique_ptr<PdfFileSurface> PdfFileSurface::Open(const QString& path, const QString& page,
                                                     QString* error) {
    QPageSize size;
    if (page.compare(QStringLiteral("Letter"), Qt::CaseInsensitive) == 0) {
        size = QPageSize(QPageSize::Letter);
    } else if (page.compare(QStringLiteral("A4"), Qt::CaseInsensitive) == 0) {
        size = QPageSize(QPageSize::A4);
    } else {
        // Any name other than the two above lands here, not just an empty one.
        size =
            QPageSize(QLocale().measurementSystem() == QLocale::MetricSystem ? QPageSize::A4
                                                                             : QPageSize::Letter);
    }
    return Open(path, PrintPageLayout(size), error);
}

std::unique_ptr<PdfFileSurface> PdfFileSurface::Open(const QString& path, const QPageLayout& layout,
                                                     QString* error) {
    if (!EnsureFontSupport()) {
        if (error) *error = QStringLiteral("no font support in this process");
        return nullptr;
    }
    auto parts = std::make_unique<Parts>();
    parts->target = QFile::encodeName(path).toStdString();
    parts->scratch = parts->target + "~";
    // A printout holds diary entries: it is as private as the diary, whatever
    // file stood at its name before.
    int fd = -1;
    const FileError made = CreatePrivateFile(parts->scratch, fd);
    if (made != FileError::None) {
        if (error) *error = QString::fromStdString(ErrorTitle(made));
        return nullptr;
    }
    // Once this succeeds the file owns the descriptor and closes it; on failure it must be closed
    // by hand.
    if (!parts->file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        if (error) *error = parts->file.errorString();
        ::close(fd);
        ::unlink(parts->scratch.c_str());
        return nullptr;
    }
    parts->writer = std::make_unique<QPdfWriter>(&parts->file);
    // The surface's constructor measures its default font on the writer, so the resolution is set
    // before that.
    parts->writer->setResolution(1200);
    parts->writer->setPageLayout(layout);
    parts->writer->setCreator(QStringLiteral("Quillmark"));
    return std::unique_ptr<PdfFileSurface>(new PdfFileSurface(std::move(parts)));
}

QPageLayout PrintPageLayout(const QPageSize& size) {
    // A4 is 8.27 inches wide, so these margins leave 7.67.
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0.3, 0.5, 0.3, 0.5),
                       QPageLayout::Inch);
}

bool EnsureFontSupport() {
    if (QCoreApplication::instance() != nullptr) {
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    }
    // The tool's standard error carries its own messages only, not the
    // platform's notes about its surroundings.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        }
    });
    // Lives as long as the process: surfaces may be made until its end.
    static int argc = 3;
    // QGuiApplication keeps using argc and argv after its constructor returns, so they are static
    // too.
    static char arg0[] = "quillmark";
    static char arg1[] = "-platform";
    static char arg2[] = "offscreen";
    static char* argv[] = {arg0, arg1, arg2, nullptr};
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    (void)application;
    return true;
}

}  // namespace platform
