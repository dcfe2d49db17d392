/*
 * Checks how the printer that lives in a separately loaded module behaves when the module is
 * missing, is no library at all, or is the built one. The tests hand the printer a list of folders
 * to search, then print, set up or load, and look at the message boxes and at which libraries the
 * process has mapped. That last part is state shared by the whole process, so the order of the
 * tests matters.
 */
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/printing/messages.h"
#include "core/printing/page_surface.h"
#include "ui/printing/frmPrint.h"
#include "ui/printing/module_printer.h"
#include "ui/windows/entry_window_harness.h"

namespace {

// Looks for the library's name in Linux's list of files mapped into this process. An unreadable
// list gives false, the same as a library that isn't loaded.
bool PrintSupportMapped() {
    std::ifstream maps("/proc/self/maps");
    std::stringstream all;
    all << maps.rdbuf();
    return all.str().find("libQt6PrintSupport") != std::string::npos;
}

// The printer's folders are given with their closing slash.
std::string Dir(const QTemporaryDir& dir) { return dir.path().toStdString() + "/"; }

// Sets the open diary and shown entry by hand, as the print dialog needs them but no window does.
struct ModuleHarness : uitest::EntryWindowHarness {
    ModuleHarness() {
        MakeDiary("Ann Example", {{"03-01-1996", "first"}});
        state.OpenSlot = 1;
        state.Shown.ShownRecord = 1;
    }
};

}  // namespace

class ModulePrinterTest : public QObject {
    Q_OBJECT
  private slots:
    void missingModuleTellsTheUserAndTheDialogStays();
    void missingModuleAtSetupTellsTheUser();
    void aFileThatIsNoModuleIsRefused();
    // Has to stay last, since slots run in this order: it maps the print library, which may then
    // remain, while the first test ends by checking that it isn't mapped.
    void theBuiltModuleLoadsThePrintSupportOnlyThen();
};

void ModulePrinterTest::missingModuleTellsTheUserAndTheDialogStays() {
    ModuleHarness h;
    QTemporaryDir empty;
    ui::ModulePrinter printer(h.fake.messages, {Dir(empty)});
    h.ctx.printer = &printer;
    ui::frmPrint d(h.ctx, printer, std::nullopt);
    d.show();
    d.cmdPrintOK->click();
    QVERIFY(d.isVisible());  // the user may still cancel
    QCOMPARE(h.fake.messages.Shown().size(), 1u);
    const platform::Message& shown = h.fake.messages.Shown()[0];
    QCOMPARE(shown, core::print_text::ModuleMissing("quillmark-print.so is not installed"));
    QCOMPARE(shown.title, std::string("Can't print"));
    QCOMPARE(shown.icon, platform::Icon::Critical);
    QVERIFY(shown.text.find("could not be loaded") != std::string::npos);
    // A second try tells the user again, without looking again.
    d.cmdPrintOK->click();
    QCOMPARE(h.fake.messages.Shown().size(), 2u);
    d.cmdPrintCancel->click();
    QVERIFY(!d.isVisible());
    // A failed search must not have pulled in the print library either.
    QVERIFY(!PrintSupportMapped());
}

void ModulePrinterTest::missingModuleAtSetupTellsTheUser() {
    ModuleHarness h;
    QTemporaryDir empty;
    ui::ModulePrinter printer(h.fake.messages, {Dir(empty)});
    ui::frmPrint d(h.ctx, printer, std::nullopt);
    d.cmdSetup->click();
    QCOMPARE(h.fake.messages.Shown().size(), 1u);
    QCOMPARE(h.fake.messages.Shown()[0].title, std::string("Can't print"));
}

void ModulePrinterTest::aFileThatIsNoModuleIsRefused() {
    ModuleHarness h;
    QTemporaryDir dir;
    {
        QFile junk(dir.filePath("quillmark-print.so"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a shared object");
    }
    QTemporaryDir empty;
    // The empty folder comes first, so the search has to go on to the second one.
    ui::ModulePrinter printer(h.fake.messages, {Dir(empty), Dir(dir)});
    QVERIFY(!printer.Load());
    QVERIFY2(printer.Error().find("quillmark-print.so") != std::string::npos,
             printer.Error().c_str());
    bool declined = false;
    // A null job with declined set is also what a user's refusal gives, which lets the print
    // dialog stay open.
    QVERIFY(printer.StartJob(declined) == nullptr);
    QVERIFY(declined);
    QCOMPARE(h.fake.messages.Shown().size(), 1u);
    QVERIFY(h.fake.messages.Shown()[0].text.find(printer.Error()) != std::string::npos);
}

void ModulePrinterTest::theBuiltModuleLoadsThePrintSupportOnlyThen() {
    ModuleHarness h;
    QVERIFY(!PrintSupportMapped());
    QTemporaryDir empty;
    ui::ModulePrinter printer(h.fake.messages, {Dir(empty), QM_PRINT_MODULE_DIR "/"});
    // Making the printer must not load anything yet; Load does that.
    QVERIFY(!PrintSupportMapped());
    QVERIFY2(printer.Load(), printer.Error().c_str());
    QVERIFY(PrintSupportMapped());
    QVERIFY(h.fake.messages.Shown().empty());
}

QTEST_MAIN(ModulePrinterTest)
#include "ModulePrinterTest.moc"
