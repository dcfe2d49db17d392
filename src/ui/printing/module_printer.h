#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/printer.h"

namespace platform {
class MessageBoxes;
}

namespace ui {

// The printer of the desktop program: the print module (quillmark-print.so)
// is loaded at the first printer set-up or job, so that the print system's
// libraries are mapped only in a run that prints. When the module cannot be
// loaded the user is told so and nothing is printed.
class ModulePrinter final : public platform::Printer {
  public:
    // Looks for the module in `directories`, in order (each ending in '/').
    ModulePrinter(platform::MessageBoxes& messages, std::vector<std::string> directories);
    ~ModulePrinter() override;
    void Setup() override;
    std::unique_ptr<core::PageSurface> StartJob(bool& declined) override;

    // Loads the module once; false (and the reason in Error()) when it
    // cannot be loaded.
    bool Load();
    const std::string& Error() const { return error_; }

    // Beside the running program (the build tree), then the installed
    // library directory, both found from the program's own file; never a
    // directory the environment or the working directory names.
    static std::vector<std::string> DefaultDirectories();

  private:
    // Loads the module; tells the user when it cannot be loaded.
    platform::Printer* Loaded();

    platform::MessageBoxes& messages_;
    std::vector<std::string> directories_;
    bool tried_ = false;
    std::string error_;
    std::unique_ptr<platform::Printer> printer_;
};

}  // namespace ui
