#pragma once

namespace platform {

class Printer;

// What the desktop program's print module (quillmark-print.so) offers, found
// with dlsym under the name of kPrintModuleEntry. The program loads it at the
// first print or printer set-up, so a run that prints nothing never maps the
// print system's libraries. The module is built from this source tree with
// the same compiler as the program, so C++ types may cross.
inline constexpr int kPrintModuleVersion = 1;
inline constexpr const char* kPrintModuleEntry = "quillmark_print_module";
inline constexpr const char* kPrintModuleFile = "quillmark-print.so";

struct PrintModule {
    int version;
    // The system's printers; the caller owns the printer.
    Printer* (*makePrinter)();
};

}  // namespace platform

extern "C" {
using QuillmarkPrintModuleEntry = const platform::PrintModule* (*)();
}
