#pragma once

#include <string>

#include "core/common/date.h"

namespace core {
class PageSurface;
}

// What the tool's print module offers, found with dlsym under the name of
// kPdfModuleEntry. The module is built from this source tree with the same
// compiler as the tool, so C++ types may cross.
namespace cli {

inline constexpr int kPdfModuleVersion = 1;
inline constexpr const char* kPdfModuleEntry = "quillmark_pdf_module";
inline constexpr const char* kPdfModuleFile = "quillmark-pdf.so";

struct PdfModule {
    int version;
    // Opens a PDF job writing `path` (UTF-8) on `page` ("Letter", "A4", or
    // empty for the paper of the language settings). Null with `error` set
    // when the file cannot be written. The caller owns the surface.
    core::PageSurface* (*open)(const char* path, const char* page, std::string* error);
    // Month and weekday names of the user's language settings, for the
    // dates of the printout.
    const core::Date::Names* (*dateNames)();
};

}  // namespace cli

extern "C" {
using QuillmarkPdfModuleEntry = const cli::PdfModule* (*)();
}
