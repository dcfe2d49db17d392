// The drawing half of quillmark-cli's print command, loaded only by that
// command, so every other command starts without Qt's window system code.

#include <QString>

#include "cli/pdf_module_abi.h"
#include "platform/qt_pdf/locale_date_names.h"
#include "platform/qt_pdf/qt_page_surface.h"

namespace {

core::PageSurface* OpenPdf(const char* path, const char* page, std::string* error) {
    QString why;
    std::unique_ptr<platform::PdfFileSurface> surface = platform::PdfFileSurface::Open(
        QString::fromUtf8(path), QString::fromUtf8(page != nullptr ? page : ""), &why);
    if (!surface && error != nullptr) *error = why.toStdString();
    return surface.release();
}

const core::Date::Names* DateNames() { return &platform::LocaleDateNames(); }

const cli::PdfModule kModule{cli::kPdfModuleVersion, OpenPdf, DateNames};

}  // namespace

extern "C" __attribute__((visibility("default"))) const cli::PdfModule* quillmark_pdf_module() {
    return &kModule;
}
