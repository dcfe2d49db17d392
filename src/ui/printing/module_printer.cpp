/*
 * Loads the print module on the first request and hands printer set-up and print jobs to the
 * printer that the module makes. Setup and StartJob both go through Loaded, which calls Load and
 * shows the stored reason when there is no printer. Load does its work once per object, so a later
 * request gets the first outcome again and a failure is told anew.
 */
#include "ui/printing/module_printer.h"

#include <utility>

#include "core/printing/messages.h"
#include "core/printing/page_surface.h"
#include "platform/messages.h"
#include "platform/os/modules.h"
#include "platform/print_module.h"

namespace ui {

ModulePrinter::ModulePrinter(platform::MessageBoxes& messages, std::vector<std::string> directories)
    : messages_(messages), directories_(std::move(directories)) {}

// The printer goes before the process ends; the module stays mapped, since
// Qt keeps state of the libraries it loaded until then.
ModulePrinter::~ModulePrinter() = default;

std::vector<std::string> ModulePrinter::DefaultDirectories() {
    const std::string dir = platform::ProgramDirectory();
    // Without a program directory the list stays empty; joining the names to an empty path would
    // make Load look relative to the working directory.
    if (dir.empty()) return {};
    return {dir, dir + QM_PRINT_MODULE_INSTALLED + std::string("/")};
}

bool ModulePrinter::Load() {
    if (tried_) return printer_ != nullptr;
    tried_ = true;
    std::vector<std::string> places;
    for (const std::string& dir : directories_) places.push_back(dir + platform::kPrintModuleFile);
    // The check passes a module only when its version equals kPrintModuleVersion and its factory
    // is set, so makePrinter can be called below without a further test.
    const platform::PrintModule* module = platform::OpenModule<platform::PrintModule>(
        places, platform::kPrintModuleEntry,
        [](const platform::PrintModule& m) {
            return m.version == platform::kPrintModuleVersion && m.makePrinter != nullptr;
        },
        error_);
    if (module != nullptr) {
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
