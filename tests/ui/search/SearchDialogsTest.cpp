/*
 * Drives the Find, Matches Found, Details and Calendar dialogs through their real widgets and
 * checks the files, messages and shown entry that result. Each test builds its own
 * EntryWindowHarness, makes a diary, plants a list file if it needs one, and then opens the diary,
 * so nothing carries over between tests. Scripts for modal forms are queued on ModalForms before
 * the action that opens them, because that action returns only when the forms are done. Tests that
 * must hold on to the Find dialog across several clicks construct frmFind directly and press its
 * buttons themselves.
 */
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

#include "core/storage/companion_files.h"
#include "platform/qt/twips.h"
#include "ui/search/frmFind.h"
#include "ui/search/frmMatchesFound.h"
#include "ui/support/modal_forms.h"
#include "ui/windows/entry_window_harness.h"
#include "ui/windows/frmCalendar.h"

using testsupport::ModalForms;
using uitest::EntryWindowHarness;
using uitest::PastEntry;

namespace {

// These become records 2, 3 and 4 of the diary, which is where the record numbers in the tests
// come from. A search for "garden" hits records 2 and 4: case is ignored, and the third text
// counts once although it holds the word twice.
const std::vector<PastEntry> kPast = {{"12-10-2026", "The garden at dawn"},
                                      {"12-12-2026", "Nothing to tell"},
                                      {"12-14-2026", "Back in the GARDEN, garden again"}};

// The tests plant these files before opening the diary and read back what the dialogs wrote, so
// the paths must be the ones belonging to the diary that MakeDiary creates.
const std::string kBookmarkFile = "/diaries/D0000001.qmb";
const std::string kKeywordFile = "/diaries/D0000001.qmk";

// One record of a list file as the writers lay it out.
std::string ListRecord(const std::string& text, std::size_t length) {
    // The length covers the whole record, including its two leading size bytes, so a length of 47
    // leaves 45 characters of text. The text must fit in length - 2, since the unsigned
    // subtraction would otherwise wrap to a huge count.
    std::string padded = text + std::string(length - 2 - text.size(), ' ');
    // The size goes low byte first and counts the padded text without itself: 45 is stored as 0x2D
    // 0x00, and 210 as 0xD2 0x00.
    return std::string{static_cast<char>(padded.size() & 0xFF),
                       static_cast<char>(padded.size() >> 8)} +
           padded;
}

// Gives the titles of the messages shown since the harness was built, in order. Comparing the
// whole list catches an extra or misplaced message as well as a lacking one.
QStringList Titles(const EntryWindowHarness& h) {
    QStringList t;
    for (const auto& m : h.fake.messages.Shown()) t << QString::fromStdString(m.title);
    return t;
}

}  // namespace

// Qt Test runs the private slots as tests, in the order they are declared here. A slot ending in
// _data is not a test itself but feeds rows to the slot of the same name without the suffix.
class SearchDialogsTest : public QObject {
    Q_OBJECT
  private slots:
    void detailsEditTheListsFilesEntryAndBookmarkLabel();
    void findShowsHitsWithoutMovingTheEntryThenGotoBookmark();
    void cancelledSearchShowsHitsSoFarAndRangeRefusals();
    void damagedDetailsFileOpensTheDiaryAndIsNeverRewritten();
    void gotoTakesItsOwnFieldsDate_data();
    void gotoTakesItsOwnFieldsDate();
    void failedGotoSearchIsShownAndTheDialogStays();
    void runningSearchCannotBeClosedOrRestarted();
    void tabLeavesTheKeywordBox();
};

// The keyword box takes only the characters a keyword may hold, but Tab and
// Shift+Tab move the focus out of it as from every other field.
void SearchDialogsTest::tabLeavesTheKeywordBox() {
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kPast));
    QVERIFY(h.Open());
    QStringList left;
    QString typed;
    ModalForms forms;
    // A failed QVERIFY or QCOMPARE in a script is recorded against the test but returns from the
    // lambda alone, so the test function carries on after the form. Values that need a check
    // outside are therefore passed out through captured variables.
    forms.Expect("frmDetails", [&](QWidget* f) {
        auto* keyword = ModalForms::Child<QLineEdit>(f, "txtKeyword");
        QVERIFY(keyword != nullptr);
        // Focus is put back at the start of each round because the key before it should have moved
        // it away.
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            keyword->setFocus();
            // The form's own focusWidget() is asked, not the application's, so the check does not
            // depend on the test window being the active one. The cast gives QCOMPARE the same
            // type on both sides.
            QCOMPARE(f->focusWidget(), static_cast<QWidget*>(keyword));
            QTest::keyClick(keyword, key,
                            key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            if (f->focusWidget() != keyword) left << (key == Qt::Key_Tab ? "Tab" : "Shift+Tab");
        }
        // A blank is still refused.
        keyword->setFocus();
        QTest::keyClicks(keyword, "a b");
        typed = keyword->text();
        // Ends the modal dialog, without which the trigger() below would not return.
        QVERIFY(ModalForms::Click(f, "cmdDetailCancel"));
    });
    h.Entry()->mnuDetails->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(forms.Problems().join("; ")));
    // Both keys must have left the box, in the order tried; a key that stayed in it adds nothing
    // to the list.
    QCOMPARE(left, QStringList({"Tab", "Shift+Tab"}));
    QCOMPARE(typed, QString("ab"));
}

// While a search runs and lets events through for its panel's Cancel,
// Escape, the close box and a second Find reach nothing: the one search
// shows its hits and the dialog stays.
void SearchDialogsTest::runningSearchCannotBeClosedOrRestarted() {
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kPast));
    QVERIFY(h.Open());
    ui::frmFind find(h.ctx, h.Entry()->details);
    // The dialog is never run modally here, so this spy is what tells whether something accepted
    // or rejected it.
    QSignalSpy finished(&find, &QDialog::finished);
    find.txtFind->setText("garden");
    bool tried = false;
    connect(find.prgSearching, &QProgressBar::valueChanged, &find, [&](int v) {
        // Record 3 lies between the two hits, so one hit is found and one is still to come when
        // the keys arrive. The flag keeps the attempts from repeating themselves should the second
        // Find start another search and bring the bar to 3 again.
        if (v != 3 || tried) return;
        tried = true;
        // Sent to the panel's Cancel button, which is where a user's Escape would land during a
        // search.
        QTest::keyClick(find.cmdFindingCancel, Qt::Key_Escape);
        QVERIFY2(finished.isEmpty(), "the find dialog ended under its search");
        // Find is tried both by its button and by Alt+F, as the two reach the dialog by different
        // ways.
        find.cmdFind->click();
        QTest::keyClick(&find, Qt::Key_F, Qt::AltModifier);
    });
    QString title;
    ModalForms forms;
    forms.Expect("frmMatchesFound", [&](QWidget* v) {
        title = v->windowTitle();
        ModalForms::Click(v, "cmdDone");
    });
    // Runs the search and the viewer to their end before returning, so the checks below see the
    // finished state.
    find.cmdFind->click();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(forms.Problems().join("; ")));
    // Without this the test would also pass if the bar never reached 3 and nothing had been
    // attempted.
    QVERIFY(tried);
    // Two hits show that the search went on past record 3 to record 4; had it been cancelled
    // there, the title would say 1.
    QCOMPARE(title, QString("Matches Found - 2"));
    QCOMPARE(finished.count(), 0);
    QVERIFY(h.fake.messages.Shown().empty());
    // Once the search is over, the dialog takes input again.
    QVERIFY(find.cmdFind->isEnabled() && find.tabFindGotoTab->isEnabled());
}

// Find's three date fields each keep their own pick: a date picked for the
// search range is never where Goto goes, and a typed date wins.
void SearchDialogsTest::gotoTakesItsOwnFieldsDate_data() {
    // Every row picks 12-10-2026, the date of record 2, and types a different one. Arriving at
    // record 2 would thus mean that Goto had used the picked date.
    QTest::addColumn<QString>("pickButton");
    QTest::addColumn<QString>("pickedField");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byEnter");
    // QFETCH needs exactly the column's type, hence long here and the L on the numbers in the
    // rows.
    QTest::addColumn<long>("record");
    QTest::newRow("From picked, Goto typed") << "cmdSearchFrom"
                                             << "txtSearchFrom"
                                             << "12-14-2026" << false << 4L;
    QTest::newRow("To picked, Goto typed, Enter") << "cmdSearchTo"
                                                  << "txtSearchTo"
                                                  << "12-12-2026" << true << 3L;
    // Then the bookmark list's Enter, with no bookmark chosen, goes by the typed date.
    QTest::newRow("From picked, Enter in bookmarks") << "cmdSearchFrom"
                                                     << "txtSearchFrom"
                                                     << "12-12-2026" << true << 3L;
}

void SearchDialogsTest::gotoTakesItsOwnFieldsDate() {
    QFETCH(QString, pickButton);
    QFETCH(QString, pickedField);
    QFETCH(QString, typed);
    QFETCH(bool, byEnter);
    QFETCH(long, record);
    // The row's name selects the path through the test, so renaming that row so that "bookmarks"
    // is gone would silently turn it into a plain Enter case.
    const bool inBookmarks = QString(QTest::currentDataTag()).contains("bookmarks");
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kPast));
    // The one bookmark is also on 12-10-2026, so falling back to it when none is chosen would give
    // record 2 instead of the expected 3. It has to be written before Open.
    QVERIFY(core::WriteListFile(h.fake.memoryFiles, kBookmarkFile, core::ListKind::Bookmarks,
                                {"12-10-2026Early"}) == platform::FileError::None);
    QVERIFY(h.Open());
    ModalForms forms;
    // The picked field is usable only in a date range search, so that option is clicked first.
    // frmFind is queued twice because it is in front again once the calendar has closed.
    forms.Expect("frmFind", [&](QWidget* f) {
        ModalForms::Child<QRadioButton>(f, "optSearchDates")->click();
        ModalForms::Child<QPushButton>(f, pickButton)->click();
    });
    forms.Expect("frmCalendar", [](QWidget* form) {
        auto* calendar = qobject_cast<ui::frmCalendar*>(form);
        QVERIFY(calendar != nullptr);
        // December 2026 starts on Tuesday (cell 2): the 10th is in cell 11.
        QTest::mouseClick(calendar->lblDay[11], Qt::LeftButton);
        QVERIFY(ModalForms::Click(calendar, "cmdCalOK"));
    });
    forms.Expect("frmFind", [&](QWidget* f) {
        // Confirms that the pick arrived in its own field before the Goto field is tested; in the
        // To row it replaces the default of 12-16-2026.
        QCOMPARE(ModalForms::Child<QLineEdit>(f, pickedField)->text(), QString("12-10-2026"));
        ModalForms::Child<QTabWidget>(f, "tabFindGotoTab")->setCurrentIndex(1);
        QVERIFY(ModalForms::Type(f, "txtGotoDate", typed));
        // Tested before byEnter, which is true for this row as well. The current item is cleared
        // so that Enter finds no bookmark to act on.
        if (inBookmarks) {
            auto* marks = ModalForms::Child<QListWidget>(f, "lstGotoBookmark");
            marks->setCurrentItem(nullptr);
            marks->setFocus();
            QTest::keyClick(marks, Qt::Key_Return);
        } else if (byEnter) {
            QTest::keyClick(ModalForms::Child<QLineEdit>(f, "txtGotoDate"), Qt::Key_Return);
        } else {
            QVERIFY(ModalForms::Click(f, "cmdGoto"));
        }
    });
    h.Entry()->mnuFind->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(forms.Problems().join("; ")));
    QVERIFY(h.fake.messages.Shown().empty());
    QCOMPARE(h.state.Shown.ShownRecord, record);
    QCOMPARE(h.state.Shown.EntryDate, typed.toStdString());
}

// A Goto whose search cannot read the diary says so and keeps the dialog, so
// that the user is never left on another entry without a word.
void SearchDialogsTest::failedGotoSearchIsShownAndTheDialogStays() {
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kPast));
    QVERIFY(h.Open());
    ui::frmFind find(h.ctx, h.Entry()->details);
    QSignalSpy finished(&find, &QDialog::finished);
    find.tabFindGotoTab->setCurrentIndex(1);
    find.txtGotoDate->setText("12-12-2026");
    // Set after Open, so that opening succeeds and the failure strikes the read made by Goto.
    h.fake.memoryFiles.FailPath(uitest::kDataFile, platform::FileError::DeviceIo);
    find.cmdGoto->click();
    QCOMPARE(h.fake.messages.Shown().size(), std::size_t{1});
    QCOMPARE(h.fake.messages.Shown()[0].text,
             std::string("An unexpected error has occured while trying to access your diary "
                         "file.  File may be corrupted."));
    QCOMPARE(h.fake.messages.Shown()[0].title, std::string("Error  57"));
    QCOMPARE(finished.count(), 0);

    // The same dialog is used again with its date untouched: the retry must succeed, close it as
    // accepted and add no second message.
    h.fake.memoryFiles.ClearFailures();
    find.cmdGoto->click();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(find.result(), int(QDialog::Accepted));
    QCOMPARE(h.fake.messages.Shown().size(), std::size_t{1});
}

void SearchDialogsTest::detailsEditTheListsFilesEntryAndBookmarkLabel() {
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kPast));
    QVERIFY(h.Open());
    ui::frmTemplate* w = h.Entry();
    w->mnuFirstEntry->trigger();
    QCOMPARE(h.state.Shown.EntryDate, std::string("12-10-2026"));
    // Pins down the starting point, so that the files found by the script below can only have come
    // from opening Details.
    QVERIFY(!h.fake.memoryFiles.Exists(kBookmarkFile));

    ModalForms forms;
    forms.Expect("frmDetails", [&](QWidget* f) {
        auto* keyword = ModalForms::Child<QLineEdit>(f, "txtKeyword");
        auto* add = ModalForms::Child<QPushButton>(f, "cmdAddKeyword");
        auto* keys = ModalForms::Child<QListWidget>(f, "lstKey");
        // The files were created, empty, before the dialog showed.
        QCOMPARE(h.fake.memoryFiles.Get(kBookmarkFile), ListRecord("00001", 47));
        QCOMPARE(h.fake.memoryFiles.Get(kKeywordFile), ListRecord("00001", 212));
        QVERIFY(!ModalForms::Child<QCheckBox>(f, "chkEncrypted")->isChecked());

        QTest::keyClicks(ModalForms::Child<QLineEdit>(f, "txtBookmark"), "Dawn walk");
        // A blank and an accented letter are refused at the key; Enter moves on.
        keyword->setFocus();
        QTest::keyClicks(keyword, "sun rise");
        QCOMPARE(keyword->text(), QString("sunrise"));
        QTest::keyClick(keyword, Qt::Key_Return);
        QCOMPARE(f->focusWidget(), static_cast<QWidget*>(add));
        // A successful add also empties the box; the next word is typed straight into it without
        // clearing.
        add->click();
        QTest::keyClicks(keyword, "Birds");
        add->click();
        QTest::keyClicks(keyword, "SUNRISE");
        // Duplicates are found regardless of case. The refused word stays in the box, selected so
        // that it can be typed over, which is why the test has to clear it before trying an empty
        // add.
        add->click();  // already listed
        QCOMPARE(keyword->selectedText(), QString("SUNRISE"));
        keyword->clear();
        add->click();  // empty
        QCOMPARE(keys->count(), 2);
        // The list is sorted: Birds comes first although sunrise was added before it.
        QCOMPARE(keys->item(0)->text(), QString("Birds"));
        QCOMPARE(keys->item(1)->text(), QString("sunrise"));
        // Double-click takes a keyword back into the box.
        keys->setCurrentRow(0);
        // The signal is emitted by hand, which does not select anything, so the row is made
        // current first as a real double-click would do.
        emit keys->itemDoubleClicked(keys->item(0));
        QCOMPARE(keyword->text(), QString("Birds"));
        QCOMPARE(keys->count(), 1);
        // Taking Birds back removed it from the list, so it must be added again to be among the
        // saved keywords.
        add->click();
        // A click on the label has to tick the box, just as a click on the box itself would.
        QTest::mouseClick(ModalForms::Child<QLabel>(f, "lblEncrypted"), Qt::LeftButton);
        QVERIFY(ModalForms::Child<QCheckBox>(f, "chkEncrypted")->isChecked());
        ModalForms::Click(f, "cmdDetailOK");
    });
    w->mnuDetails->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(forms.Problems().join("; ")));
    QCOMPARE(Titles(h), QStringList({"Already A Keyword", "Enter Word First"}));
    QCOMPARE(h.fake.messages.Shown()[0].text, std::string("That keyword is already in your list."));

    QCOMPARE(h.fake.memoryFiles.Get(kBookmarkFile),
             ListRecord("00002", 47) + ListRecord("12-10-2026Dawn walk", 47));
    // The entry's keywords share one record: the 10-character date, then Birds filled out to 20
    // characters, then sunrise, with blanks up to 210.
    QCOMPARE(h.fake.memoryFiles.Get(kKeywordFile),
             ListRecord("00002", 212) + ListRecord("12-10-2026Birds               sunrise", 212));
    QCOMPARE(w->lstBookmarks->count(), 1);
    QCOMPARE(w->lstKeywords->count(), 1);
    QCOMPARE(h.main->lblBookmark->text(), QString("Dawn walk"));
    // isHidden() looks at the label's own state, so the result does not depend on whether its
    // window is on the screen.
    QVERIFY(!h.main->lblBookmark->isHidden());
    // Stored enciphered now, and still the same text.
    QCOMPARE(h.state.Shown.EntryEnciphered, true);
    QCOMPARE(h.Record(2), std::string("12-10-20261The garden at dawn"));
    // Record() gives the entry in readable form, so the raw bytes are searched as well to show
    // that the plain text is not in the file.
    QVERIFY(h.fake.memoryFiles.Get(uitest::kDataFile).find("The garden at dawn") ==
            std::string::npos);
}

void SearchDialogsTest::findShowsHitsWithoutMovingTheEntryThenGotoBookmark() {
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kPast));
    QVERIFY(core::WriteListFile(h.fake.memoryFiles, kBookmarkFile, core::ListKind::Bookmarks,
                                {"12-12-2026Quiet", "12-14-2026Busy"}) ==
            platform::FileError::None);
    QVERIFY(h.Open());
    ui::frmTemplate* w = h.Entry();
    // Opening lands on record 5, behind the three past entries. The number and date are kept to
    // show later that browsing the hits leaves this entry in place.
    QCOMPARE(h.state.Shown.ShownRecord, 5L);
    const std::string date = h.state.Shown.EntryDate;

    ModalForms forms;
    forms.Expect("frmFind", [&](QWidget* f) {
        // The range starts out as the diary's whole span, but its fields are disabled because
        // searching the entire diary is the default.
        QCOMPARE(ModalForms::Child<QLineEdit>(f, "txtSearchFrom")->text(), QString("12-10-2026"));
        QCOMPARE(ModalForms::Child<QLineEdit>(f, "txtSearchTo")->text(), QString("12-16-2026"));
        QVERIFY(!ModalForms::Child<QCheckBox>(f, "chkKeywordsONLY")->isEnabled());
        QVERIFY(!ModalForms::Child<QLineEdit>(f, "txtSearchFrom")->isEnabled());
        auto* find = ModalForms::Child<QLineEdit>(f, "txtFind");
        QTest::keyClicks(find, "garden ");
        QTest::keyClick(find, Qt::Key_Return);
    });
    forms.Expect("frmMatchesFound", [&](QWidget* v) {
        auto* viewer = static_cast<ui::frmMatchesFound*>(v);
        QCOMPARE(viewer->windowTitle(), QString("Matches Found - 2"));
        // The scroll bar's value is the index of the hit, so two hits give the range 0 to 1.
        QCOMPARE(viewer->scrDates->maximum(), 1);
        QCOMPARE(viewer->scrDates->pageStep(), 15);
        QCOMPARE(viewer->lblFoundDate->text(), QString("Thursday, December 10, 2026"));
        // The first occurrence, as long as the find text as typed.
        QCOMPARE(viewer->txtFoundEntry->textCursor().selectedText(), QString("garden "));
        QCOMPARE(viewer->minimumSize(),
                 QSize(platform::TwipsToPixelsX(7050), platform::TwipsToPixelsY(3840)));
        // Dragging shows the date under the thumb; the entry changes on release.
        emit viewer->scrDates->sliderMoved(1);
        QVERIFY(!viewer->pnlDate->isHidden());
        QCOMPARE(viewer->lblDragDate->text(), QString("12-14-2026"));
        QCOMPARE(viewer->txtFoundEntry->toPlainText(), QString("The garden at dawn"));
        viewer->scrDates->setValue(1);
        QVERIFY(viewer->pnlDate->isHidden());
        QCOMPARE(viewer->txtFoundEntry->toPlainText(), QString("Back in the GARDEN, garden again"));
        // The trailing blank is ignored when matching but counts for the length: "garden " has 7
        // characters, so 7 are selected from the first match, which takes in the comma.
        QCOMPARE(viewer->txtFoundEntry->textCursor().selectedText(), QString("GARDEN,"));
        // The found text cannot be edited. The key press is answered by the "Cannot Change"
        // message checked at the end.
        QTest::keyClicks(viewer->txtFoundEntry, "x");
        QCOMPARE(viewer->txtFoundEntry->toPlainText(), QString("Back in the GARDEN, garden again"));
        // Print asks first; declined, nothing is printed and the viewer stays.
        h.fake.messages.WillAnswer(platform::Answer::No);
        ModalForms::Click(v, "cmdSearchPrint");
        QVERIFY(viewer->isVisible());
        QCOMPARE(h.state.Shown.ShownRecord, 5L);
        QCOMPARE(h.state.Shown.EntryDate, date);
        ModalForms::Click(v, "cmdDone");
    });
    forms.Expect("frmFind", [&](QWidget* f) {
        // Back in the Find dialog, the hits of the finished search have been cleared and the focus
        // is on the search text, ready for another.
        QCOMPARE(ModalForms::Child<QListWidget>(f, "lstHits")->count(), 0);
        QCOMPARE(f->focusWidget(), ModalForms::Child<QLineEdit>(f, "txtFind"));
        ModalForms::Child<QTabWidget>(f, "tabFindGotoTab")->setCurrentIndex(1);
        auto* marks = ModalForms::Child<QListWidget>(f, "lstGotoBookmark");
        QCOMPARE(marks->count(), 2);
        QCOMPARE(marks->item(1)->text(), QString("Busy"));
        // Enter with no bookmark chosen goes by the typed date, which stays
        // as typed: here it is no date, so it is refused.
        ModalForms::Child<QLineEdit>(f, "txtGotoDate")->setText("12-41-2026");
        marks->setCurrentItem(nullptr);
        marks->setFocus();
        QTest::keyClick(marks, Qt::Key_Return);
        QCOMPARE(ModalForms::Child<QLineEdit>(f, "txtGotoDate")->text(), QString("12-41-2026"));
        QVERIFY(f->isVisible());
        marks->setCurrentRow(0);
        // The first bookmark is 12-12-2026, so this goes to record 3 and closes the dialog,
        // although the date field still holds the refused text.
        emit marks->itemDoubleClicked(marks->item(0));
    });
    w->mnuFind->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(forms.Problems().join("; ")));
    QCOMPARE(Titles(h), QStringList({"Cannot Change", "Print?", "Invalid Date"}));
    QCOMPARE(h.fake.messages.Shown()[1].text,
             std::string("Print the results of this search (2 entries)?"));
    QCOMPARE(h.fake.messages.Shown()[2].text,
             std::string("Please enter a valid date or select a bookmark, then click 'Goto'."));
    QCOMPARE(h.state.Shown.ShownRecord, 3L);
    QCOMPARE(h.state.Shown.EntryDate, std::string("12-12-2026"));
    QCOMPARE(w->txtEntry->toPlainText(), QString("Nothing to tell"));
    QCOMPARE(h.main->lblBookmark->text(), QString("Quiet"));
}

void SearchDialogsTest::cancelledSearchShowsHitsSoFarAndRangeRefusals() {
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kPast));
    QVERIFY(h.Open());
    ui::frmFind find(h.ctx, h.Entry()->details);
    // Keyword search takes the range away; unchecking it gives back all
    // five controls, whichever option is selected.
    QVERIFY(!find.chkKeywordsONLY->isEnabled());  // this diary has no keywords
    // Enabled by force so that the effect of the check box can be tried in a diary without
    // keywords.
    find.chkKeywordsONLY->setEnabled(true);
    find.chkKeywordsONLY->setChecked(true);
    QVERIFY(!find.optSearchDates->isEnabled());
    QVERIFY(!find.txtSearchTo->isEnabled());
    find.chkKeywordsONLY->setChecked(false);
    QVERIFY(find.optSearchDates->isEnabled());
    QVERIFY(find.cmdSearchTo->isEnabled());
    QVERIFY(find.optSearchDiary->isChecked());

    // Out of the diary's span, then a To that is no date.
    find.optSearchDates->click();
    QVERIFY(find.txtSearchFrom->isEnabled());
    find.txtFind->setText("garden");
    find.txtSearchFrom->setText("01-01-2027");
    find.txtSearchTo->setText("02-01-2027");
    // Both dates are valid, but the range lies wholly after the diary's last day, 12-16-2026.
    find.cmdFind->click();
    find.txtSearchTo->setText("13-45-2026");
    find.txtSearchFrom->setText("12-01-2026");
    find.cmdFind->click();
    QCOMPARE(h.fake.messages.Shown().size(), 2u);
    QCOMPARE(h.fake.messages.Shown()[0].text,
             std::string("Invalid date range. Please enter a range within this date range: "
                         "12-10-2026 - 12-16-2026."));
    QCOMPARE(h.fake.messages.Shown()[1].text, std::string("Please enter a valid date."));
    QCOMPARE(h.fake.messages.Shown()[1].title, std::string("Invalid Date"));

    // A swapped range is put right and searched.
    find.txtSearchFrom->setText("12-13-2026");
    find.txtSearchTo->setText("12-09-2026");
    {  // one helper at a time watches the modal forms
        ModalForms ranged;
        ranged.Expect("frmMatchesFound", [&](QWidget* v) {
            QCOMPARE(v->windowTitle(), QString("Matches Found - 1"));
            ModalForms::Click(v, "cmdDone");
        });
        find.cmdFind->click();
        QVERIFY2(ranged.Problems().isEmpty(), qPrintable(ranged.Problems().join("; ")));
    }
    QCOMPARE(find.txtSearchFrom->text(), QString("12-09-2026"));
    QCOMPARE(find.txtSearchTo->text(), QString("12-13-2026"));
    QCOMPARE(h.fake.messages.Shown().size(), 2u);

    // Cancel pressed while record 3 is in hand: the hit of record 2 is shown.
    connect(find.prgSearching, &QProgressBar::valueChanged, &find, [&](int v) {
        if (v == 3) find.cmdFindingCancel->click();
    });
    // Goes back to the whole diary, so that the single hit below is due to the Cancel and not to
    // the range left in the fields.
    find.optSearchDiary->click();
    ModalForms forms;
    forms.Expect("frmMatchesFound", [&](QWidget* v) {
        QCOMPARE(v->windowTitle(), QString("Matches Found - 1"));
        ModalForms::Click(v, "cmdDone");
    });
    find.cmdFind->click();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(forms.Problems().join("; ")));
    QCOMPARE(h.fake.messages.Shown().size(), 3u);
    QCOMPARE(h.fake.messages.Shown()[2].text, std::string("Find canceled at your request."));
    QVERIFY(find.pnlSearching->isHidden());

    // Nothing found.
    find.txtFind->setText("orchard");
    find.cmdFind->click();
    // Looks at the last message, whatever else the search may have shown before it.
    QCOMPARE(h.fake.messages.Shown().back().title, std::string("No Matches"));
}

void SearchDialogsTest::damagedDetailsFileOpensTheDiaryAndIsNeverRewritten() {
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kPast));
    // The first record claims 7 while the file holds 2 records, so the count cannot fit. The
    // second record is well formed, which leaves the count as the one thing wrong.
    const std::string damaged = ListRecord("00007", 47) + ListRecord("12-12-2026Quiet", 47);
    h.fake.memoryFiles.Put(kBookmarkFile, damaged);
    QVERIFY(h.Open());
    QCOMPARE(h.state.Shown.ShownRecord, 5L);
    QCOMPARE(Titles(h), QStringList({"Details File Damaged"}));
    QCOMPARE(h.fake.messages.Shown()[0].text,
             std::string("The file D0000001.qmb is damaged: its first record does not hold a count "
                         "of items that fits the file. Your entries are not affected. Quillmark "
                         "leaves this file as it is, so bookmarks and keywords cannot be changed "
                         "until it is repaired, restored from a backup or removed."));
    // The entries must stay readable while the list file is damaged.
    h.Entry()->mnuFirstEntry->trigger();
    QCOMPARE(h.Entry()->txtEntry->toPlainText(), QString("The garden at dawn"));

    ModalForms forms;  // the dialog closes itself before it shows
    h.Entry()->mnuDetails->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(forms.Problems().join("; ")));
    // Opening Details reports the damage a second time. The file must then still match byte for
    // byte, and the keyword file must not have been created, so the dialog has to stop before it
    // writes either one.
    QCOMPARE(Titles(h), QStringList({"Details File Damaged", "Details File Damaged"}));
    QCOMPARE(h.fake.memoryFiles.Get(kBookmarkFile), damaged);
    QVERIFY(!h.fake.memoryFiles.Exists(kKeywordFile));
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(SearchDialogsTest)
#include "SearchDialogsTest.moc"
