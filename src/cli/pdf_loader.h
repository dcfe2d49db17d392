#pragma once

#include <memory>
#include <string>

#include "core/common/date.h"
#include "core/printing/page_surface.h"

namespace cli {

// Opens a PDF job through the print module, loaded on first use from beside
// the running program or from the installed library directory (never from a
// path the environment names). Null with `error` set (UTF-8) when the module
// is missing or the file cannot be written.
std::unique_ptr<core::PageSurface> OpenPdfThroughModule(const std::string& pathUtf8,
                                                        std::string& error);

// The month and weekday names the print module takes from the user's
// language settings; English when the module is not loaded.
const core::Date::Names& PrintDateNames();

}  // namespace cli
