/*
 * Drives the spelling check from the entry window to the saved record, once from the menu and once
 * as part of closing the diary. Each test makes a diary on fakes, types a text with two unknown
 * words and registers ChangeLearnDone for the dialog before triggering the menu item, because the
 * dialog runs modally inside that trigger. The steps come back on timers while the dialog is open,
 * and the test goes on when it has closed. What counts in the end is the text in record 4.
 */
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>

#include "core/spelling/word_list_bytes.h"
#include "ui/spelling/frmCheckSpelling.h"
#include "ui/support/modal_forms.h"
#include "ui/support/spelling_support.h"
#include "ui/windows/entry_window_harness.h"

namespace {

using uitest::EntryWindowHarness;

// Record 1 is the header and these two entries follow it, so the entry typed by a test lands in
// record 4.
const std::vector<uitest::PastEntry> kPast = {{"12-10-2026", "First entry text"},
                                              {"12-12-2026", "Second entry"}};

// The check runs inside the dialog's own event processing: each step waits
// for its moment by coming back on a timer, never in a loop of its own.
void When(QWidget* form, std::function<bool(ui::frmCheckSpelling*)> ready,
          std::function<void(ui::frmCheckSpelling*)> act) {
    // The cast is unchecked, so form must be the one expected under the name frmCheckSpelling.
    auto* dialog = static_cast<ui::frmCheckSpelling*>(form);
    // Both functions are captured by copy, since the timer calls them after this function has
    // returned.
    testsupport::ModalForms::When(
        form, [=] { return ready(dialog); }, [=] { act(dialog); });
}

// The word alone is not enough: Change must be enabled too, or a click on it would do nothing.
std::function<bool(ui::frmCheckSpelling*)> Highlighting(const QString& word) {
    return [word](ui::frmCheckSpelling* d) {
        return d->cmdChange->isEnabled() &&
               d->txtStringDisplay->textCursor().selectedText() == word;
    };
}

void Click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

// Changes "Teh" to "The", learns "Zorb", then Done.
void ChangeLearnDone(QWidget* form) {
    When(form, Highlighting("Teh"), [form](ui::frmCheckSpelling* d) {
        // The first press opens the word field and the second applies what it holds.
        Click(d->cmdChange);
        d->txtWord->setText("The");
        Click(d->cmdChange);
        // The wait for "Zorb" is set up only after "Teh" has been changed, because the check
        // cannot reach it earlier.
        When(form, Highlighting("Zorb"), [form](ui::frmCheckSpelling* d) {
            Click(d->cmdLearn);
            testsupport::FinishAndDone(form);
        });
    });
}

}  // namespace

class SpellingHandOverTest : public QObject {
    Q_OBJECT
  private slots:
    void spellCheckChangesAndLearnsThenTheTextIsSaved();
    void newestEntryIsCheckedAtClosing();
};

void SpellingHandOverTest::spellCheckChangesAndLearnsThenTheTextIsSaved() {
    EntryWindowHarness h;
    // With the automatic check off, closing the diary later opens no second dialog.
    QVERIFY(h.MakeDiary("Mary", kPast, [](core::DiaryHeader& header) {
        header.Set(core::field::AutoSpellCheckOnExit, "0");
    }));
    QVERIFY(h.Open());
    // The list holds every typed word except "Teh" and "Zorb", so the check stops exactly twice.
    h.fake.memoryFiles.Put(std::string(uitest::kProgram) + "words.qms",
                           testsupport::MainWordList({"at", "barked", "dog", "the"}));
    ui::frmTemplate* w = h.Entry();
    QTest::keyClicks(w->txtEntry, "Teh dog barked at Zorb.");
    // Gives the clipboard something to lose: the check is expected to leave it empty.
    h.fake.clipboard.SetText("left by the user");

    testsupport::ModalForms forms;
    forms.Expect("frmCheckSpelling", ChangeLearnDone);
    w->mnuSpelling->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(forms.Problems().join("; ")));
    QCOMPARE(w->txtEntry->toPlainText(), QString("The dog barked at Zorb."));
    QCOMPARE(h.fake.clipboard.Text(), std::string());
    const std::string learned =
        h.fake.memoryFiles.Get(std::string(uitest::kProgram) + "wlearn.qms");
    QCOMPARE(spelling_test::RecordOf(learned, 54, 35),
             spelling_test::Rec(spelling_test::Padded("zorb", 33), 35));

    // Spell Check saved the typed text first; the checked text is a change
    // like any typed one, saved after the question when the diary closes.
    QCOMPARE(core::Mid(h.Record(4), 12), std::string("Teh dog barked at Zorb."));
    // The answer is queued first because the question comes up inside the trigger.
    h.fake.messages.WillAnswer(platform::Answer::Yes);
    w->mnuCloseDiary->trigger();
    QCOMPARE(core::Mid(h.Record(4), 12), std::string("The dog barked at Zorb."));
    QCOMPARE(h.fake.messages.Shown().size(), std::size_t{1});
    QCOMPARE(h.fake.messages.Shown()[0].title, std::string("Save?"));
}

void SpellingHandOverTest::newestEntryIsCheckedAtClosing() {
    EntryWindowHarness h;
    // With the automatic check on, closing runs the dialog itself, and the checked text is stored
    // without an answer being queued for a save question.
    QVERIFY(h.MakeDiary("Mary", kPast, [](core::DiaryHeader& header) {
        header.Set(core::field::AutoSpellCheckOnExit, "1");
    }));
    QVERIFY(h.Open());
    h.fake.memoryFiles.Put(std::string(uitest::kProgram) + "words.qms",
                           testsupport::MainWordList({"at", "barked", "dog", "the"}));
    QTest::keyClicks(h.Entry()->txtEntry, "Teh dog barked at Zorb.");
    testsupport::ModalForms forms;
    forms.Expect("frmCheckSpelling", ChangeLearnDone);
    h.Entry()->mnuCloseDiary->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(forms.Problems().join("; ")));
    QCOMPARE(core::Mid(h.Record(4), 12), std::string("The dog barked at Zorb."));
    QCOMPARE(h.state.OpenSlot, 0);
}

QTEST_MAIN(SpellingHandOverTest)
#include "SpellingHandOverTest.moc"
