#pragma once

#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QString>
#include <array>
#include <map>
#include <memory>
#include <tuple>

#include "core/printing/page_surface.h"

class QPagedPaintDevice;

namespace platform {

// A page surface on a Qt paged paint device (a printer or a PDF writer):
// inches from the top left corner of the device's paint area, fonts looked
// up by name through the system's font configuration (so "Arial" measures
// as its metric twin where Arial itself is not installed). The painter
// starts with the first output. Ending and discarding are the owner's:
// subclasses say what sending and dropping a job means for their device.
class QtPageSurface : public core::PageSurface {
  public:
    explicit QtPageSurface(QPagedPaintDevice& device);
    ~QtPageSurface() override;

    void SetFont(const core::PrintFont& font) override;
    void SetColor(std::uint32_t bgr) override;
    double TextWidth(std::string_view text) override;
    double TextHeight(std::string_view text) override;
    double PageHeight() const override;
    double CurrentY() const override { return y_; }
    bool Print(std::string_view text, bool lineEnd) override;
    bool NewPage() override;

    // The font the next text is drawn in, for tests.
    const QFont& Font() const { return font_; }

  protected:
    // Starts the painter when it has not started; false when it cannot.
    bool Begin();
    // Ends the painter when it runs; false when finishing the output failed.
    bool EndPainter();
    bool Started() const { return painter_.isActive(); }
    QPainter& Painter() { return painter_; }

  private:
    // What one font measures on the device, in inches: each character's
    // advance (kerning is off, so a text is as wide as its characters) and
    // the height of a line.
    struct Metrics {
        std::array<double, 256> advance{};
        double lineHeight = 0;
        double ascent = 0;
    };
    using FontKey = std::tuple<std::string, bool, bool, double>;

    QPagedPaintDevice& device_;
    QPainter painter_;
    QFont font_;
    const Metrics* metrics_ = nullptr;
    std::map<FontKey, Metrics> measured_;
    QColor color_;
    double x_ = 0;
    double y_ = 0;
    bool failed_ = false;
};

// A PDF file written as a whole: the pages go to a temporary file beside the
// target, which replaces the target only when the job ends; a discarded job,
// or one that printed nothing, leaves the target as it was.
class PdfFileSurface final : public QtPageSurface {
  public:
    ~PdfFileSurface() override;
    bool End() override;
    void Discard() override;

    // Opens a job for `path` (a native path) on `page` ("Letter", "A4", or
    // empty for the paper of the user's language settings). Null, with
    // `error` set to the reason, when the file cannot be written.
    static std::unique_ptr<PdfFileSurface> Open(const QString& path, const QString& page,
                                                QString* error);
    // Opens a job with the page size and orientation of `layout`.
    static std::unique_ptr<PdfFileSurface> Open(const QString& path, const QPageLayout& layout,
                                                QString* error);

  private:
    struct Parts;
    explicit PdfFileSurface(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

// The page layout of our printouts on a paper size: no margin of ours beyond
// what keeps a 7.5-inch line on A4 (0.3 inch at each side, 0.5 at top and
// bottom).
QPageLayout PrintPageLayout(const QPageSize& size);

// Creates the application object fonts need when the process has none (the
// command-line tool), on the offscreen platform. False when another kind of
// application object is already there.
bool EnsureFontSupport();

}  // namespace platform
