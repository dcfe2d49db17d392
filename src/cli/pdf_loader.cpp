/*
 * Opens the print module at run time, when it is first needed, and passes on its date names and
 * PDF surfaces. Both public functions go through LoadModule. Without the module, dates fall back
 * to English names, while opening a PDF fails with a message.
 */
#include "cli/pdf_loader.h"

#include "cli/pdf_module_abi.h"
#include "platform/os/modules.h"

namespace cli {

namespace {

// Tries once per process and keeps the outcome, so a failure is final and later calls get the same
// message.
const PdfModule* LoadModule(std::string& error) {
    static const PdfModule* module = nullptr;
    static std::string loadError;
    static bool tried = false;
    if (!tried) {
        tried = true;
        // The build tree keeps the module beside the tool; an installation
        // keeps it in the library directory.
        module = platform::OpenModule<PdfModule>(
            platform::ModulePlaces(QM_PDF_MODULE_INSTALLED, kPdfModuleFile), kPdfModuleEntry,
            [](const PdfModule& m) { return m.version == kPdfModuleVersion; }, loadError);
        if (module == nullptr && loadError.empty()) {
            loadError = std::string("the print module ") + kPdfModuleFile + " is not installed";
        }
    }
    if (module == nullptr) error = loadError;
    return module;
}

}  // namespace

const core::Date::Names& PrintDateNames() {
    // The message is dropped because there are names to fall back on.
    std::string ignored;
    const PdfModule* module = LoadModule(ignored);
    if (module == nullptr || module->dateNames == nullptr) return core::Date::EnglishNames();
    return *module->dateNames();
}

std::unique_ptr<core::PageSurface> OpenPdfThroughModule(const std::string& pathUtf8,
                                                        std::string& error) {
    const PdfModule* module = LoadModule(error);
    if (module == nullptr) return nullptr;
    // The caller becomes the owner of the surface the module returns.
    return std::unique_ptr<core::PageSurface>(module->open(pathUtf8.c_str(), "", &error));
}

}  // namespace cli
