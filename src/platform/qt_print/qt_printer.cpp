/*
 * Decides whether a print job goes to a real printer or to a PDF file, and returns a page surface
 * for either. Setup and StartJob share the one QPrinter that Device makes, so choices made in the
 * dialog hold for later jobs. A surface that is dropped without End discards its output.
 */
#include "platform/qt_print/qt_printer.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include "platform/qt_pdf/qt_page_surface.h"

namespace platform {

namespace {

// A job on a real printer: discarding aborts the spooled job.
class PrinterSurface final : public QtPageSurface {
  public:
    explicit PrinterSurface(QPrinter& printer) : QtPageSurface(printer), printer_(printer) {}
    ~PrinterSurface() override {
        if (!done_) Discard();
    }
    bool End() override {
        done_ = true;
        return EndPainter();
    }
    void Discard() override {
        done_ = true;
        // The abort has to come before EndPainter, which would otherwise finish the job and make
        // Started false.
        if (Started()) printer_.abort();
        (void)EndPainter();
    }

  private:
    QPrinter& printer_;
    bool done_ = false;
};

}  // namespace

QtPrinter::QtPrinter() = default;

QtPrinter::~QtPrinter() = default;

QPrinter& QtPrinter::Device() {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Keeps the printer's own paper size but replaces its margins with those of our printouts.
        printer_->setPageLayout(PrintPageLayout(printer_->pageLayout().pageSize()));
    }
    return *printer_;
}

void QtPrinter::Setup() {
    QPrintDialog dialog(&Device(), QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // A set-up only chooses; nothing is printed when it closes.
    for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>()) {
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
    }
    dialog.exec();
}

std::unique_ptr<core::PageSurface> QtPrinter::StartJob(bool& declined) {
    declined = false;
    QPrinter& printer = Device();
    const bool pdf = printer.outputFormat() == QPrinter::PdfFormat;
    // PDF output uses the file name set on the printer, if there is one; the user is asked only
    // when it is empty.
    if (pdf || QPrinterInfo::availablePrinters().isEmpty()) {
        QString path = printer.outputFileName();
        if (path.isEmpty()) {
            // No printer to print on: a PDF file instead, where the user says.
            path = QFileDialog::getSaveFileName(QApplication::activeWindow(),
                                                QStringLiteral("Print to PDF File"), QString(),
                                                QStringLiteral("PDF files (*.pdf)"));
            if (path.isEmpty()) {
                // Tells a cancelled dialog from a failure: a null result with declined still false
                // means that the file could not be opened.
                declined = true;
                return nullptr;
            }
            // A name typed as "june" becomes "june.pdf", while "june.PDF" stays as it is.
            if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
                path += QStringLiteral(".pdf");
            }
        }
        QString error;
        return PdfFileSurface::Open(path, PrintPageLayout(printer.pageLayout().pageSize()), &error);
    }
    return std::make_unique<PrinterSurface>(printer);
}

}  // namespace platform
