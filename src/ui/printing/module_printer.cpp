#include "ui/printing/module_printer.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <utility>

#include "core/printing/messages.h"
#include "core/printing/page_surface.h"
#include "platform/messages.h"
#include "platform/print_module.h"

namespace ui {

ModulePrinter::ModulePrinter(platform::MessageBoxes& messages, std::vector<std::string> directories)
    : messages_(messages), directories_(std::move(directories)) {}

// The printer goes before the process ends; the module stays mapped, since
// Qt keeps state of the libraries it loaded until then.
ModulePrinter::~ModulePrinter() = default;

std::vector<std::string> ModulePrinter::DefaultDirectories() {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    std::string exe(buf, static_cast<std::size_t>(n));
    const std::string dir = exe.substr(0, exe.rfind('/') + 1);
    return {dir, dir + QM_PRINT_MODULE_INSTALLED + std::string("/")};
}

bool ModulePrinter::Load() {
    if (tried_) return printer_ != nullptr;
    tried_ = true;
    for (const std::string& dir : directories_) {
        const std::string path = dir + platform::kPrintModuleFile;
        if (::access(path.c_str(), R_OK) != 0) continue;
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* why = ::dlerror();
            error_ = why != nullptr ? why : path;
            continue;
        }
        auto entry = reinterpret_cast<QuillmarkPrintModuleEntry>(
            ::dlsym(handle, platform::kPrintModuleEntry));
        const platform::PrintModule* module = entry != nullptr ? entry() : nullptr;
        if (module == nullptr || module->version != platform::kPrintModuleVersion ||
            module->makePrinter == nullptr) {
            error_ = path + " is not a print module of this version";
            ::dlclose(handle);
            continue;
        }
        printer_.reset(module->makePrinter());
        error_.clear();
        return printer_ != nullptr;
    }
    if (error_.empty()) error_ = std::string(platform::kPrintModuleFile) + " is not installed";
    return false;
}

platform::Printer* ModulePrinter::Loaded() {
    if (Load()) return printer_.get();
    messages_.Show(core::print_text::ModuleMissing(error_));
    return nullptr;
}

void ModulePrinter::Setup() {
    if (platform::Printer* printer = Loaded()) printer->Setup();
}

std::unique_ptr<core::PageSurface> ModulePrinter::StartJob(bool& declined) {
    declined = false;
    platform::Printer* printer = Loaded();
    if (printer == nullptr) {
        // The user has been told why; the dialog stays as after a declined file.
        declined = true;
        return nullptr;
    }
    return printer->StartJob(declined);
}

}  // namespace ui
