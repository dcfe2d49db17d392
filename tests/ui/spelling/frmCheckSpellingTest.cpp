/*
 * Tests the spelling dialog and its look-up list against word lists held in memory. Checker puts a
 * small main list into a fake program directory and opens the dialog without modality, so a test
 * can press its buttons directly and watch the highlighted word, the enabled buttons and the
 * result. The check advances through the event loop, which is why most tests wait for a highlight
 * or for the finished message before the next press. Answers to message boxes must be queued
 * before the action that brings them up.
 */
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "core/spelling/word_list_bytes.h"
#include "platform/os/directories.h"
#include "ui/common/help_key.h"
#include "ui/spelling/frmCheckSpelling.h"
#include "ui/spelling/frmSelect.h"
#include "ui/support/fake_session.h"
#include "ui/support/modal_forms.h"
#include "ui/support/spelling_support.h"

namespace {

// The slash at the end matters, because file names are appended to it directly.
constexpr const char* kProgram = "/prog/";
const std::string kWords = std::string(kProgram) + "words.qms";
const std::string kLearned = std::string(kProgram) + "wlearn.qms";

// The check dialog on its own, shown (not run modally) over fakes, so the
// test drives it through its objectNames.
struct Checker : testsupport::FakeSession {
    // Holds the dialog of the latest Open. A further Open destroys the one before it, so widget
    // pointers taken earlier must not be kept across it.
    std::unique_ptr<ui::frmCheckSpelling> dialog;

    // Only the main list is put in place. Any test word outside these six counts as unknown, and
    // the learned list comes into being through the dialog.
    Checker() {
        fake.memoryFiles.AddDirectory(kProgram);
        fake.memoryFiles.AddDirectory("/diaries/");
        state.ProgramDir = kProgram;
        state.StorageDir = "/diaries/";
        fake.memoryFiles.Put(kWords,
                             testsupport::MainWordList({"cat", "mat", "on", "sat", "the", "with"}));
    }
    // The new dialog reads the word lists again under the current state, so files or directories
    // changed between two calls take effect in the second.
    void Open(const std::string& text) {
        dialog = std::make_unique<ui::frmCheckSpelling>(ctx, text);
        // Shown without its modality, so that only the look-up list is a
        // modal form to the test.
        dialog->setModal(false);
        dialog->show();
    }
    QString Highlighted() const { return dialog->txtStringDisplay->textCursor().selectedText(); }
    QString Text() const { return dialog->txtStringDisplay->toPlainText(); }
    // The message text is the sign of the end; it holds both when no unknown word is left and when
    // the check was stopped by Escape.
    bool Finished() const { return dialog->lblWait->text() == "Finished checking."; }
    void Click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Enabled state of Change, Ignore, Learn, Ignore All, Look Up, Recheck,
    // Done and the word field, as a string of 0 and 1.
    QString Enabled() const {
        QString s;
        // The order here fixes the meaning of each digit: "11111110" is a highlighted word with
        // the word field closed, and "00000110" leaves only Recheck and Done.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 dialog->cmdChange, dialog->cmdContinue, dialog->cmdLearn, dialog->cmdIgnoreAll,
                 dialog->cmdLookUp, dialog->cmdRecheck, dialog->cmdDone, dialog->txtWord}) {
            s += w->isEnabled() ? '1' : '0';
        }
        return s;
    }
};

}  // namespace

class frmCheckSpellingTest : public QObject {
    Q_OBJECT
  private slots:
    void changeIgnoreLearnAndDone();
    void textWithoutUnknownWordsFinishesAtOnce();
    void ignoreAllLastsThroughRecheck();
    void changeToTheSameTextOrAMisspelling();
    void blankTextLeavesRecheckDisabled();
    void learnRefusesMoreThanThirtyThreeLetters_data();
    void learnRefusesMoreThanThirtyThreeLetters();
    void textBoxCannotBeChangedDirectly();
    void f1InTheTextBoxOpensTheCheckTopicWithoutAWarning();
    void escapeStopsTheCheckThenEndsItAsDone();
    void missingWordListClosesWithItsMessage();
    void failingWordListDuringTheCheckClosesWithoutHandingBack();
    void lookUpListAroundThePosition_data();
    void lookUpListAroundThePosition();
    void lookUpResults();
    void learnedWordsOutliveAChangeOfStorageDirectory();
};

void frmCheckSpellingTest::changeIgnoreLearnAndDone() {
    Checker c;
    // The line break goes in as a carriage return and line feed, shows as a single line feed in
    // the text box, and must come back in the result as it went in.
    c.Open("Teh cat sat\r\non teh mat with Zorb.");
    QTRY_COMPARE(c.Highlighted(), QString("Teh"));
    QCOMPARE(c.dialog->txtWord->text(), QString("Teh"));
    QCOMPARE(c.Enabled(), QString("11111110"));
    QVERIFY(c.dialog->fraWait->isHidden());

    // Change, first press: the word field opens and Learn closes.
    c.Click(c.dialog->cmdChange);
    QCOMPARE(c.Enabled(), QString("11011111"));
    c.dialog->txtWord->setText("The");
    c.Click(c.dialog->cmdChange);
    QTRY_COMPARE(c.Highlighted(), QString("teh"));
    QCOMPARE(c.Text(), QString("The cat sat\non teh mat with Zorb."));
    // "The cat sat" fills positions 0 to 10, the line break is 11 and "on " is 12 to 14, so "teh"
    // starts at 15.
    QCOMPARE(c.dialog->txtStringDisplay->textCursor().selectionStart(), 15);

    // Ignore passes over this one place and leaves the text alone, so "teh" is still in the
    // result.
    c.Click(c.dialog->cmdContinue);
    QTRY_COMPARE(c.Highlighted(), QString("Zorb"));
    c.Click(c.dialog->cmdLearn);
    QTRY_VERIFY(c.Finished());
    QCOMPARE(c.Enabled(), QString("00000110"));
    QVERIFY(c.dialog->cmdCheckCancel->isHidden());
    // The message covers the greyed word whole: the panel paints its own ground.
    QVERIFY(c.dialog->fraWait->autoFillBackground());
    QVERIFY(c.dialog->fraWait->geometry().contains(c.dialog->txtWord->geometry()));
    const std::string learned = c.fake.memoryFiles.Get(kLearned);
    // Records are 35 bytes long. The list has 53 of them before a word is learned, so the first
    // learned word makes it 54 * 35 = 1890 bytes.
    QCOMPARE(learned.size(), std::size_t{54 * 35});
    // "Zorb" is stored in lower case, padded to 33 characters, as the last record.
    QCOMPARE(spelling_test::RecordOf(learned, 54, 35),
             spelling_test::Rec(spelling_test::Padded("zorb", 33), 35));

    c.Click(c.dialog->cmdDone);
    QVERIFY(c.dialog->Result().has_value());
    QCOMPARE(*c.dialog->Result(), std::string("The cat sat\r\non teh mat with Zorb."));
    QVERIFY(c.fake.messages.Shown().empty());
}

void frmCheckSpellingTest::textWithoutUnknownWordsFinishesAtOnce() {
    Checker c;
    // The capital and the punctuation must not make a word unknown: "The" matches "the", and
    // "cat," matches "cat".
    c.Open("The cat, the mat.");
    QTRY_VERIFY(c.Finished());
    QCOMPARE(c.Enabled(), QString("00000110"));
    c.Click(c.dialog->cmdDone);
    // Without a change Done hands back no text, which tells the caller to leave the entry as it
    // is.
    QVERIFY(!c.dialog->Result().has_value());
}

void frmCheckSpellingTest::ignoreAllLastsThroughRecheck() {
    Checker c;
    // The three spellings of "qux" differ only in case. Ignore All on the first must cover the
    // other two, with a single entry in its list.
    c.Open("qux the Qux cat QUX zzt");
    QTRY_COMPARE(c.Highlighted(), QString("qux"));
    c.Click(c.dialog->cmdIgnoreAll);
    QTRY_COMPARE(c.Highlighted(), QString("zzt"));
    QCOMPARE(c.dialog->lstIgnoreAll->count(), 1);
    // A plain Ignore is forgotten by Recheck, in contrast to Ignore All, so the second pass stops
    // at "zzt" again.
    c.Click(c.dialog->cmdContinue);
    QTRY_VERIFY(c.Finished());
    c.Click(c.dialog->cmdRecheck);
    QTRY_COMPARE(c.Highlighted(), QString("zzt"));
    // Five words of three letters, each with a space, come before it: 5 * 4 = 20.
    QCOMPARE(c.dialog->txtStringDisplay->textCursor().selectionStart(), 20);
}

void frmCheckSpellingTest::changeToTheSameTextOrAMisspelling() {
    Checker c;
    c.fake.messages.WillAnswer(platform::Answer::Ok);
    c.Open("zat mat");
    QTRY_COMPARE(c.Highlighted(), QString("zat"));
    c.Click(c.dialog->cmdChange);
    // The second press finds the field as it was opened. It gives the message, and the check then
    // moves past the word instead of stopping there again.
    c.Click(c.dialog->cmdChange);  // unchanged
    QCOMPARE(c.fake.messages.Shown().size(), std::size_t{1});
    QCOMPARE(c.fake.messages.Shown()[0].text, std::string("You didn't change anything."));
    QCOMPARE(c.fake.messages.Shown()[0].title, std::string("Nothing Changed"));
    QVERIFY(c.fake.messages.Shown()[0].icon == platform::Icon::Information);
    QTRY_VERIFY(c.Finished());

    c.Open("zat mat");
    QTRY_COMPARE(c.Highlighted(), QString("zat"));
    c.Click(c.dialog->cmdChange);
    // The spaces around the word are dropped before it goes into the text. Return in the field
    // does the same as pressing Change.
    c.dialog->txtWord->setText("  zzat ");
    QTest::keyClick(c.dialog->txtWord, Qt::Key_Return);
    // A replacement is checked like any other word, so a new misspelling is highlighted in its
    // turn.
    QTRY_COMPARE(c.Highlighted(), QString("zzat"));
    QCOMPARE(c.Text(), QString("zzat mat"));
}

void frmCheckSpellingTest::blankTextLeavesRecheckDisabled() {
    Checker c;
    c.Open("zq");
    QTRY_COMPARE(c.Highlighted(), QString("zq"));
    c.Click(c.dialog->cmdChange);
    // An empty field removes the word. As it was the only one, no text remains to be checked again
    // and Recheck stays disabled.
    c.dialog->txtWord->clear();
    c.Click(c.dialog->cmdChange);
    QTRY_VERIFY(c.Finished());
    QCOMPARE(c.Text(), QString());
    QCOMPARE(c.Enabled(), QString("00000010"));
    c.Click(c.dialog->cmdDone);
    // A text that has become blank is not handed back, although it was changed.
    QVERIFY(!c.dialog->Result().has_value());
}

void frmCheckSpellingTest::learnRefusesMoreThanThirtyThreeLetters_data() {
    QTest::addColumn<int>("letters");
    QTest::addColumn<bool>("learned");
    // The limit is the 33 characters that a learned record has for its word; the two rows stand on
    // either side of it.
    QTest::newRow("33 letters") << 33 << true;
    QTest::newRow("34 letters") << 34 << false;
}

void frmCheckSpellingTest::learnRefusesMoreThanThirtyThreeLetters() {
    QFETCH(int, letters);
    QFETCH(bool, learned);
    Checker c;
    // An answer is queued only for the refused word, because learning an accepted one must show no
    // message.
    if (!learned) c.fake.messages.WillAnswer(platform::Answer::Ok);
    // Seventeen times "zy" gives 34 letters, and the cut to 33 drops the last "y".
    const QString word = QString("zy").repeated(17).left(letters);
    c.Open("the " + word.toStdString());
    QTRY_COMPARE(c.Highlighted(), word);
    c.Click(c.dialog->cmdLearn);
    if (learned) {
        QTRY_VERIFY(c.Finished());
        QVERIFY(c.fake.messages.Shown().empty());
        QCOMPARE(c.fake.memoryFiles.Get(kLearned).size(), std::size_t{54 * 35});
    } else {
        QCOMPARE(c.fake.messages.Shown().size(), std::size_t{1});
        QCOMPARE(c.fake.messages.Shown()[0].text,
                 std::string(
                     "Quillmark will only memorize words 33 characters or less in length. Sorry."));
        QCOMPARE(c.fake.messages.Shown()[0].title, std::string("Too Long"));
        // After a refusal the word stays highlighted, so another button can still deal with it.
        QCOMPARE(c.Highlighted(), word);
        // The list keeps its 53 records, 1855 bytes, so the refused word was not added.
        QCOMPARE(c.fake.memoryFiles.Get(kLearned).size(), std::size_t{53 * 35});
    }
}

void frmCheckSpellingTest::textBoxCannotBeChangedDirectly() {
    Checker c;
    c.Open("the zorb");
    QTRY_COMPARE(c.Highlighted(), QString("zorb"));
    // Two answers are queued, one for the key press and one for the mouse click, since each brings
    // up its own message.
    c.fake.messages.WillAnswer(platform::Answer::Ok);
    c.fake.messages.WillAnswer(platform::Answer::Ok);
    QTest::keyClick(c.dialog->txtStringDisplay, Qt::Key_X);
    // The click falls away from the highlighted word. Had it moved the cursor, the highlight would
    // be lost and the buttons would no longer act on "zorb".
    QTest::mouseClick(c.dialog->txtStringDisplay->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    const auto& shown = c.fake.messages.Shown();
    QCOMPARE(shown.size(), std::size_t{2});
    QCOMPARE(shown[0].text,
             std::string("You cannot modify text directly or use the keyboard while a misspelling "
                         "is highlighted.  To use keyboard, press 'TAB' to move cursor, then use "
                         "keyboard.  Please use the buttons to the right to modify your text.  "
                         "(See 'Help' for assistance if necessary.)"));
    QCOMPARE(shown[0].title, std::string("Use Buttons on right"));
    QVERIFY(shown[0].icon == platform::Icon::Exclamation);
    QCOMPARE(shown[1].text, std::string("You cannot modify text directly. Please use the buttons "
                                        "to the right. (See 'Help' for assistance if necessary.)"));
    QCOMPARE(c.Text(), QString("the zorb"));
    QCOMPARE(c.Highlighted(), QString("zorb"));
    // Tab moves on without a message.
    c.dialog->txtStringDisplay->setFocus();
    QTest::keyClick(c.dialog->txtStringDisplay, Qt::Key_Tab);
    QCOMPARE(shown.size(), std::size_t{2});
}

void frmCheckSpellingTest::f1InTheTextBoxOpensTheCheckTopicWithoutAWarning() {
    Checker c;
    // Declared after the Checker whose ctx it uses, so it is destroyed first.
    ui::HelpKey helpKey(c.ctx);
    c.Open("the zorb");
    QTRY_COMPARE(c.Highlighted(), QString("zorb"));
    c.dialog->txtStringDisplay->setFocus();
    QTest::keyClick(c.dialog->txtStringDisplay, Qt::Key_F1);
    // The call is made up of the help file in the program directory and the topic "spelling".
    QCOMPARE(c.fake.help.Calls(), std::vector<std::string>{"topic:/prog/QMarker2.hlp:spelling"});
    QVERIFY(c.fake.messages.Shown().empty());
    QCOMPARE(c.Text(), QString("the zorb"));
    QCOMPARE(c.Highlighted(), QString("zorb"));
}

void frmCheckSpellingTest::escapeStopsTheCheckThenEndsItAsDone() {
    Checker c;
    c.Open("zorb the zarb");
    QTRY_COMPARE(c.Highlighted(), QString("zorb"));
    // The first Escape only stops the check: "zarb" is never highlighted and the dialog stays
    // open. The finished state is tested without waiting, as it must be reached within the key
    // press.
    QTest::keyClick(c.dialog->txtStringDisplay, Qt::Key_Escape);
    QVERIFY(c.Finished());
    QVERIFY(c.dialog->isVisible());
    QCOMPARE(c.Enabled(), QString("00000110"));
    // With the check over, Escape acts as Done, so the dialog ends as accepted. Nothing was
    // changed, hence no result.
    QTest::keyClick(c.dialog.get(), Qt::Key_Escape);
    QVERIFY(c.dialog->isHidden());
    QCOMPARE(c.dialog->result(), int(QDialog::Accepted));
    QVERIFY(!c.dialog->Result().has_value());
}

void frmCheckSpellingTest::missingWordListClosesWithItsMessage() {
    Checker c;
    c.fake.memoryFiles.Remove(kWords);
    c.fake.messages.WillAnswer(platform::Answer::Ok);
    // Built directly and never shown, because the lists are loaded in the constructor: the message
    // has already been answered when LoadFailed is asked.
    ui::frmCheckSpelling dialog(c.ctx, "the cat");
    QVERIFY(dialog.LoadFailed());
    QCOMPARE(c.fake.messages.Shown().size(), std::size_t{1});
    QCOMPARE(c.fake.messages.Shown()[0].title, std::string("Can't Find Database"));
    QVERIFY(c.fake.messages.Shown()[0].icon == platform::Icon::Critical);
}

// The lists fail while the check goes on after a Change: the lists' message,
// and the dialog closes without Done, so the entry keeps its text.
void frmCheckSpellingTest::failingWordListDuringTheCheckClosesWithoutHandingBack() {
    Checker c;
    c.Open("teh cat zorb");
    QTRY_COMPARE(c.Highlighted(), QString("teh"));
    c.Click(c.dialog->cmdChange);
    c.dialog->txtWord->setText("the");
    // The failure is set only now, after the dialog has loaded its lists, so it strikes when the
    // check looks up the next words from the file.
    c.fake.memoryFiles.FailPath(kWords, platform::FileError::DeviceIo);
    c.fake.messages.WillAnswer(platform::Answer::Ok);
    c.Click(c.dialog->cmdChange);
    QCOMPARE(c.fake.messages.Shown().size(), std::size_t{1});
    QCOMPARE(
        c.fake.messages.Shown()[0].text,
        std::string("An unexpected error has occured while accessing the word list database."));
    QCOMPARE(c.fake.messages.Shown()[0].title, std::string("Error  57"));
    QVERIFY(c.fake.messages.Shown()[0].icon == platform::Icon::Critical);
    // The message appears within the click, but the closing may follow later through the event
    // loop, so it is waited for.
    QTRY_VERIFY(c.dialog->isHidden());
    QCOMPARE(c.dialog->result(), int(QDialog::Rejected));
    QVERIFY(!c.dialog->Result().has_value());
}

// With a program directory the user cannot write, Learn
// keeps the word beside the default storage directory (the user's data
// directory), never in the storage directory of the moment; after a change
// of storage directory the word is still known.
void frmCheckSpellingTest::learnedWordsOutliveAChangeOfStorageDirectory() {
    Checker c;
    const std::string data = platform::UserDataDirectory();
    c.fake.memoryFiles.AddDirectory(data);
    c.fake.memoryFiles.AddDirectory("/elsewhere/");
    // Failing the temporary file alone is enough to make the program directory count as unwritable
    // for Learn, while its main list can still be read.
    c.fake.memoryFiles.FailPath(std::string(kProgram) + "wlearn.tmp",
                                platform::FileError::PathFileAccess);
    c.Open("Zorb sat");
    QTRY_COMPARE(c.Highlighted(), QString("Zorb"));
    c.Click(c.dialog->cmdLearn);
    QTRY_VERIFY(c.Finished());
    c.Click(c.dialog->cmdDone);
    QVERIFY(c.fake.memoryFiles.Exists(data + "wlearn.qms"));
    QVERIFY(!c.fake.memoryFiles.Exists("/diaries/wlearn.qms"));
    QVERIFY(!c.fake.memoryFiles.Exists(kLearned));

    // The storage directory changes between two dialogs. The second one loads the lists afresh and
    // must still find "zorb" beside the user's data.
    c.state.StorageDir = "/elsewhere/";
    c.Open("Zorb sat");
    QTRY_VERIFY(c.Finished());
    QCOMPARE(c.Enabled(), QString("00000110"));  // nothing unknown
    QVERIFY(!c.fake.memoryFiles.Exists("/elsewhere/wlearn.qms"));
    QVERIFY(c.fake.messages.Shown().empty());
}

// The list shows 21 records, from ten before the found position to ten after it, shifted where
// needed to stay within records 28 to 93. For record 67, "mba", that is 57 "maq" to 77 "mbk".
void frmCheckSpellingTest::lookUpListAroundThePosition_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("middle");
    QTest::addColumn<QString>("last");
    // Main list: headers a..z with 40 words "maa".."mbn" in the m group.
    // Records: 28 "a" .. 40 "m", 41 "maa" .. 80 "mbn", 81 "n" .. 93 "z".
    QTest::newRow("near the start, held at 28 to 48") << "aaa"
                                                      << "a"
                                                      << "k"
                                                      << "mah";
    // The search of "mbaz" ends at record 67.
    QTest::newRow("inside") << "mbaz"
                            << "maq"
                            << "mba"
                            << "mbk";
    // Ten records past the end do not exist, so the window slides back to 73 to 93. Its middle is
    // then record 83, "p", rather than the place of the search.
    QTest::newRow("near the end, the last 21") << "zzz"
                                               << "mbg"
                                               << "p"
                                               << "z";
}

void frmCheckSpellingTest::lookUpListAroundThePosition() {
    QFETCH(QString, word);
    QFETCH(QString, first);
    QFETCH(QString, middle);
    QFETCH(QString, last);
    testsupport::FakeSession s;
    std::vector<std::string> m;
    for (char a = 'a'; a <= 'b'; ++a) {
        // The limit of 40 cuts the second round short: 26 words "maa" to "maz", then 14 from "mba"
        // to "mbn".
        for (char b = 'a'; b <= 'z' && m.size() < 40; ++b) m.push_back(std::string("m") + a + b);
    }
    s.fake.memoryFiles.Put(kWords, spelling_test::MainBytes({{'m', m}}));
    s.fake.memoryFiles.AddDirectory(kProgram);
    core::spelling::LoadOutcome loaded =
        core::spelling::LoadWordLists(s.fake.memoryFiles, kProgram, "");
    QVERIFY(loaded.lists.has_value());
    // The position is worked out here as the check would do it, so the look-up list can be tested
    // without the check dialog.
    auto position =
        core::spelling::PositionOf(s.fake.memoryFiles, *loaded.lists, word.toStdString());
    QVERIFY(position.Ok());
    ui::frmSelect select(
        s.ctx, *loaded.lists,
        ui::frmSelect::Question{word.toStdString(), false, word.toStdString(), *position});
    select.show();
    QCOMPARE(select.lblCant->text(), word);
    QCOMPARE(select.lstSelectFromList->count(), 21);
    QCOMPARE(select.lstSelectFromList->item(0)->text(), first);
    QCOMPARE(select.lstSelectFromList->item(10)->text(), middle);
    QCOMPARE(select.lstSelectFromList->item(20)->text(), last);
    // Row 10 is the middle of the 21 rows, counted from 0, and it is also the word offered in the
    // text field.
    QCOMPARE(select.lstSelectFromList->currentRow(), 10);
    QCOMPARE(select.txtSelection->text(), middle);
    QCOMPARE(select.txtSelection->selectedText(), middle);
    QCOMPARE(select.windowTitle(), QString("Select from list"));
}

void frmCheckSpellingTest::lookUpResults() {
    Checker c;
    c.Open("the cat sta on the mat");
    QTRY_COMPARE(c.Highlighted(), QString("sta"));
    testsupport::ModalForms forms;
    // A look-up of a word in the list, then OK: the word comes back to be
    // confirmed with Change.
    forms.Expect("frmSelect", [](QWidget* form) {
        auto* select = static_cast<ui::frmSelect*>(form);
        select->txtSelection->setText("sat");
        // Return looks the typed word up. As "sat" is in the list, no word is in question any more
        // and its row becomes the current one.
        QTest::keyClick(select->txtSelection, Qt::Key_Return);
        QCOMPARE(select->lblCant->text(), QString("No word in question."));
        QCOMPARE(select->lstSelectFromList->currentItem()->text(), QString("sat"));
        QTest::mouseClick(select->cmdSelectOK, Qt::LeftButton);
    });
    c.Click(c.dialog->cmdLookUp);
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(forms.Problems().join("; ")));
    QCOMPARE(c.dialog->txtWord->text(), QString("sat"));
    QVERIFY(c.dialog->txtWord->isEnabled());
    QVERIFY(!c.dialog->cmdLearn->isEnabled());
    // One press is enough here: the look-up has already opened the word field and filled it with
    // "sat".
    c.Click(c.dialog->cmdChange);
    QTRY_VERIFY(c.Finished());
    QCOMPARE(c.Text(), QString("the cat sat on the mat"));

    // Cancel after look-ups leaves the word as it was.
    c.Open("the zorb");
    QTRY_COMPARE(c.Highlighted(), QString("zorb"));
    forms.Expect("frmSelect", [](QWidget* form) {
        auto* select = static_cast<ui::frmSelect*>(form);
        QCOMPARE(select->lblCant->text(), QString("zorb"));
        QTest::mouseClick(select->cmdLookUp, Qt::LeftButton);
        // The mouse event goes to the viewport, where item views take their clicks, at the centre
        // of the first row. The form stays open afterwards, so Cancel can still be pressed.
        QTest::mouseDClick(
            select->lstSelectFromList->viewport(), Qt::LeftButton, {},
            select->lstSelectFromList->visualItemRect(select->lstSelectFromList->item(0)).center());
        QTest::mouseClick(select->cmdSelectCancel, Qt::LeftButton);
    });
    c.Click(c.dialog->cmdLookUp);
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(forms.Problems().join("; ")));
    QCOMPARE(c.dialog->txtWord->text(), QString("zorb"));
    // After Cancel the word field is closed again, so neither the look-up nor the double-clicked
    // row has left a trace in the check.
    QVERIFY(!c.dialog->txtWord->isEnabled());
    QCOMPARE(c.Highlighted(), QString("zorb"));
}

QTEST_MAIN(frmCheckSpellingTest)
#include "frmCheckSpellingTest.moc"
