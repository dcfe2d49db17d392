#pragma once

#include <memory>

namespace core {
class PageSurface;
}

namespace platform {

// The printer the program prints on: the system's default printer until the
// user chooses another (or a PDF file) in the set-up dialog.
class Printer {
  public:
    virtual ~Printer() = default;
    // Shows the printer set-up dialog; the choice holds for the jobs that follow.
    virtual void Setup() = 0;
    // Starts a job on the current printer. On a machine without a printer
    // the user is asked for a PDF file instead. Null when no job could
    // start: `declined` tells that the user chose no file, otherwise the
    // printer (or the file) could not be used.
    virtual std::unique_ptr<core::PageSurface> StartJob(bool& declined) = 0;
};

}  // namespace platform
