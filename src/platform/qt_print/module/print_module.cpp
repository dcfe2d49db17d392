// The desktop program's printing (QPrinter, the printer dialogs, Qt's print
// support library), loaded only when the user first prints or sets up the
// printer.

#include "platform/print_module.h"

#include "platform/qt_print/qt_printer.h"

namespace {

platform::Printer* MakePrinter() { return new platform::QtPrinter(); }

const platform::PrintModule kModule{platform::kPrintModuleVersion, MakePrinter};

}  // namespace

extern "C" __attribute__((visibility("default"))) const platform::PrintModule*
quillmark_print_module() {
    return &kModule;
}
