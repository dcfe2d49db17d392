#pragma once

#include <memory>

#include "platform/printer.h"

class QPrinter;
class QWidget;

namespace platform {

// The system's printers through QPrinter; PDF output (chosen in the set-up
// dialog, or asked for when the machine has no printer) is written as a
// whole file by the PDF surface.
class QtPrinter final : public Printer {
  public:
    QtPrinter();
    ~QtPrinter() override;
    void Setup() override;
    std::unique_ptr<core::PageSurface> StartJob(bool& declined) override;

    QPrinter& Device();

  private:
    // Made at the first use: a QPrinter loads the print system's plugin and
    // the libraries it pulls in, which a run that prints nothing never needs.
    std::unique_ptr<QPrinter> printer_;
};

}  // namespace platform
