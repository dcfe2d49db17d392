/*
 * Drives a diary's entry window through its menus, keys and toolbar, then checks what it shows and
 * what reaches the diary file. Apart from the menu table's, a test makes a diary in in-memory
 * files, sets header fields in MakeDiary's callback, opens it, acts on the window and reads the
 * result back from the harness and its fakes. Answers to message boxes and handlers for modal
 * dialogs are queued before the action that brings them up, since that action waits for them.
 * Entries count from record 2; a stored record is a ten-character date, a one-character flag and
 * the text, so Mid(record, 12) is the text.
 */
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include "core/common/date.h"
#include "core/storage/companion_files.h"
#include "core/storage/diary_ref.h"
#include "core/windows/messages.h"
#include "platform/qt/twips.h"
#include "ui/support/menu_checks.h"
#include "ui/support/modal_forms.h"
#include "ui/support/spelling_support.h"
#include "ui/windows/entry_window_harness.h"
#include "ui/windows/frmCalendar.h"

using platform::Answer;
using testsupport::ModalForms;
using uitest::EntryWindowHarness;
using uitest::PastEntry;
namespace text = core::windows_text;

namespace {

// Three past days, none of them today: they become records 2, 3 and 4, and opening the diary adds
// an empty entry for today, 12-16-2026, as record 5. The record numbers in the tests rest on this,
// so a row added here shifts them.
const std::vector<PastEntry> kThreePast = {{"12-10-2026", "First entry text"},
                                           {"12-12-2026", "Second entry"},
                                           {"12-14-2026", "Third entry"}};

// What the text box holds, which can differ from the stored record until something saves it.
QString Shown(EntryWindowHarness& h) { return h.Entry()->txtEntry->toPlainText(); }

// Without an anchor this only places the caret; with one it selects from anchor to position, so
// PutCaret(edit, 10, 4) selects characters 4 to 9 and leaves the caret at 10.
void PutCaret(QPlainTextEdit* edit, int position, int anchor = -1) {
    QTextCursor c = edit->textCursor();
    c.setPosition(anchor < 0 ? position : anchor);
    if (anchor >= 0) c.setPosition(position, QTextCursor::KeepAnchor);
    // textCursor() gives a copy, so the box sees no change until the cursor is set back.
    edit->setTextCursor(c);
}

// Places the caret itself, because a move between entries leaves it at the start of the text. The
// keys go through the box's own key handling, so its limits and refusals apply as they do for a
// user.
void TypeAtEnd(EntryWindowHarness& h, const QString& typed) {
    PutCaret(h.Entry()->txtEntry, static_cast<int>(Shown(h).size()));
    QTest::keyClicks(h.Entry()->txtEntry, typed);
}

// File Print: the save check runs, then the print dialog, which is cancelled.
void CancelPrintDialog(ui::frmTemplate* w) {
    // The handler is registered before trigger(), which does not return until the print dialog is
    // closed. The tests use this helper as a way to run the save check: a changed entry is saved
    // or asked about, and nothing is printed.
    testsupport::ModalForms forms;
    forms.Expect("frmPrint",
                 [](QWidget* form) { testsupport::ModalForms::Click(form, "cmdPrintCancel"); });
    w->mnuPrint->trigger();
    // A failed QVERIFY leaves only this helper; the calling test is marked as failed but runs on.
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(forms.Problems().join("; ")));
}

// Typing characters that have no key of their own, as an input method gives them.
void TypeChars(QWidget* w, const QString& chars) {
    // Sends one press for each UTF-16 unit with key code 0, so the box has only the event's text
    // to go by. A character outside the basic plane would arrive as two halves; the tests use
    // none.
    for (QChar c : chars) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// Today's entry had text when the diary opened, so a change to it is asked about.
const std::vector<PastEntry> kTodayWritten = {{"12-10-2026", "First entry text"},
                                              {"12-14-2026", "Third entry"},
                                              {"12-16-2026", "Morning words."}};

// The words of kTodayWritten's entry and of what the tests type after it.
std::string TodaysWords() {
    // Holds the words of "Morning words." and of the additions " First addition.", " Second
    // addition." and " The end.". "Teh" is left out, so it is the one word the checker stops at in
    // the correction tests.
    return testsupport::MainWordList(
        {"addition", "end", "first", "morning", "second", "the", "words"});
}

// In the check dialog: changes the unknown word `wrong` into `right` with
// Change, typing the word and Change again, then Done once the check ends.
ModalForms::Action CorrectAndDone(const QString& wrong, const QString& right) {
    // The words are captured by value because the returned action runs later, when the dialog is
    // up and this call has long ended.
    return [wrong, right](QWidget* form) {
        auto* change = form->findChild<QPushButton*>("cmdChange");
        auto* word = form->findChild<QLineEdit*>("txtWord");
        // Qt finds the widgets by object name, so renaming either in the dialog makes this check
        // fail rather than crash on a null pointer below.
        QVERIFY(change != nullptr && word != nullptr);
        // The check does not stand at the unknown word as soon as the form is there, so the clicks
        // wait until Change is enabled and the word box shows the expected word. Clicking earlier
        // could change another word or none.
        ModalForms::When(
            form, [=] { return change->isEnabled() && word->text() == wrong; },
            [=] {
                QTest::mouseClick(change, Qt::LeftButton);
                word->setText(right);
                QTest::mouseClick(change, Qt::LeftButton);
                testsupport::FinishAndDone(form);
            });
    };
}

// The entry window's item whose shortcut is Ctrl+`key`, as the key would
// trigger it (the offscreen main window is never the active one that the
// key would reach).
void PressShortcut(EntryWindowHarness& h, Qt::Key key) {
    // Searches the menus the window really has, so the test fails if an item loses its shortcut.
    // If two items shared one, the last would win; menuCaptionsAndShortcuts checks that none do.
    QAction* item = nullptr;
    for (QMenu* menu : h.Entry()->Menus()) {
        for (QAction* a : menu->actions()) {
            if (a->shortcut() == QKeySequence(Qt::ControlModifier | key)) item = a;
        }
    }
    // trigger() on a disabled action does nothing, so a disabled item is reported here instead of
    // showing up later as a puzzling failure.
    QVERIFY(item != nullptr && item->isEnabled());
    item->trigger();
}

// The entry window's Close item, by its shortcut.
void PressCtrlU(EntryWindowHarness& h) {
    // The QPointer turns null when the window is destroyed, which tells a window that is gone from
    // one that is merely closed and hidden.
    QPointer<ui::frmTemplate> window(h.Entry());
    PressShortcut(h, Qt::Key_U);
    QVERIFY2(h.ctx.entry == nullptr, "Ctrl+U did not close the diary");
    // The closed window is deleted through a deferred delete, which waits for an event loop. The
    // test body runs none, so the pending deletions are carried out by hand before the check that
    // the window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.isNull());
}

}  // namespace

// QtTest runs the private slots in the order declared, and a slot whose name ends in _data
// supplies the rows for the one it is named after. Each test function builds its own harness, so
// none depends on what an earlier one left behind.
class frmTemplateTest : public QObject {
    Q_OBJECT
  private slots:
    void permanentEntryRefusesChanges_data();
    void permanentEntryRefusesChanges();
    void newestAndChangeableEntriesTakeTyping();
    void pasteFollowsTheRule_data();
    void pasteFollowsTheRule();
    void editMenuFollowsSelectionClipboardAndPermanence();
    void saveQuestionAnswers_data();
    void saveQuestionAnswers();
    void unchangedTextAsksNoSecondQuestion();
    void changeAfterAnsweredQuestionIsAskedAtClosing_data();
    void changeAfterAnsweredQuestionIsAskedAtClosing();
    void spellCheckCorrectionsReachTheFile_data();
    void spellCheckCorrectionsReachTheFile();
    void closingsOwnSpellCheckAsksOnce_data();
    void closingsOwnSpellCheckAsksOnce();
    void calendarGoesWithTheMainWindow();
    void closingFinishesTheDay_data();
    void closingFinishesTheDay();
    void movesUpdateScrollBarAndMenus();
    void singleEntryDisablesMovesAndFind();
    void spellCheckRefusals();
    void marginGraphic_data();
    void marginGraphic();
    void gotoCalendarShowsThePickedEntry();
    void rightButtonPopsUpTheMoveMenu();
    void appearanceFollowsTheHeader();
    void helpCommandsOpenTheHelpFile();
    void textStaysWithinLengthAndCodePage();
    void entryStoredPlainIsToldOnce();
    void fullBoxIsSavedAtClosing();
    void longEntryGrowsTheDiaryBehindThePanel();
    void spellingAtClosing_data();
    void spellingAtClosing();
    void menuCaptionsAndShortcuts_data();
    void menuCaptionsAndShortcuts();
};

// The refusal has two wordings: Delete speaks of "a permanent entry", while a letter, Backspace
// and Enter speak of "past entries". The rows pin which key gets which.
void frmTemplateTest::permanentEntryRefusesChanges_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("message");
    QTest::newRow("letter") << int(Qt::Key_A)
                            << QString("Quillmark will not allow you to change past entries.");
    QTest::newRow("backspace") << int(Qt::Key_Backspace)
                               << QString("Quillmark will not allow you to change past entries.");
    QTest::newRow("enter") << int(Qt::Key_Return)
                           << QString("Quillmark will not allow you to change past entries.");
    QTest::newRow("delete") << int(Qt::Key_Delete)
                            << QString("Quillmark will not allow you to change a permanent entry.");
}

// Types one key into the oldest entry and checks that the text stays, that exactly one refusal
// appears, and that leaving the entry neither asks about saving nor alters the file.
void frmTemplateTest::permanentEntryRefusesChanges() {
    QFETCH(int, key);
    QFETCH(QString, message);
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kThreePast));
    QVERIFY(h.Open());
    h.Entry()->mnuFirstEntry->trigger();
    QCOMPARE(h.state.Shown.ShownRecord, 2L);
    QCOMPARE(Shown(h), QString("First entry text"));

    // Both places give the key something to change: Delete at 0 would take the "F", and Backspace
    // at 5 would take the "t" of "First". At the wrong end of the text a key would change nothing
    // even if it were allowed.
    PutCaret(h.Entry()->txtEntry, key == Qt::Key_Delete ? 0 : 5);
    QTest::keyClick(h.Entry()->txtEntry, static_cast<Qt::Key>(key));

    QCOMPARE(Shown(h), QString("First entry text"));
    const auto& shown = h.fake.messages.Shown();
    QCOMPARE(shown.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(shown[0].text), message);
    QCOMPARE(shown[0].title, std::string("Permanent Entry"));
    QVERIFY(shown[0].icon == platform::Icon::Exclamation);
    QVERIFY(shown[0].buttons == platform::Buttons::Ok);

    // Moving away saves nothing: the stored entry is untouched.
    h.Entry()->mnuLastEntry->trigger();
    // Ten characters of date, the flag "0" for text stored plain, then the text itself.
    QCOMPARE(h.Record(2), std::string("12-10-20260First entry text"));
    // Still only the refusal from the key press, so the move asked no save question.
    QCOMPARE(h.fake.messages.Shown().size(), std::size_t{1});
}

// The other side of the refusal test: today's entry takes typing, and so does a past one once the
// header's ChangeableEntries is "1". The two blocks have separate harnesses because the header has
// to be set before the diary opens.
void frmTemplateTest::newestAndChangeableEntriesTakeTyping() {
    {
        EntryWindowHarness h;
        QVERIFY(h.MakeDiary("Mary", kThreePast));
        QVERIFY(h.Open());
        QCOMPARE(h.state.Shown.ShownRecord, 5L);
        QTest::keyClicks(h.Entry()->txtEntry, "Today");
        QCOMPARE(Shown(h), QString("Today"));
        QVERIFY(h.fake.messages.Shown().empty());
    }
    {
        EntryWindowHarness h;
        QVERIFY(h.MakeDiary("Mary", kThreePast, [](core::DiaryHeader& header) {
            header.Set(core::field::ChangeableEntries, "1");
            header.Set(core::field::PromptBeforeSave, "0");
        }));
        QVERIFY(h.Open());
        h.Entry()->mnuFirstEntry->trigger();
        TypeAtEnd(h, "!");
        // The caret stands at the end, so Delete has nothing to remove. The text stays, and as the
        // entry is changeable no refusal may appear either.
        QTest::keyClick(h.Entry()->txtEntry, Qt::Key_Delete);
        QCOMPARE(Shown(h), QString("First entry text!"));
        h.Entry()->mnuAhead1->trigger();  // saved without a question
        QVERIFY(h.fake.messages.Shown().empty());
        // The record is rewritten with the "!" and keeps its flag "0", although a new entry in a
        // diary with default settings gets "1" (see saveQuestionAnswers).
        QCOMPARE(h.Record(2), std::string("12-10-20260First entry text!"));
    }
}

// The rule the rows spell out: the clipboard is trimmed and goes in at the caret, but a caret at 0
// or 1 puts it at the very front. The caret ends at its old position plus the pasted length plus
// one, so 3 with "XY" gives 6; at the end of the text there is no extra one, so 3 gives 5. A
// selection is not replaced, and a paste just before a line break adds another break.
void frmTemplateTest::pasteFollowsTheRule_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("caretAfter");
    QTest::newRow("end") << "abc" << 3 << -1 << "  XY " << false << "abcXY" << 5;
    QTest::newRow("front at 0") << "abcdef" << 0 << -1 << "XY" << false << "XYabcdef" << 3;
    QTest::newRow("front at 1") << "abcdef" << 1 << -1 << "XY" << false << "XYabcdef" << 4;
    QTest::newRow("middle") << "abcdef" << 3 << -1 << "XY" << false << "abcXYdef" << 6;
    QTest::newRow("before line break") << "ab\ncd" << 2 << -1 << "XY" << false << "abXY\n\ncd" << 5;
    QTest::newRow("after line break") << "ab\ncd" << 3 << -1 << "XY" << false << "ab\nXYcd" << 6;
    // Anchor 2 and caret 4 select "cd". The paste goes in behind it at 4, and the caret ends at 4
    // + 2 + 1 = 7.
    QTest::newRow("selection kept") << "abcdef" << 4 << 2 << "XY" << false << "abcdXYef" << 7;
    // The same case as "middle" but by key, to show that Ctrl+V follows the window's rule and not
    // the text box's own paste, which would leave the caret at 5.
    QTest::newRow("ctrl+v") << "abcdef" << 3 << -1 << "XY" << true << "abcXYdef" << 6;
}

// Works on today's entry, which takes changes. The text is set first and the caret after it,
// because setPlainText sends the caret back to the start.
void frmTemplateTest::pasteFollowsTheRule() {
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(int, anchor);
    QFETCH(QString, clipboard);
    QFETCH(bool, byKey);
    QFETCH(QString, after);
    QFETCH(int, caretAfter);
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kThreePast));
    QVERIFY(h.Open());
    QPlainTextEdit* edit = h.Entry()->txtEntry;
    edit->setPlainText(before);
    PutCaret(edit, caret, anchor);
    h.fake.clipboard.SetText(clipboard.toStdString());
    if (byKey) {
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        h.Entry()->mnuPaste->trigger();
    }
    QCOMPARE(edit->toPlainText(), after);
    QCOMPARE(edit->textCursor().position(), caretAfter);
    QVERIFY(h.fake.messages.Shown().empty());
}

// Follows the Edit menu through three states: nothing to cut or paste, a selection in today's
// entry, and a selection in a permanent entry. Then it checks that the text box does not act on
// Ctrl+Y by itself.
void frmTemplateTest::editMenuFollowsSelectionClipboardAndPermanence() {
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kThreePast));
    QVERIFY(h.Open());
    ui::frmTemplate* w = h.Entry();

    // Today's entry, nothing selected, a blank clipboard.
    w->txtEntry->setPlainText("Some words");
    h.fake.clipboard.SetText("   ");
    // The items are enabled or disabled when the menu is about to show. The test does not pop the
    // menu up, so it emits the signal itself; without that the items would keep their earlier
    // state. A clipboard of blanks counts as nothing to paste, in line with the trimming on paste.
    emit w->mnuEdit->aboutToShow();
    QVERIFY(!w->mnuCut->isEnabled());
    QVERIFY(!w->mnuCopy->isEnabled());
    QVERIFY(!w->mnuPaste->isEnabled());

    // Cut takes the selection untrimmed.
    PutCaret(w->txtEntry, 4, 0);
    h.fake.clipboard.SetText("x");
    emit w->mnuEdit->aboutToShow();
    QVERIFY(w->mnuCut->isEnabled() && w->mnuCopy->isEnabled() && w->mnuPaste->isEnabled());
    // Selects " words", characters 4 to 9 with the leading blank. Cut is still enabled from the
    // signal above, so the menu need not be refreshed again.
    PutCaret(w->txtEntry, 10, 4);
    w->mnuCut->trigger();
    QCOMPARE(h.fake.clipboard.Text(), std::string(" words"));
    QCOMPARE(Shown(h), QString("Some"));

    // A permanent entry keeps only Copy; its shortcuts for Cut and Paste do nothing.
    w->mnuFirstEntry->trigger();
    PutCaret(w->txtEntry, 5, 0);
    h.fake.clipboard.SetText("pasted");
    emit w->mnuEdit->aboutToShow();
    QVERIFY(!w->mnuCut->isEnabled());
    QVERIFY(w->mnuCopy->isEnabled());
    QVERIFY(!w->mnuPaste->isEnabled());
    QTest::keyClick(w->txtEntry, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(w->txtEntry, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Shown(h), QString("First entry text"));
    // The clipboard still holds "pasted", so Ctrl+X neither removed the selection nor copied it.
    QCOMPARE(h.fake.clipboard.Text(), std::string("pasted"));
    QTest::keyClick(w->txtEntry, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(h.fake.clipboard.Text(), std::string("First"));

    // The menus' shortcuts are never the text box's own key bindings (Ctrl+Y
    // is Redo there); a disabled item does nothing.
    w->mnuLastEntry->trigger();
    QCOMPARE(Shown(h), QString("Some"));
    TypeAtEnd(h, "ab");
    // Undo is the box's own and takes back both letters in one step. Ctrl+Y right after it must
    // not bring them back, because in this window that key belongs to Spell Check.
    QTest::keyClick(w->txtEntry, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Shown(h), QString("Some"));
    QTest::keyClick(w->txtEntry, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Shown(h), QString("Some"));
    QVERIFY(h.fake.messages.Shown().empty());
}

void frmTemplateTest::saveQuestionAnswers_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes saves") << true;
    QTest::newRow("no discards") << false;
}

// Whether a save asks depends on what the entry held before: filling an empty new entry is saved
// silently, while changing text that is already stored asks first. Both answers let the move go
// ahead; they differ only in what the file keeps.
void frmTemplateTest::saveQuestionAnswers() {
    QFETCH(bool, yes);
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kThreePast));
    QVERIFY(h.Open());
    ui::frmTemplate* w = h.Entry();

    // A new day's entry that was empty is saved without a question.
    QTest::keyClicks(w->txtEntry, "Hello");
    w->mnuBack1->trigger();
    QVERIFY(h.fake.messages.Shown().empty());
    // Today's date, the flag "1" that a new entry gets in this diary, and the text. Record() gives
    // the text in readable form.
    QCOMPARE(h.Record(5), std::string("12-16-20261Hello"));

    w->mnuLastEntry->trigger();
    QCOMPARE(Shown(h), QString("Hello"));
    TypeAtEnd(h, " world");
    // Queued before the move, because the question comes up inside trigger() and is answered
    // there.
    h.fake.messages.WillAnswer(yes ? Answer::Yes : Answer::No);
    w->mnuBack1->trigger();
    const auto& shown = h.fake.messages.Shown();
    QCOMPARE(shown.size(), std::size_t{1});
    QCOMPARE(shown[0].text,
             std::string("You've made changes to your current entry. Save those changes?"));
    QCOMPARE(shown[0].title, std::string("Save?"));
    QVERIFY(shown[0].icon == platform::Icon::Question);
    QVERIFY(shown[0].buttons == platform::Buttons::YesNo);
    QCOMPARE(h.state.Shown.ShownRecord, 4L);

    w->mnuLastEntry->trigger();
    // Coming back loads the entry from the file, so after No the unsaved " world" is gone. The
    // message count stays at one because the reloaded text is unchanged.
    QCOMPARE(Shown(h), yes ? QString("Hello world") : QString("Hello"));
    QCOMPARE(h.fake.messages.Shown().size(), std::size_t{1});
}

// Runs one command after another over the same entry and counts the questions. Only the "!" added
// to stored text may ask; text already saved, or changed merely by blanks at its ends, may not.
void frmTemplateTest::unchangedTextAsksNoSecondQuestion() {
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kThreePast));
    QVERIFY(h.Open());
    ui::frmTemplate* w = h.Entry();
    // The print, export, import (classic and other formats) and backup dialogs come up after the
    // save check; they are left with Cancel.
    testsupport::ModalForms forms;
    // The handlers are registered in the order in which the commands below open their dialogs.
    forms.Expect("frmPrint",
                 [](QWidget* f) { QVERIFY(testsupport::ModalForms::Click(f, "cmdPrintCancel")); });
    forms.Expect("frmExport",
                 [](QWidget* f) { QVERIFY(testsupport::ModalForms::Click(f, "cmdExportCancel")); });
    forms.Expect("frmImport",
                 [](QWidget* f) { QVERIFY(testsupport::ModalForms::Click(f, "cmdImportCancel")); });
    forms.Expect("frmExportFormats", [](QWidget* f) {
        QVERIFY(testsupport::ModalForms::Click(f, "cmdExportFormatsCancel"));
    });
    forms.Expect("frmImportFormats", [](QWidget* f) {
        QVERIFY(testsupport::ModalForms::Click(f, "cmdImportFormatsCancel"));
    });
    forms.Expect("frmBackup",
                 [](QWidget* f) { QVERIFY(testsupport::ModalForms::Click(f, "cmdBackupCancel")); });
    QTest::keyClicks(w->txtEntry, "Hello");
    w->mnuPrint->trigger();  // saved silently: the entry was empty
    TypeAtEnd(h, "!");
    // One answer is queued for the whole test, matching the single question expected.
    h.fake.messages.WillAnswer(Answer::Yes);
    w->mnuExport->trigger();  // asked once, saved
    QCOMPARE(h.fake.messages.Shown().size(), std::size_t{1});

    // Blanks at either end are no change, for the commands and the closing.
    TypeAtEnd(h, "   ");
    PutCaret(w->txtEntry, 0);
    QTest::keyClicks(w->txtEntry, "  ");
    // The box now holds "  Hello!   " while the file holds "Hello!". Trimmed, the two are equal,
    // so these four commands and the closing find no change to ask about.
    w->mnuImport->trigger();
    w->mnuExportFormats->trigger();
    w->mnuImportFormats->trigger();
    w->mnuBackUp->trigger();
    w->mnuCloseDiary->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(forms.Problems().join("; ")));
    QCOMPARE(h.fake.messages.Shown().size(), std::size_t{1});
    // The blanks do not reach the file either: it keeps the text as saved before the export.
    QCOMPARE(core::Mid(h.Record(5), 12), std::string("Hello!"));
}

// A save question holds only for the command that asked it: what the user
// writes afterwards is asked about by the closing and reaches the file.
void frmTemplateTest::changeAfterAnsweredQuestionIsAskedAtClosing_data() {
    // The rows cover commands that run the save check and then open a dialog, from the menus and
    // from the toolbar. A toolbar row gives the button's position after the colon, so "toolbar:4"
    // is the button at position 4.
    QTest::addColumn<QString>("item");  // an item of the entry window, or "toolbar:<position>"
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("leave");  // the form's button, or "" for the check's Done
    QTest::newRow("Find") << "mnuFind"
                          << "frmFind"
                          << "cmdFindCancel";
    QTest::newRow("Details") << "mnuDetails"
                             << "frmDetails"
                             << "cmdDetailCancel";
    QTest::newRow("Print") << "mnuPrint"
                           << "frmPrint"
                           << "cmdPrintCancel";
    QTest::newRow("Export") << "mnuExport"
                            << "frmExport"
                            << "cmdExportCancel";
    QTest::newRow("Export to Other Formats") << "mnuExportFormats"
                                             << "frmExportFormats"
                                             << "cmdExportFormatsCancel";
    QTest::newRow("Import from Other Formats") << "mnuImportFormats"
                                               << "frmImportFormats"
                                               << "cmdImportFormatsCancel";
    QTest::newRow("Preferences") << "mnuPrefs"
                                 << "frmPreferences"
                                 << "cmdCancelPrefs";
    QTest::newRow("Spell Check") << "mnuSpelling"
                                 << "frmCheckSpelling"
                                 << "";
    QTest::newRow("toolbar Find") << "toolbar:4"
                                  << "frmFind"
                                  << "cmdFindCancel";
    QTest::newRow("toolbar Spelling") << "toolbar:10"
                                      << "frmCheckSpelling"
                                      << "";
}

// Two changes, two questions: the first is asked by the command in the row, the second by the
// closing. If the first Yes were remembered past its command, the second addition would be saved
// or lost without a question.
void frmTemplateTest::changeAfterAnsweredQuestionIsAskedAtClosing() {
    QFETCH(QString, item);
    QFETCH(QString, form);
    QFETCH(QString, leave);
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kTodayWritten));
    h.fake.memoryFiles.Put(std::string(uitest::kProgram) + "words.qms", TodaysWords());
    QVERIFY(h.Open());
    // The last of the three entries is dated today, so opening adds none and shows record 4, not
    // 5.
    QCOMPARE(h.state.Shown.ShownRecord, 4L);
    QCOMPARE(Shown(h), QString("Morning words."));

    TypeAtEnd(h, " First addition.");
    h.fake.messages.WillAnswer(Answer::Yes);
    {
        ModalForms forms;
        // An empty `leave` marks the spelling rows: that dialog has to run its check to the end
        // before Done, while the others are left by their Cancel button.
        if (leave.isEmpty()) {
            forms.Expect(form, testsupport::FinishAndDone);
        } else {
            forms.Expect(form, [leave](QWidget* f) { QVERIFY(ModalForms::Click(f, leave)); });
        }
        if (item.startsWith("toolbar:")) {
            // "toolbar:" is eight characters long, so mid(8) leaves the number.
            h.main->ToolbarButton(item.mid(8).toInt())->trigger();
        } else {
            h.Entry()->findChild<QAction*>(item)->trigger();
        }
        QVERIFY2(forms.Problems().isEmpty(), qPrintable(forms.Problems().join("; ")));
    }
    QCOMPARE(h.fake.messages.Shown().size(), std::size_t{1});
    // The question was answered Yes and the addition stored even though the dialog itself was
    // cancelled; the save comes before the dialog and does not depend on it.
    QCOMPARE(core::Mid(h.Record(4), 12), std::string("Morning words. First addition."));

    TypeAtEnd(h, " Second addition.");
    h.fake.messages.WillAnswer(Answer::Yes);
    PressCtrlU(h);
    // PressCtrlU's own checks return only from that helper, so the test has to stop here itself if
    // the diary did not close.
    if (QTest::currentTestFailed()) return;
    const auto& shown = h.fake.messages.Shown();
    QCOMPARE(shown.size(), std::size_t{2});
    QCOMPARE(shown[1].text,
             std::string("You've made changes to your current entry. Save those changes?"));
    QCOMPARE(shown[1].title, std::string("Save?"));
    QCOMPARE(core::Mid(h.Record(4), 12),
             std::string("Morning words. First addition. Second addition."));
}

// The checker's corrections are a change like any other: the closing asks
// about them, and Yes stores them.
void frmTemplateTest::spellCheckCorrectionsReachTheFile_data() {
    // The file gets two chances to change. The check's own question stores the text with "Teh"
    // before the dialog opens; the closing's question then decides whether "The" replaces it.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("stored");
    QTest::newRow("yes stores the corrections") << int(Answer::Yes) << "Morning words. The end.";
    QTest::newRow("no keeps what the check's question saved")
        << int(Answer::No) << "Morning words. Teh end.";
}

// Checks the file between the two questions as well as at the end, so a correction written too
// early fails as surely as one that gets lost.
void frmTemplateTest::spellCheckCorrectionsReachTheFile() {
    QFETCH(int, answer);
    QFETCH(QString, stored);
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kTodayWritten));
    h.fake.memoryFiles.Put(std::string(uitest::kProgram) + "words.qms", TodaysWords());
    QVERIFY(h.Open());
    TypeAtEnd(h, " Teh end.");
    // Answers the question that Ctrl+Y asks before the check starts.
    h.fake.messages.WillAnswer(Answer::Yes);
    {
        ModalForms forms;
        forms.Expect("frmCheckSpelling", CorrectAndDone("Teh", "The"));
        PressShortcut(h, Qt::Key_Y);
        QVERIFY2(forms.Problems().isEmpty(), qPrintable(forms.Problems().join("; ")));
    }
    QCOMPARE(Shown(h), QString("Morning words. The end."));
    // Box and file differ at this point: the correction is only in the box, an unsaved change that
    // the closing has to ask about.
    QCOMPARE(core::Mid(h.Record(4), 12), std::string("Morning words. Teh end."));

    h.fake.messages.WillAnswer(static_cast<Answer>(answer));
    PressCtrlU(h);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(h.fake.messages.Shown().size(), std::size_t{2});
    QCOMPARE(h.fake.messages.Shown()[1].title, std::string("Save?"));
    QCOMPARE(core::Mid(h.Record(4), 12), stored.toStdString());
}

// With the spell check at closing: one command asks the save question once,
// whether it asked before closing (the toolbar's Exit) or the closing asks
// it after its own check (Close); the checked text is stored either way.
void frmTemplateTest::closingsOwnSpellCheckAsksOnce_data() {
    QTest::addColumn<bool>("toolbarExit");
    QTest::newRow("Ctrl+U") << false;
    QTest::newRow("toolbar Exit") << true;
}

// Both ways of closing must give one question and the corrected text, although the toolbar's Exit
// asks before the check and Ctrl+U after it. So on the Exit path the correction has to be stored
// without asking again.
void frmTemplateTest::closingsOwnSpellCheckAsksOnce() {
    QFETCH(bool, toolbarExit);
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kTodayWritten, [](core::DiaryHeader& header) {
        header.Set(core::field::AutoSpellCheckOnExit, "1");
    }));
    h.fake.memoryFiles.Put(std::string(uitest::kProgram) + "words.qms", TodaysWords());
    QVERIFY(h.Open());
    TypeAtEnd(h, " Teh end.");
    // Only one Yes is queued, as a single question is expected on either path.
    h.fake.messages.WillAnswer(Answer::Yes);
    {
        ModalForms forms;
        forms.Expect("frmCheckSpelling", CorrectAndDone("Teh", "The"));
        if (toolbarExit) {
            h.main->ToolbarButton(11)->trigger();
            // PressCtrlU carries out the pending deletion itself; the toolbar path has to do it
            // here, so that both reach the checks below with the window gone.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            PressCtrlU(h);
        }
        QVERIFY2(forms.Problems().isEmpty(), qPrintable(forms.Problems().join("; ")));
    }
    QVERIFY(h.ctx.entry == nullptr);
    const auto& shown = h.fake.messages.Shown();
    QCOMPARE(shown.size(), std::size_t{1});
    QCOMPARE(shown[0].title, std::string("Save?"));
    QCOMPARE(core::Mid(h.Record(4), 12), std::string("Morning words. The end."));
}

// The calendar belongs to the main window that built it: when that window
// goes, nothing names the calendar any more, and the next main window
// builds its own, which Goto Calendar then uses.
void frmTemplateTest::calendarGoesWithTheMainWindow() {
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kThreePast));
    QVERIFY(h.Open());
    QVERIFY(h.ctx.calendar != nullptr);
    h.Entry()->mnuCloseDiary->trigger();
    // Destroys the main window and the calendar with it. The diary is closed first, so no entry
    // window still stands in that main window.
    h.main.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(h.ctx.main == nullptr);
    QVERIFY(h.ctx.calendar == nullptr);

    QVERIFY(h.Open());
    QVERIFY(h.ctx.calendar != nullptr);
    // A parent that is the new main window proves the calendar was built again and is not a
    // pointer left over from the first window.
    QCOMPARE(h.ctx.calendar->parentWidget(), static_cast<QWidget*>(h.main.get()));
    ModalForms forms;
    forms.Expect("frmCalendar", [](QWidget* form) {
        auto* calendar = qobject_cast<ui::frmCalendar*>(form);
        QVERIFY(calendar != nullptr);
        QTest::mouseClick(calendar->lblDay[13], Qt::LeftButton);  // the 12th
        QVERIFY(ModalForms::Click(calendar, "cmdCalOK"));
    });
    h.Entry()->mnuCalendar->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(forms.Problems().join("; ")));
    // The 12th is the day of the second past entry, which is record 3.
    QCOMPARE(h.state.Shown.ShownRecord, 3L);
}

// A row types into the new entry, optionally saves and types again, then closes. `typedAfterSave`
// matters because only a change to stored text raises the question. An entry left empty is
// dropped, so the last record falls from 5 back to 4.
void frmTemplateTest::closingFinishesTheDay_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("typedAfterSave");
    QTest::addColumn<int>("answer");  // -1 none expected, else Answer
    QTest::addColumn<long>("lastRecord");
    QTest::addColumn<QString>("stored");
    QTest::newRow("empty newest dropped") << ""
                                          << "" << -1 << 4L << "";
    QTest::newRow("new entry saved silently") << "Hi"
                                              << "" << -1 << 5L << "Hi";
    QTest::newRow("answer yes saves") << "Hi"
                                      << "!" << int(Answer::Yes) << 5L << "Hi!";
    QTest::newRow("answer no keeps stored") << "Hi"
                                            << "!" << int(Answer::No) << 5L << "Hi";
}

// Closes a diary and checks what that leaves behind: the window gone, the shared state reset, the
// toolbar disabled, the header updated and the backup copy written.
void frmTemplateTest::closingFinishesTheDay() {
    QFETCH(QString, typed);
    QFETCH(QString, typedAfterSave);
    QFETCH(int, answer);
    QFETCH(long, lastRecord);
    QFETCH(QString, stored);
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kThreePast));
    // Another diary carried the last-used mark.
    QVERIFY(h.MakeDiary(
        "Bob", {}, [](core::DiaryHeader& header) { header.Set(core::field::LastUsedMark, "1"); }));
    const char* bobFile = "/diaries/D0000002.qmd";
    QCOMPARE(h.HeaderField(core::field::LastUsedMark, bobFile), std::string("1"));
    // Mary's diary was made first and is D0000001 in slot 1. Bob's is never opened here, yet its
    // mark must be cleared, since only one diary may carry the last-used mark.
    QVERIFY(h.Open(1));
    QCOMPARE(h.catalog.Slot(1).fileName, std::string("D0000001.qmd"));
    ui::frmTemplate* w = h.Entry();

    if (!typed.isEmpty()) QTest::keyClicks(w->txtEntry, typed);
    if (!typedAfterSave.isEmpty()) {
        // Saves the text typed so far, silently because the entry was empty. What is typed after
        // this is therefore a change to a stored entry.
        CancelPrintDialog(w);
        TypeAtEnd(h, typedAfterSave);
    }
    if (answer >= 0) h.fake.messages.WillAnswer(static_cast<Answer>(answer));
    // Read before closing, as this is the size and state the closing has to write into the header.
    const core::Placement placement = h.main->CurrentPlacement();

    QPointer<ui::frmTemplate> window(w);
    w->mnuCloseDiary->trigger();
    // Before the window's deletion comes round (a dialog that follows runs a
    // loop of its own first), its frame is already out of the workspace's way.
    for (QMdiSubWindow* sub : h.main->Workspace()->subWindowList())
        QVERIFY2(!sub->isVisible(), "the closed diary's frame still stands in the workspace");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(h.fake.messages.Shown().size(), std::size_t(answer >= 0 ? 1 : 0));
    QVERIFY(window.isNull());
    QVERIFY(h.ctx.entry == nullptr);
    QCOMPARE(h.state.OpenSlot, 0);
    // Entries start at record 2, so 0 stands for no entry shown.
    QCOMPARE(h.state.Shown.ShownRecord, 0L);
    QCOMPARE(h.main->lblDate->text(), QString("No Diary In Use"));
    // The buttons at positions 3 to 10 work on an open diary; movesUpdateScrollBarAndMenus checks
    // that the same ones are enabled while one is open.
    for (int position = 3; position <= 10; ++position) {
        QVERIFY(!h.main->ToolbarButtonEnabled(position));
    }

    QCOMPARE(h.HeaderField(core::field::LastRecord), core::ZeroPad(lastRecord, 5));
    // An empty `stored` means that the entry was dropped, and then there is no record 5 to read.
    if (!stored.isEmpty()) QCOMPARE(core::Mid(h.Record(5), 12), stored.toStdString());
    QCOMPARE(h.HeaderField(core::field::LastUsedMark), std::string("1"));
    QCOMPARE(h.HeaderField(core::field::LastUsedMark, bobFile), std::string("0"));
    // The header's width and height stop at 9999, so a width of 12000 is expected as 9999.
    // Comparing numbers instead of strings keeps any padding of the field out of it.
    auto fitted = [](long v) { return core::NumberValue(std::to_string(std::min(v, 9999L))); };
    QCOMPARE(core::NumberValue(h.HeaderField(core::field::MainWidth)), fitted(placement.width));
    QCOMPARE(core::NumberValue(h.HeaderField(core::field::MainHeight)), fitted(placement.height));
    QCOMPARE(h.HeaderField(core::field::MainWindowState), std::to_string(placement.state));
    // The copy equals the diary file exactly, so it has to be made after the closing's last write
    // to that file.
    QVERIFY(h.fake.memoryFiles.Exists("/diaries/D0000001.dbk"));
    QCOMPARE(h.fake.memoryFiles.Get("/diaries/D0000001.dbk"),
             h.fake.memoryFiles.Get(uitest::kDataFile));
}

// Walks through records 5, 4, 2, 3 and 5 and after each step checks that scroll bar, menus, caret
// and date line agree with the record shown.
void frmTemplateTest::movesUpdateScrollBarAndMenus() {
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kThreePast));
    QVERIFY(h.Open());
    ui::frmTemplate* w = h.Entry();
    QScrollBar* bar = h.main->scrEntries;
    // `back` and `ahead` say whether there is an entry on that side; single steps, jumps of 15 and
    // the first or last entry all follow them. The last line puts the caret at the end on purpose,
    // so that the next call can tell whether the move brought it back to 0.
    auto expectAt = [&](long record, bool back, bool ahead) {
        QCOMPARE(h.state.Shown.ShownRecord, record);
        QCOMPARE(bar->value(), int(record));
        QCOMPARE(bar->minimum(), 2);
        QCOMPARE(bar->maximum(), 5);
        QVERIFY(bar->isEnabled());
        QCOMPARE(w->mnuBack15->isEnabled(), back);
        QCOMPARE(w->mnuBack1->isEnabled(), back);
        QCOMPARE(w->mnuFirstEntry->isEnabled(), back);
        QCOMPARE(w->mnuAhead1->isEnabled(), ahead);
        QCOMPARE(w->mnuAhead15->isEnabled(), ahead);
        QCOMPARE(w->mnuLastEntry->isEnabled(), ahead);
        QVERIFY(w->mnuCalendar->isEnabled());
        // Every move leaves the caret at the start of the text, nothing
        // selected, wherever it stood before.
        QCOMPARE(w->txtEntry->textCursor().position(), 0);
        QVERIFY(!w->txtEntry->textCursor().hasSelection());
        w->txtEntry->moveCursor(QTextCursor::End);
    };
    // The range is 2 to 5 from the start: today's entry counts while the diary is open, even
    // though it is empty.
    expectAt(5, true, false);
    w->mnuBack1->trigger();
    expectAt(4, true, true);
    QCOMPARE(Shown(h), QString("Third entry"));
    QCOMPARE(h.main->lblDate->text(), QString("Monday, December 14, 2026"));
    // Fifteen back from record 4 would go past the start; the move stops at the first entry,
    // record 2.
    w->mnuBack15->trigger();
    expectAt(2, false, true);
    QCOMPARE(Shown(h), QString("First entry text"));
    QCOMPARE(h.main->lblDate->text(), QString("Thursday, December 10, 2026"));
    // Past entries wear the past colours (grey paper by default).
    QCOMPARE(w->txtEntry->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    w->mnuAhead1->trigger();
    expectAt(3, true, true);
    QCOMPARE(Shown(h), QString("Second entry"));
    // The same at the other end: from record 3 the jump stops at 5, today's entry, which has white
    // paper again.
    w->mnuAhead15->trigger();
    expectAt(5, true, false);
    QCOMPARE(w->txtEntry->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xFF));
    for (int position = 3; position <= 10; ++position) {
        QVERIFY(h.main->ToolbarButtonEnabled(position));
    }
    QVERIFY(h.fake.messages.Shown().empty());
}

// With no past entries, opening adds only today's as record 2, which is both first and last. The
// move items and the calendar are disabled, while the scroll bar stays enabled with the one value
// it can take.
void frmTemplateTest::singleEntryDisablesMovesAndFind() {
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", {}));
    QVERIFY(h.Open());
    ui::frmTemplate* w = h.Entry();
    QCOMPARE(core::DiaryRefOf(h.session).lastRecord, 2L);
    for (QAction* a : {w->mnuBack15, w->mnuBack1, w->mnuFirstEntry, w->mnuAhead1, w->mnuAhead15,
                       w->mnuLastEntry, w->mnuCalendar}) {
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    }
    QCOMPARE(h.main->scrEntries->minimum(), 2);
    QCOMPARE(h.main->scrEntries->maximum(), 2);
    QVERIFY(h.main->scrEntries->isEnabled());
    QCOMPARE(w->windowTitle(), QString("Mary's Diary"));

    // Find is not disabled like the moves: it can be triggered and answers with a message in place
    // of its dialog.
    w->mnuFind->trigger();
    const auto& shown = h.fake.messages.Shown();
    QCOMPARE(shown.size(), std::size_t{1});
    QCOMPARE(shown[0].text,
             std::string("You must have more than one entry in your diary to perform a find."));
    QCOMPARE(shown[0].title, std::string("Must Have More Than One"));
    QVERIFY(shown[0].icon == platform::Icon::Information);
}

// Takes Spell Check through its two refusals, an entry that is too short and a permanent one, and
// then through a run that is accepted.
void frmTemplateTest::spellCheckRefusals() {
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kThreePast));
    QVERIFY(h.Open());
    ui::frmTemplate* w = h.Entry();
    // A single letter between blanks does not count as a completed entry; "a bc" further down
    // does.
    QTest::keyClicks(w->txtEntry, " a ");
    w->mnuSpelling->trigger();
    // The move saves the short entry without a question and without its blanks, which is why it
    // reads "a" on return.
    w->mnuFirstEntry->trigger();
    w->mnuSpelling->trigger();
    const auto& shown = h.fake.messages.Shown();
    QCOMPARE(shown.size(), std::size_t{2});
    QCOMPARE(shown[0].text,
             std::string("You must be viewing a completed entry to spell check it."));
    QCOMPARE(shown[0].title, std::string("Invalid Entry"));
    QVERIFY(shown[0].icon == platform::Icon::Information);
    QCOMPARE(shown[1].text,
             std::string("Quillmark will not allow you to change a permanent entry."));
    QCOMPARE(shown[1].title, std::string("Permanent Entry"));
    QVERIFY(shown[1].icon == platform::Icon::Exclamation);

    // A completed entry goes to the spelling dialog through the clipboard
    // and comes back as an unsaved change.
    w->mnuLastEntry->trigger();
    QCOMPARE(Shown(h), QString("a"));
    TypeAtEnd(h, " bc");
    // Something recognisable on the clipboard, so the last check can show that the hand-over
    // replaced it and then cleared it.
    h.fake.clipboard.SetText("old clipboard");
    h.fake.messages.WillAnswer(Answer::Yes);
    h.fake.memoryFiles.Put(std::string(uitest::kProgram) + "words.qms",
                           testsupport::MainWordList({"bc"}));
    testsupport::ModalForms forms;
    forms.Expect("frmCheckSpelling", testsupport::FinishAndDone);
    w->mnuSpelling->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(forms.Problems().join("; ")));
    // The two refusals plus one save question, asked because " bc" was added to stored text.
    QCOMPARE(h.fake.messages.Shown().size(), std::size_t{3});
    QCOMPARE(h.fake.messages.Shown()[2].title, std::string("Save?"));
    QCOMPARE(Shown(h), QString("a bc"));
    QCOMPARE(h.fake.clipboard.Text(), std::string());
}

// The two good rows differ in width only. The three bad ones fail for different reasons: no such
// file, a name that leaves the program directory, and a file whose content is not an image.
void frmTemplateTest::marginGraphic_data() {
    QTest::addColumn<QString>("graphic");
    QTest::addColumn<bool>("missing");
    QTest::newRow("present") << "Swirl.bmp" << false;
    QTest::newRow("wide is scaled") << "Wide.bmp" << false;
    QTest::newRow("not in directory") << "Gone.bmp" << true;
    QTest::newRow("path refused") << "../Swirl.bmp" << true;
    QTest::newRow("not a picture") << "Text.bmp" << true;
}

// A graphic that can't be used must not stop the diary from opening: it gives one message, the
// name is wiped from the header and the text box moves to the margin. A usable one pushes the text
// box to the right by its own width.
void frmTemplateTest::marginGraphic() {
    QFETCH(QString, graphic);
    QFETCH(bool, missing);
    EntryWindowHarness h;
    h.fake.memoryFiles.Put("/prog/Wide.bmp", uitest::BmpPicture(400, 50));
    h.fake.memoryFiles.Put("/prog/Text.bmp", "not a picture at all");
    // The picture that "../Swirl.bmp" leads to does exist and is valid, so that row can fail only
    // because the path is refused, not because the file is missing.
    h.fake.memoryFiles.Put("/Swirl.bmp", uitest::BmpPicture(40, 120));
    const std::string name = graphic.toStdString();
    QVERIFY(h.MakeDiary("Mary", kThreePast, [&](core::DiaryHeader& header) {
        header.Set(core::field::EntryGraphic, name);
    }));
    QVERIFY(h.Open());
    ui::frmTemplate* w = h.Entry();
    // A twip is 1/1440 inch, so the pixel value depends on the screen's resolution. The test
    // converts with the same function instead of writing pixels down.
    const int margin = platform::TwipsToPixelsX(35);
    if (missing) {
        const auto& shown = h.fake.messages.Shown();
        QCOMPARE(shown.size(), std::size_t{1});
        QCOMPARE(shown[0].text,
                 std::string("The margin graphic that you've selected for your diary is not in "
                             "this directory: '/prog/' or is corrupted. No graphic selected."));
        QCOMPARE(shown[0].title, std::string("Graphic Not In Directory"));
        QVERIFY(shown[0].icon == platform::Icon::Exclamation);
        // The field is filled with twelve blanks, so the header no longer names the graphic that
        // failed.
        QCOMPARE(h.HeaderField(core::field::EntryGraphic), std::string(12, ' '));
        QVERIFY(w->imgEntry->isHidden());
        QCOMPARE(w->txtEntry->x(), margin);
    } else {
        QVERIFY(h.fake.messages.Shown().empty());
        QVERIFY(!w->imgEntry->isHidden());
        const int limit = platform::TwipsToPixelsX(1600);
        QVERIFY(w->imgEntry->width() <= limit);
        // The picture is only ever narrowed. At 96 dots per inch 1600 twips are about 107 pixels,
        // so the 400 pixel picture is brought down to that while the 40 pixel one keeps its width.
        QCOMPARE(w->imgEntry->width(), std::min(graphic == "Wide.bmp" ? 400 : 40, limit));
        // Twips and pixels do not divide evenly, so the position may be off by one from rounding.
        QVERIFY(std::abs(w->txtEntry->x() - (w->imgEntry->width() + margin)) <= 1);
    }
}

// Picks a day in the calendar dialog and checks that the window, the scroll bar and the shared
// state all end up at that day's entry.
void frmTemplateTest::gotoCalendarShowsThePickedEntry() {
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kThreePast));
    QVERIFY(h.Open());
    ui::frmTemplate* w = h.Entry();
    QString title;
    ModalForms forms;
    // Capturing by reference is sound here because the handler runs inside trigger(), while
    // `title` is still in scope. The title has to be read in the handler, as the form is open only
    // then.
    forms.Expect("frmCalendar", [&](QWidget* form) {
        auto* calendar = qobject_cast<ui::frmCalendar*>(form);
        QVERIFY(calendar != nullptr);
        title = calendar->lblMonth->text();
        // December 2026 starts on Tuesday (cell 2): the 12th is in cell 13.
        QTest::mouseClick(calendar->lblDay[13], Qt::LeftButton);
        QVERIFY(ModalForms::Click(calendar, "cmdCalOK"));
    });
    w->mnuCalendar->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(forms.Problems().join("; ")));
    QCOMPARE(title, QString("December  2026"));
    QCOMPARE(h.state.Shown.ShownRecord, 3L);
    QCOMPARE(Shown(h), QString("Second entry"));
    QCOMPARE(h.main->scrEntries->value(), int(h.state.Shown.ShownRecord));
    QVERIFY(h.fake.messages.Shown().empty());
}

void frmTemplateTest::rightButtonPopsUpTheMoveMenu() {
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kThreePast));
    QVERIFY(h.Open());
    ui::frmTemplate* w = h.Entry();
    // A scroll area's viewport receives the mouse, not the text box around it, so the click is
    // sent there.
    QTest::mouseClick(w->txtEntry->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    // The menu may come up only once events are processed; QTRY_VERIFY keeps running the event
    // loop until it is visible or the time is up.
    QTRY_VERIFY(w->mnuMove->isVisible());
    // An open popup would hold on to mouse and keyboard, so it is closed before the test ends.
    w->mnuMove->hide();
}

// Sets fonts, a colour and a bookmark before opening and checks that the window takes them over.
// Header fields hold text: "True " is filled up to five characters, and a colour is a decimal
// number with red in its lowest byte, so 255 is pure red.
void frmTemplateTest::appearanceFollowsTheHeader() {
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kThreePast, [](core::DiaryHeader& header) {
        header.Set(core::field::EntryFontItalic, "True ");
        header.Set(core::field::EntryFontSize, "14");
        header.Set(core::field::DateBackColor, "255");  // decimal form: red
    }));
    // The bookmarks are in a file of their own beside the diary, named after it. A line is the
    // ten-character date followed directly by the caption, here for the entry in record 3. It is
    // written before Open, which fills the bookmark list.
    QVERIFY(core::WriteListFile(
                h.fake.memoryFiles,
                std::string(uitest::kStorage) + core::CompanionName("D0000001.qmd", "qmb"),
                core::ListKind::Bookmarks,
                {"12-12-2026Birthday party"}) == platform::FileError::None);
    QVERIFY(h.Open());
    ui::frmTemplate* w = h.Entry();
    QVERIFY(w->txtEntry->font().italic());
    QCOMPARE(w->txtEntry->font().pointSizeF(), 14.0);
    QCOMPARE(h.main->lblDate->palette().color(QPalette::Window), QColor(0xFF, 0, 0));
    QCOMPARE(h.main->lblDate->text(), QString("Wednesday, December 16, 2026"));
    QCOMPARE(w->lstBookmarks->count(), 1);
    // Today has no bookmark, so the label is hidden although the list has one. Below it appears on
    // record 3 and goes away again on record 4.
    QVERIFY(h.main->lblBookmark->isHidden());

    w->mnuFirstEntry->trigger();
    w->mnuAhead1->trigger();
    QCOMPARE(h.state.Shown.ShownRecord, 3L);
    QVERIFY(!h.main->lblBookmark->isHidden());
    QCOMPARE(h.main->lblBookmark->text(), QString("Birthday party"));
    QCOMPARE(h.main->lblBookmark->palette().color(QPalette::Window), QColor(0x80, 0, 0x80));
    w->mnuAhead1->trigger();
    QVERIFY(h.main->lblBookmark->isHidden());
    QVERIFY(h.fake.messages.Shown().empty());
}

// The fake notes each help call as text, so no help viewer is started. The search is made with an
// empty keyword, hence the colon at the end of its line.
void frmTemplateTest::helpCommandsOpenTheHelpFile() {
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kThreePast));
    QVERIFY(h.Open());
    ui::frmTemplate* w = h.Entry();
    QTest::keyClicks(w->txtEntry, "Before help");
    w->mnuContents->trigger();  // saves first
    w->mnuSearch->trigger();
    w->mnuHelpHelp->trigger();
    QCOMPARE(h.fake.help.Calls(),
             std::vector<std::string>(
                 {"contents:/prog/QMarker2.hlp", "search:/prog/QMarker2.hlp:", "helponhelp"}));
    // No move or closing has happened yet, so the entry can only have been saved by the help
    // command.
    QCOMPARE(core::Mid(h.Record(5), 12), std::string("Before help"));
}

// An entry that must be stored unenciphered is told about at its first save
// only: later saves of the same entry, by a command, a move or the closing,
// store it plain again without a word.
void frmTemplateTest::entryStoredPlainIsToldOnce() {
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kThreePast));
    QVERIFY(h.Open());
    ui::frmTemplate* w = h.Entry();
    // Counts by title, because the save questions queued below are in the same message list and
    // must not be mixed up with the notice.
    auto notices = [&h] {
        int n = 0;
        for (const auto& m : h.fake.messages.Shown())
            n += m.title == "Entry Saved Without Encryption" ? 1 : 0;
        return n;
    };
    // Key value 23 and above at the 23rd place: "\u00e9" cannot be shifted there.
    QTest::keyClicks(w->txtEntry, QString(22, 'x'));
    // This character is 0xE9, or 233, in Windows-1252. A shift by 23 would make 256, one more than
    // a byte can hold, so the entry has to be stored plain.
    TypeChars(w->txtEntry, QString(QChar(0xE9)));
    CancelPrintDialog(w);
    QCOMPARE(notices(), 1);
    // Position 11 is the flag right after the date; "0" marks the text as stored plain.
    QCOMPARE(core::Mid(h.Record(5), 11, 1), std::string("0"));
    // Two more saves of the same entry by command. Each changes stored text and so needs its own
    // Yes, but neither may bring the notice again.
    for (const char* more : {" more", " and more"}) {
        TypeAtEnd(h, more);
        h.fake.messages.WillAnswer(Answer::Yes);
        CancelPrintDialog(w);
    }
    // Leaving the entry and coming back loads it from the file, so the notice must also stay away
    // after a reload, not just while the entry remains on show.
    w->mnuBack1->trigger();
    w->mnuLastEntry->trigger();
    TypeAtEnd(h, " again");
    h.fake.messages.WillAnswer(Answer::Yes);
    w->mnuCloseDiary->trigger();
    QCOMPARE(notices(), 1);
    QCOMPARE(core::Mid(h.Record(5), 12), std::string(22, 'x') + "\xe9 more and more again");
}

// Two limits on the text box: characters must exist in Windows-1252, and the text must fit in a
// record. A character outside the code page is refused with a message, while text over the length
// is cut without one.
void frmTemplateTest::textStaysWithinLengthAndCodePage() {
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kThreePast));
    QVERIFY(h.Open());
    ui::frmTemplate* w = h.Entry();
    // The euro sign is beyond Latin-1 but part of Windows-1252, so it is accepted like the
    // accented letter.
    TypeChars(w->txtEntry, QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac"));
    QCOMPARE(Shown(h), QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac"));
    QVERIFY(h.fake.messages.Shown().empty());
    TypeChars(w->txtEntry, QString::fromUtf8("\xc5\x82"));  // not in Windows-1252
    QCOMPARE(Shown(h), QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac"));
    QCOMPARE(h.fake.messages.Shown().size(), std::size_t{1});

    // 32743 characters, a line break counting two: with date and flag they
    // fill the longest record.
    const QString full = QString(32740, QLatin1Char('a')) + "\nb";
    w->txtEntry->setPlainText(full);
    QCOMPARE(Shown(h), full);
    TypeAtEnd(h, "c");
    QCOMPARE(Shown(h), full);
    // Text set by code is held to the limit as well: the extra "d" is dropped from the end.
    w->txtEntry->setPlainText(full + "d");
    QCOMPARE(Shown(h), full);
    QCOMPARE(h.fake.messages.Shown().size(), std::size_t{1});
}

// The box holds exactly what a save can store. Filled by
// pasting and typing to the last character, it is saved at closing without a
// question or a refusal, and the file holds every character.
void frmTemplateTest::fullBoxIsSavedAtClosing() {
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kThreePast));
    QVERIFY(h.Open());
    ui::frmTemplate* w = h.Entry();
    QCOMPARE(h.state.Shown.ShownRecord, 5L);
    // 32737 + 2 + 1 = 32740 characters as stored: room for three more.
    const QString start = QString(32737, QLatin1Char('a')) + "\nb";
    w->txtEntry->setPlainText(start);
    // A caret at 1 counts as the front, so the paste lands before the first letter.
    PutCaret(w->txtEntry, 1);
    h.fake.clipboard.SetText("XYZW");  // pasted in front: only what fits goes in
    w->mnuPaste->trigger();
    QCOMPARE(Shown(h), "XYZ" + start);
    TypeAtEnd(h, "c");  // full: nothing more is taken
    QCOMPARE(Shown(h), "XYZ" + start);
    // TypeAtEnd left the caret at the end although its "c" was refused, so Backspace takes the "b"
    // and makes room for exactly one character. Of "cd" only the "c" then fits.
    QTest::keyClick(w->txtEntry, Qt::Key_Backspace);
    TypeAtEnd(h, "cd");
    const QString full = "XYZ" + start.left(start.size() - 1) + "c";
    QCOMPARE(Shown(h), full);
    w->mnuPaste->trigger();
    QCOMPARE(Shown(h), full);

    w->mnuCloseDiary->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(h.ctx.entry == nullptr);
    // The entry was empty when the diary opened, so saving it asks nothing, and a text at the
    // limit must not be refused.
    QVERIFY(h.fake.messages.Shown().empty());
    // The line break is stored as two characters, which is why the box counts it as two: 3 + 32737
    // + 2 + 1 = 32743.
    const std::string stored = "XYZ" + std::string(32737, 'a') + "\r\n" + "c";
    QCOMPARE(stored.size(), std::size_t{32743});
    QCOMPARE(h.Record(5), core::Date(h.fake.clock.Today()).ToStored() +
                              h.HeaderField(core::field::EncryptEntries) + stored);
    // 10 for the date, 1 for the flag, 32743 of text and 2 more per record make 32756.
    QCOMPARE(h.HeaderField(core::field::RecordLength), std::string("32756"));
    QCOMPARE(h.HeaderField(core::field::LastRecord), std::string("00005"));
}

// Saving an entry longer than the diary's records makes all records longer. The test checks the
// progress panel's traces and that both the long entry and an old one can still be read
// afterwards.
void frmTemplateTest::longEntryGrowsTheDiaryBehindThePanel() {
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kThreePast, [](core::DiaryHeader& header) {
        header.Set(core::field::EncryptEntries, "0");
    }));
    QVERIFY(h.Open());
    ui::frmTemplate* w = h.Entry();
    const QString longText = QString(1500, QLatin1Char('w'));
    w->txtEntry->setPlainText(longText);
    w->mnuBack1->trigger();
    // The panel is hidden again once the move is done, but its label and bar keep their last
    // values, which shows that it was used.
    QVERIFY(w->pnlAdjust->isHidden());
    QCOMPARE(w->lblAdjust->text(), QString("Adjusting Your Diary... Please Wait."));
    // The bar runs up to the last record number, 5.
    QCOMPARE(w->prgAdjust->maximum(), 5);
    // 1500 of text, 11 for date and flag and 2 more per record: at least 1513.
    QVERIFY(core::NumberValue(h.HeaderField(core::field::RecordLength)) >= 1500 + 11 + 2);
    QCOMPARE(core::Mid(h.Record(5), 12), longText.toStdString());
    // The first entry sits at a new place in the file now that the records are longer, and must
    // come through unchanged.
    QCOMPARE(core::Mid(h.Record(2), 12), std::string("First entry text"));
    QVERIFY(h.fake.messages.Shown().empty());
}

// The check at closing runs only with the header's switch on and the newest entry on show; the
// other two rows each take one of these conditions away.
void frmTemplateTest::spellingAtClosing_data() {
    QTest::addColumn<bool>("autoSpell");
    QTest::addColumn<bool>("onNewest");
    QTest::addColumn<bool>("handedOver");
    QTest::newRow("newest with text") << true << true << true;
    QTest::newRow("past entry on show") << true << false << false;
    QTest::newRow("switch off") << false << true << false;
}

// In all three rows "Checked text" has to be stored without a question; only the appearance of the
// spelling dialog and the state of the clipboard differ.
void frmTemplateTest::spellingAtClosing() {
    QFETCH(bool, autoSpell);
    QFETCH(bool, onNewest);
    QFETCH(bool, handedOver);
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kThreePast, [&](core::DiaryHeader& header) {
        header.Set(core::field::AutoSpellCheckOnExit, autoSpell ? "1" : "0");
    }));
    QVERIFY(h.Open());
    ui::frmTemplate* w = h.Entry();
    QTest::keyClicks(w->txtEntry, "Checked text");
    if (!onNewest) w->mnuBack1->trigger();
    // Serves as a marker: it survives a closing without a check, while a check passes the text
    // through the clipboard and leaves it empty.
    h.fake.clipboard.SetText("left by the user");
    h.fake.memoryFiles.Put(std::string(uitest::kProgram) + "words.qms",
                           testsupport::MainWordList({"checked", "text"}));
    testsupport::ModalForms forms;
    if (handedOver) forms.Expect("frmCheckSpelling", testsupport::FinishAndDone);
    w->mnuCloseDiary->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(forms.Problems().join("; ")));
    // The hand-over leaves the clipboard cleared.
    QCOMPARE(h.fake.clipboard.Text().empty(), handedOver);
    QCOMPARE(core::Mid(h.Record(5), 12), std::string("Checked text"));
    QVERIFY(h.fake.messages.Shown().empty());
}

// A few rows of the menu table as the user sees them, blanks included.
void frmTemplateTest::menuCaptionsAndShortcuts_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::newRow("mnuOpenDiary") << "mnuFile"
                                  << "mnuOpenDiary"
                                  << "&Open Diary"
                                  << "Ctrl+O";
    QTest::newRow("mnuCloseDiary") << "mnuFile"
                                   << "mnuCloseDiary"
                                   << "C&lose"
                                   << "Ctrl+U";
    // The other formats' items stand each after its classic one.
    QTest::newRow("mnuExportFormats") << "mnuFile"
                                      << "mnuExportFormats"
                                      << "Expor&t to Other Formats..."
                                      << "";
    QTest::newRow("mnuImportFormats") << "mnuFile"
                                      << "mnuImportFormats"
                                      << "Import &from Other Formats..."
                                      << "";
    QTest::newRow("mnuSetDate") << "mnuFile"
                                << "mnuSetDate"
                                << "Change Comp&uter's Date"
                                << "Ctrl+D";
    QTest::newRow("mnuCut") << "mnuEdit"
                            << "mnuCut"
                            << "C&ut        "
                            << "Ctrl+X";
    QTest::newRow("mnuAhead15") << "mnuMove"
                                << "mnuAhead15"
                                << "A&head 15 Entries"
                                << "Ctrl+L";
    QTest::newRow("mnuSpelling") << "mnuTools"
                                 << "mnuSpelling"
                                 << "&Spell Check        "
                                 << "Ctrl+Y";
    QTest::newRow("mnuSratchpad") << "mnuTools"
                                  << "mnuSratchpad"
                                  << "S&cratchpad"
                                  << "";
    QTest::newRow("mnuContents") << "mnuHelp"
                                 << "mnuContents"
                                 << "&Contents"
                                 << "F1";
}

// Checks one item per row, then the layout of all the menus. The window is built directly on the
// harness's context with no diary open, since captions and shortcuts do not depend on one.
void frmTemplateTest::menuCaptionsAndShortcuts() {
    QFETCH(QString, menu);
    QFETCH(QString, item);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    EntryWindowHarness h;
    ui::frmTemplate window(h.ctx);
    QMenu* m = window.findChild<QMenu*>(menu);
    QVERIFY(m != nullptr);
    QAction* found = nullptr;
    for (QAction* a : m->actions()) {
        if (a->objectName() == item) found = a;
    }
    QVERIFY(found != nullptr);
    QCOMPARE(found->text(), caption);
    // Only the two "Other Formats" rows have a fixed neighbour: the item just before them must be
    // the classic export or import.
    if (item.endsWith("Formats")) {
        const QList<QAction*> items = m->actions();
        const QString classic = item == "mnuExportFormats" ? "mnuExport" : "mnuImport";
        QCOMPARE(items.at(items.indexOf(found) - 1)->objectName(), classic);
    }
    // An empty string gives an empty key sequence, so rows without a shortcut check that the item
    // really has none.
    QCOMPARE(found->shortcut(), QKeySequence(shortcut));
    QStringList titles;
    for (QMenu* shown : window.Menus()) titles << shown->title();
    QCOMPARE(titles, QStringList({"&File", "&Edit", "&Move", "&Tools", "&Help"}));
    // Separators stand where the menus group their items.
    QCOMPARE(window.mnuFile->actions().size(), 18);
    QVERIFY(window.mnuFile->actions().at(3)->isSeparator());
    QVERIFY(window.mnuFile->actions().at(10)->isSeparator());
    QVERIFY(window.mnuFile->actions().at(16)->isSeparator());
    QVERIFY(window.mnuMove->actions().at(4)->isSeparator());
    QVERIFY(window.mnuMove->actions().at(7)->isSeparator());
    QVERIFY(window.mnuTools->actions().at(4)->isSeparator());
    QVERIFY(window.mnuHelp->actions().at(3)->isSeparator());
    // No access key twice within a menu, no shortcut twice in them all.
    QCOMPARE(testsupport::MenuClashes(window.Menus()), QStringList());
}

// Supplies main() with a QApplication, which widgets need. The generated moc code is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(frmTemplateTest)
#include "frmTemplateTest.moc"
