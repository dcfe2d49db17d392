/*
 * Tests the print dialog against a fake printer that records its jobs, what was drawn in them, and
 * whether they were ended or discarded. A test builds a diary of four entries, makes the dialog,
 * chooses what to print through its widgets and clicks Print. It then compares the entry texts
 * drawn, the message boxes and whether the dialog has closed. The choice may be all entries, the
 * current one, a range of dates or a list of search hits, and the last of these prints without a
 * click.
 */
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

#include "platform/fake/fake_printer.h"
#include "ui/common/commands.h"
#include "ui/printing/frmPrint.h"
#include "ui/support/modal_forms.h"
#include "ui/windows/entry_window_harness.h"
#include "ui/windows/frmCalendar.h"
#include "ui/windows/frmTemplate.h"

namespace {

// Must match the drawn title exactly, with the name of the harness's diary in it, or Body would
// count the title as an entry.
const std::string kTitle = "The following has been printed from Ann Example's Diary:";

// The entry texts a job drew: neither titles nor date lines.
std::vector<std::string> Body(const platform::FakePrinter& printer, std::size_t job = 0) {
    std::vector<std::string> body;
    // A job that doesn't exist gives an empty list, so a test that expects nothing printed must
    // check the number of jobs as well.
    if (job >= printer.jobs.size()) return body;
    for (const auto& d : printer.jobs[job]->drawn) {
        // Searching from position 0 only makes this a test for how the text starts: date lines
        // begin with five stars.
        if (d.text != kTitle && d.text.rfind("*****", 0) != 0) body.push_back(d.text);
    }
    return body;
}

// A diary of four entries in March 1996, marked as open without going through the opening. Records
// are numbered from 2 here: "first" is record 2 and "fourth" record 5.
struct PrintHarness : uitest::EntryWindowHarness {
    platform::FakePrinter printer;

    PrintHarness() {
        MakeDiary("Ann Example", {{"03-01-1996", "first"},
                                  {"03-10-1996", "second"},
                                  {"03-15-1996", "third"},
                                  {"03-20-1996", "fourth"}});
        state.OpenSlot = 1;
        // Record 3 is "second", the entry that Print Current should print.
        state.Shown.ShownRecord = 3;
        ctx.printer = &printer;
    }

    // Without hits this is the ordinary dialog; with a list of record numbers it is the one for
    // search results.
    std::unique_ptr<ui::frmPrint> Dialog(std::optional<std::vector<long>> hits = std::nullopt) {
        return std::make_unique<ui::frmPrint>(ctx, printer, std::move(hits));
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (const auto& m : fake.messages.Shown()) t.push_back(m.text);
        return t;
    }
};

// The option buttons have no text of their own, so a user clicks the labels beside them; this
// sends such a click.
void ClickLabel(QLabel* label) { QTest::mouseClick(label, Qt::LeftButton); }

}  // namespace

class frmPrintTest : public QObject {
    Q_OBJECT
  private slots:
    void opensWithItsDefaults();
    void fromToOptionEnablesTheDatesAndSelectsFrom();
    void invalidDatesAreRefusedAndTheDialogStays_data();
    void invalidDatesAreRefusedAndTheDialogStays();
    void printsTheChosenEntries_data();
    void printsTheChosenEntries();
    void coloursLabelTogglesTheSwitch();
    void cancelOnThePanelDiscardsTheWholeJob();
    void searchResultsModeStartsByItself();
    void printSearchResultsAsksFirst();
    void noJobDeclinedOrFailed();
    void setupShowsThePrinterDialog();
    void dateButtonsPickFromTheCalendar();
    void menuCommandPrintsThroughTheDialog();
};

void frmPrintTest::opensWithItsDefaults() {
    PrintHarness h;
    auto d = h.Dialog();
    QCOMPARE(d->windowTitle(), QString("Print Entires"));
    QVERIFY(d->optPrintEntries[0]->isChecked());
    QCOMPARE(d->optPrintEntries[0]->text(), QString());
    QCOMPARE(d->lblPrintAll->text(), QString("Print All"));
    QCOMPARE(d->lblPrintCurrent->text(), QString("Print Current Entry"));
    QCOMPARE(d->lblPrintFromTo->text(), QString("Print From/To"));
    QCOMPARE(d->lblPrintColors->text(), QString("Print Using Font Colors"));
    QCOMPARE(d->cmdSetup->text(), QString("Printer &Setup"));
    QCOMPARE(d->cmdPrintOK->text(), QString("&Print"));
    QCOMPARE(d->cmdPrintCancel->text(), QString("&Cancel"));
    QCOMPARE(d->cmdPrintingCancel->text(), QString("Cance&l"));
    // The range starts out as the whole diary, from the date of its first entry to that of its
    // last.
    QCOMPARE(d->txtPrintFrom->text(), QString("03-01-1996"));
    QCOMPARE(d->txtPrintTo->text(), QString("03-20-1996"));
    QCOMPARE(d->txtPrintFrom->maxLength(), 20);
    for (QWidget* w : std::initializer_list<QWidget*>{
             d->txtPrintFrom, d->txtPrintTo, d->cmdPrintFrom, d->cmdPrintTo, d->lblPrintEntries[0],
             d->lblPrintEntries[1]}) {
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    }
    QVERIFY(!d->chkPrintColor->isChecked());
    // Asks whether the panel would show along with the dialog. The dialog isn't on screen yet, so
    // isVisible would be false for any of its widgets.
    QVERIFY(!d->pnlPrintingWait->isVisibleTo(d.get()));
    QVERIFY(!(d->windowFlags() & Qt::WindowCloseButtonHint));
}

void frmPrintTest::fromToOptionEnablesTheDatesAndSelectsFrom() {
    PrintHarness h;
    auto d = h.Dialog();
    d->txtPrintFrom->setText("  03-02-1996 ");
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    ClickLabel(d->lblPrintFromTo);
    QVERIFY(d->optPrintEntries[2]->isChecked());
    QVERIFY(d->txtPrintFrom->isEnabled() && d->cmdPrintTo->isEnabled());
    // The spaces around the date, two before and one after, are not part of the selection.
    QCOMPARE(d->txtPrintFrom->selectedText(), QString("03-02-1996"));
    ClickLabel(d->lblPrintCurrent);
    QVERIFY(d->optPrintEntries[1]->isChecked());
    QVERIFY(!d->txtPrintFrom->isEnabled() && !d->cmdPrintFrom->isEnabled());
    d->reject();
}

void frmPrintTest::invalidDatesAreRefusedAndTheDialogStays_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // The rows put the fault in one box each: a month 13 in From, or nothing at all in To.
    QTest::newRow("bad from") << "13-45-1996 "
                              << "03-20-1996";
    QTest::newRow("empty to") << "03-01-1996"
                              << "";
}

void frmPrintTest::invalidDatesAreRefusedAndTheDialogStays() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    PrintHarness h;
    auto d = h.Dialog();
    d->show();
    ClickLabel(d->lblPrintFromTo);
    d->txtPrintFrom->setText(from);
    d->txtPrintTo->setText(to);
    d->cmdPrintOK->click();
    QCOMPARE(h.fake.messages.Shown().size(), 1u);
    const auto& m = h.fake.messages.Shown()[0];
    QCOMPARE(m.text, std::string("Please enter valid date(s)."));
    QCOMPARE(m.title, std::string("Invalid Date(s)"));
    QCOMPARE(m.icon, platform::Icon::Exclamation);
    QVERIFY(d->isVisible());
    // The dates are checked before a job is started, so there is nothing to discard.
    QVERIFY(h.printer.jobs.empty());
    // The cursor ends up behind the From date, at position 10 in both rows, even when To was the
    // wrong one.
    QCOMPARE(d->txtPrintFrom->cursorPosition(), static_cast<int>(from.trimmed().size()));
    d->reject();
}

void frmPrintTest::printsTheChosenEntries_data() {
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("printed");
    QTest::newRow("all") << 0 << ""
                         << "" << QStringList{"first", "second", "third", "fourth"};
    QTest::newRow("current") << 1 << ""
                             << "" << QStringList{"second"};
    // No entry falls on 5 or 6 March. The next one, of 10 March, is printed all the same, so a
    // range between two entries isn't empty.
    QTest::newRow("between entries") << 2 << "03-05-1996"
                                     << "03-06-1996" << QStringList{"second"};
    // With no entry on or after From nothing is drawn, yet the job is still started, ended and
    // reported as finished.
    QTest::newRow("from after all") << 2 << "04-01-1996"
                                    << "04-02-1996" << QStringList{};
}

void frmPrintTest::printsTheChosenEntries() {
    QFETCH(int, option);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, printed);
    PrintHarness h;
    auto d = h.Dialog();
    d->show();
    d->optPrintEntries[static_cast<std::size_t>(option)]->click();
    // The date boxes matter for the range option only, so the other rows leave them empty.
    if (option == 2) {
        d->txtPrintFrom->setText(from);
        d->txtPrintTo->setText(to);
    }
    d->cmdPrintOK->click();
    QVERIFY(!d->isVisible());
    QCOMPARE(h.printer.jobs.size(), 1u);
    QStringList body;
    for (const std::string& s : Body(h.printer)) body << QString::fromStdString(s);
    QCOMPARE(body, printed);
    QCOMPARE(h.printer.jobs[0]->ends, 1);
    QCOMPARE(h.Texts(), std::vector<std::string>{"Finished printing."});
    QCOMPARE(h.fake.messages.Shown()[0].title, std::string("Finished"));
    // The waiting cursor, if one was set during printing, must have been taken back.
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void frmPrintTest::coloursLabelTogglesTheSwitch() {
    PrintHarness h;
    auto d = h.Dialog();
    d->show();
    ClickLabel(d->lblPrintColors);
    QVERIFY(d->chkPrintColor->isChecked());
    ClickLabel(d->lblPrintColors);
    QVERIFY(!d->chkPrintColor->isChecked());
    d->reject();
}

// Cancelling midway must throw away the job, including the entry already drawn, instead of ending
// it and letting a part come out.
void frmPrintTest::cancelOnThePanelDiscardsTheWholeJob() {
    PrintHarness h;
    auto d = h.Dialog();
    d->show();
    QPushButton* cancel = d->cmdPrintingCancel;
    // Called by the fake printer with the number of prints so far. The click waits for the event
    // loop, so "first" is still drawn in full and the dialog notices the cancel before it gets to
    // "second".
    h.printer.onPrint = [cancel](int prints) {
        // The user's click while the first entry prints; it waits until the
        // dialog lets events run.
        if (prints == 2) testsupport::ModalForms::ClickWhenEventsRun(cancel);
    };
    d->cmdPrintOK->click();
    QCOMPARE(h.printer.jobs.size(), 1u);
    QCOMPARE(Body(h.printer), std::vector<std::string>{"first"});
    QCOMPARE(h.printer.jobs[0]->discards, 1);
    QCOMPARE(h.printer.jobs[0]->ends, 0);
    QCOMPARE(h.Texts(), std::vector<std::string>{"Printing canceled at your request."});
    QCOMPARE(h.fake.messages.Shown()[0].title, std::string("Printing Canceled"));
    QVERIFY(!d->isVisible());
}

void frmPrintTest::searchResultsModeStartsByItself() {
    PrintHarness h;
    auto d = h.Dialog(std::vector<long>{5, 2});
    // Records 5 and 2 are "fourth" and "first". They are printed in the order of the list, not of
    // the diary.
    QVERIFY(d->SearchResultsMode());
    QVERIFY(d->pnlPrintingWait->isVisibleTo(d.get()));
    d->show();
    // Keeps running the event loop until the dialog has closed by itself; nobody clicks Print
    // here.
    QTRY_VERIFY(!d->isVisible());
    QCOMPARE(Body(h.printer), (std::vector<std::string>{"fourth", "first"}));
    QCOMPARE(h.Texts(), std::vector<std::string>{"Finished printing."});
}

void frmPrintTest::printSearchResultsAsksFirst() {
    PrintHarness h;
    h.fake.messages.WillAnswer(platform::Answer::No);
    // Answering No returns false before any job is made; answering Yes prints and returns true.
    QVERIFY(!ui::PrintSearchResults(h.ctx, {4, 3}));
    QVERIFY(h.printer.jobs.empty());
    h.fake.messages.WillAnswer(platform::Answer::Yes);
    QVERIFY(ui::PrintSearchResults(h.ctx, {4, 3}));
    QCOMPARE(Body(h.printer), (std::vector<std::string>{"third", "second"}));
    const auto& shown = h.fake.messages.Shown();
    // The question from each of the two calls, then the final report.
    QCOMPARE(shown.size(), 3u);
    QCOMPARE(shown[0].text, std::string("Print the results of this search (2 entries)?"));
    QCOMPARE(shown[0].title, std::string("Print?"));
    QCOMPARE(shown[0].icon, platform::Icon::Question);
    QCOMPARE(shown[2].text, std::string("Finished printing."));
}

// Two ways to end up without a printout: if the user declines, the dialog stays open and silent;
// if printing fails, it closes after an error message. Each has its own harness.
void frmPrintTest::noJobDeclinedOrFailed() {
    {
        PrintHarness h;
        h.printer.decline = true;
        auto d = h.Dialog();
        d->show();
        d->cmdPrintOK->click();
        QVERIFY(d->isVisible());  // no file chosen: the user may choose again
        QVERIFY(h.fake.messages.Shown().empty());
        d->reject();
    }
    {
        PrintHarness h;
        h.printer.fail = true;
        auto d = h.Dialog();
        d->show();
        d->cmdPrintOK->click();
        QVERIFY(!d->isVisible());
        QCOMPARE(h.fake.messages.Shown().size(), 1u);
        QCOMPARE(h.fake.messages.Shown()[0].text,
                 std::string("An unexpected error has occured while trying to print."));
        QCOMPARE(h.fake.messages.Shown()[0].title, std::string("Can't print"));
        QCOMPARE(h.fake.messages.Shown()[0].icon, platform::Icon::Critical);
    }
}

void frmPrintTest::setupShowsThePrinterDialog() {
    PrintHarness h;
    auto d = h.Dialog();
    d->cmdSetup->click();
    QCOMPARE(h.printer.setups, 1);
}

void frmPrintTest::dateButtonsPickFromTheCalendar() {
    PrintHarness h;
    auto d = h.Dialog();
    d->setWindowModality(Qt::NonModal);  // so the calendar is the one modal form
    d->show();
    ClickLabel(d->lblPrintFromTo);
    d->txtPrintFrom->setText("03-05-1996");
    QString month;
    testsupport::ModalForms forms;
    forms.Expect("frmCalendar", [&month](QWidget* form) {
        auto* c = static_cast<ui::frmCalendar*>(form);
        month = c->lblMonth->text();
        // Moving on one month makes the picked date differ from the one in the box, so the text
        // changing to April proves that it was taken over.
        c->cmdNext->click();
        c->cmdCalOK->click();
    });
    // The second calendar belongs to the To button and is cancelled.
    forms.Expect("frmCalendar",
                 [](QWidget* form) { static_cast<ui::frmCalendar*>(form)->cmdCalCancel->click(); });
    d->cmdPrintFrom->click();
    QCOMPARE(month, QString("March  1996"));  // opened on the date in the box
    QVERIFY2(d->txtPrintFrom->text().startsWith("04-"), qPrintable(d->txtPrintFrom->text()));
    const QString picked = d->txtPrintFrom->text();
    d->cmdPrintTo->click();
    QCOMPARE(d->txtPrintTo->text(), QString("03-20-1996"));  // cancelled: unchanged
    QCOMPARE(d->txtPrintFrom->text(), picked);
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(forms.Problems().join("; ")));
    d->reject();
}

void frmPrintTest::menuCommandPrintsThroughTheDialog() {
    PrintHarness h;
    // Open() does a real opening here, so the slot set by the constructor is put back first.
    h.state.OpenSlot = 0;
    QVERIFY(h.Open());
    testsupport::ModalForms forms;
    forms.Expect("frmPrint", [](QWidget* form) {
        auto* d = static_cast<ui::frmPrint*>(form);
        d->cmdPrintOK->click();
    });
    h.Entry()->mnuPrint->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(forms.Problems().join("; ")));
    QCOMPARE(h.printer.jobs.size(), 1u);
    // Today's entry, appended by the opening, is empty and prints nothing.
    QCOMPARE(Body(h.printer), (std::vector<std::string>{"first", "second", "third", "fourth"}));
    // Makes sure there is a last message before back() reads it, as back() on an empty vector is
    // undefined.
    QVERIFY(!h.Texts().empty());
    QCOMPARE(h.Texts().back(), std::string("Finished printing."));
}

QTEST_MAIN(frmPrintTest)
#include "frmPrintTest.moc"
