#include "cli/pdf_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <vector>

#include "cli/pdf_module_abi.h"

namespace cli {

namespace {

std::string ProgramDirectory() {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    std::string exe(buf, static_cast<std::size_t>(n));
    return exe.substr(0, exe.rfind('/') + 1);
}

const PdfModule* LoadModule(std::string& error) {
    static const PdfModule* module = nullptr;
    static std::string loadError;
    static bool tried = false;
    if (!tried) {
        tried = true;
        const std::string dir = ProgramDirectory();
        // The build tree keeps the module beside the tool; an installation
        // keeps it in the library directory.
        const std::vector<std::string> candidates = {
            dir + kPdfModuleFile,
            dir + QM_PDF_MODULE_INSTALLED + std::string("/") + kPdfModuleFile};
        for (const std::string& path : candidates) {
            if (::access(path.c_str(), R_OK) != 0) continue;
            void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (handle == nullptr) {
                const char* why = ::dlerror();
                loadError = why != nullptr ? why : path;
                continue;
            }
            auto entry =
                reinterpret_cast<QuillmarkPdfModuleEntry>(::dlsym(handle, kPdfModuleEntry));
            const PdfModule* found = entry != nullptr ? entry() : nullptr;
            if (found == nullptr || found->version != kPdfModuleVersion) {
                loadError = path + " is not a print module of this version";
                continue;
            }
            // Never unloaded: Qt keeps state until the process ends.
            module = found;
            break;
        }
        if (module == nullptr && loadError.empty()) {
            loadError = std::string("the print module ") + kPdfModuleFile + " is not installed";
        }
    }
    if (module == nullptr) error = loadError;
    return module;
}

}  // namespace

const core::Date::Names& PrintDateNames() {
    std::string ignored;
    const PdfModule* module = LoadModule(ignored);
    if (module == nullptr || module->dateNames == nullptr) return core::Date::EnglishNames();
    return *module->dateNames();
}

std::unique_ptr<core::PageSurface> OpenPdfThroughModule(const std::string& pathUtf8,
                                                        std::string& error) {
    const PdfModule* module = LoadModule(error);
    if (module == nullptr) return nullptr;
    return std::unique_ptr<core::PageSurface>(module->open(pathUtf8.c_str(), "", &error));
}

}  // namespace cli
