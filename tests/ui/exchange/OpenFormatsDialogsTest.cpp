// Export to Other Formats and Import from Other Formats through the entry
// window's File menu, driven as a user drives them: the format, the range,
// the target or source, OK, and what the diary holds afterwards.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <fstream>
#include <sstream>

#include "ui/exchange/exchange_world.h"
#include "ui/shell/mdiQMMain.h"
#include "ui/shell/shell_world.h"
#include "ui/support/modal_forms.h"
#include "ui/windows/frmTemplate.h"

using exchange_world::DiaryOnDays;
using exchange_world::Entries;
using exchange_world::Joined;
using exchange_world::OpenDiary;
using testsupport::ModalForms;

namespace {

// Puts a path straight into the dialog's label, which is where the export target or import source
// is read from, so no file picker has to be driven. The checks here can return from this helper
// alone. A failure is recorded with the label's name, but the calling handler carries on.
void SetLabel(QWidget* form, const char* name, const QString& text) {
    auto* label = ModalForms::Child<QLabel>(form, name);
    QVERIFY2(label != nullptr, name);
    label->setText(text);
}

// Reads the file as UTF-8. A file that cannot be opened gives a text naming its path, so a later
// search in it fails and the failure message shows which file was missing.
QString FileText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "<cannot read " + path + ">";
    return QString::fromUtf8(file.readAll());
}

// Gives the file's raw content for comparing a diary before and after, or for searching it. Binary
// mode keeps line ends as they are stored on every platform. A file that cannot be opened gives an
// empty string.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Joins without adding a separator, so StorageDir has to end with one. An empty name gives the
// directory itself, to which callers add a QString name.
QString Storage(ShellWorld& w, const char* name) {
    return QString::fromStdString(w.state.StorageDir) + name;
}

// Export to Other Formats from the File menu: `format` (its row in the
// list), every entry or From-To, into `target`, OK.
void ExportThroughTheMenu(ShellWorld& w, int format, const QString& from, const QString& to,
                          const QString& target) {
    // The handler has to be registered before the menu item is triggered, as it must be in place
    // when the dialog opens. It captures the arguments by reference, which holds because the
    // dialog is over before this function returns.
    ModalForms forms;
    forms.Expect("frmExportFormats", [&](QWidget* f) {
        QCOMPARE(f->windowTitle(), QString("Export to Other Formats"));
        ModalForms::Child<QComboBox>(f, "cboExportFormat")->setCurrentIndex(format);
        // An empty `from` stands for every entry, and `to` is then ignored. The From box must be
        // disabled in that case.
        if (from.isEmpty()) {
            ModalForms::Child<QRadioButton>(f, "optExportAll")->setChecked(true);
            QVERIFY(!ModalForms::Child<QLineEdit>(f, "txtExportFrom")->isEnabled());
        } else {
            // The range option is chosen before the dates are typed, because the From box takes no
            // input while every entry is selected.
            ModalForms::Child<QRadioButton>(f, "optExportRange")->setChecked(true);
            QVERIFY(ModalForms::Type(f, "txtExportFrom", from));
            QVERIFY(ModalForms::Type(f, "txtExportUntil", to));
        }
        SetLabel(f, "lblExportTarget", target);
        QVERIFY(ModalForms::Click(f, "cmdExportFormatsOK"));
    });
    w.ctx.entry->mnuExportFormats->trigger();
    // Failed checks in the handler return from the handler alone, so what went wrong with the
    // dialogs is looked at here, once the trigger has returned. A caller that depends on the
    // export asks QTest::currentTestFailed() afterwards.
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
}

}  // namespace

// Each test builds its own ShellWorld with its own diaries, so no state passes from one test or
// data row to the next. The usual path is: make the diary, load the main window, open the diary,
// queue the answers to the expected message boxes, register a handler for the dialog and trigger
// the menu item. What is then checked is the messages shown, the files written and the diary's
// data file. Answers and handlers must be in place before the trigger, since the dialog and its
// messages run inside it.
class OpenFormatsDialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void exportWritesTheRangeInEachFormat_data();
    void exportWritesTheRangeInEachFormat();
    void exportCancelledOnThePanelWritesNothing();
    void exportRefusesABadDateAndAsksBeforeReplacingAFile();
    void importListsTheCharactersKeptInTheNotation();
    void exportedJsonImportsIntoAnotherDiaryThatKeepsItAfterReopening();
    void importCancelledChangesNothing();
    void importStoresTheEntriesAsTheEncryptedBoxSays_data();
    void importStoresTheEntriesAsTheEncryptedBoxSays();
    void badSourceIsRefusedAndNothingChanges_data();
    void badSourceIsRefusedAndNothingChanges();
};

// Qt Test calls this by its name, the test's name plus _data, and then runs the test once for each
// row. The format number is the row in the dialog's list, so a change in the order of that list
// has to be followed here.
void OpenFormatsDialogsTest::exportWritesTheRangeInEachFormat_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("target");   // in the storage directory
    QTest::addColumn<QString>("written");  // the file to read back
    QTest::addColumn<QStringList>("holds");
    QTest::newRow("markdown") << 0 << "ann.md"
                              << "ann.md"
                              << QStringList{"# Diary of Ann\n", "(2026-12-14)\n\nAnn wrote 14\n",
                                             "(2026-12-15)\n\nAnn wrote 15\n"};
    // The searched texts include the line break and the indentation between date and text, so a
    // change in the JSON layout fails this row even if the data is the same.
    QTest::newRow("json") << 1 << "ann.json"
                          << "ann.json"
                          << QStringList{
                                 "\"format\": \"quillmark\"",
                                 "\"date\": \"2026-12-14\",\n      \"text\": \"Ann wrote 14\"",
                                 "\"date\": \"2026-12-15\",\n      \"text\": \"Ann wrote 15\""};
    // Date and text are looked for separately here, which leaves the markup between them free to
    // change.
    QTest::newRow("html") << 2 << "ann.html"
                          << "ann.html"
                          << QStringList{"<time datetime=\"2026-12-14\">", "Ann wrote 14",
                                         "<time datetime=\"2026-12-15\">", "Ann wrote 15"};
    QTest::newRow("text") << 3 << "ann.txt"
                          << "ann.txt"
                          << QStringList{"(2026-12-14)\nAnn wrote 14\n",
                                         "(2026-12-15)\nAnn wrote 15\n"};
    // The target of this format is a directory, which is why the file to read back has a column of
    // its own. The file is named after the month, and the entries in it are keyed by the day
    // number alone.
    QTest::newRow("rednotebook") << 4 << "rn"
                                 << "rn/2026-12.txt"
                                 << QStringList{"14:\n  text: \"Ann wrote 14\"",
                                                "15:\n  text: \"Ann wrote 15\""};
}

// The dates typed in reverse order are put in order; the entries outside
// the range stay out; the diary is not changed.
void OpenFormatsDialogsTest::exportWritesTheRangeInEachFormat() {
    QFETCH(int, format);
    QFETCH(QString, target);
    QFETCH(QString, written);
    QFETCH(QStringList, holds);
    ShellWorld w;
    QVERIFY(DiaryOnDays(w, "Ann", "", {13, 14, 15}, "Ann wrote"));
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());
    OpenDiary(main, "Ann");
    // OpenDiary can return early only from itself when a check in it fails. Without this line the
    // test would go on with no diary open.
    if (QTest::currentTestFailed()) return;
    // Taken after the diary is opened, so that whatever opening it writes is already part of the
    // state the export is compared with.
    const std::string diary = Bytes(w.state.StorageDir + "D0000001.qmd");

    w.fake.messages.WillAnswer(platform::Answer::Ok);
    // From is the 15th and To the 14th. Put in order, the range holds the 14th and the 15th, hence
    // the two entries reported below.
    ExportThroughTheMenu(w, format, "12-15-2026", "12-14-2026", Storage(w, "") + target);
    const auto& shown = w.fake.messages.Shown();
    QCOMPARE(shown.size(), std::size_t{1});
    QCOMPARE(shown[0].text, std::string("Exported 2 entries."));
    QCOMPARE(shown[0].title, std::string("Export to Other Formats"));
    const QString text = FileText(Storage(w, "") + written);
    for (const QString& part : holds) QVERIFY2(text.contains(part), qPrintable(text));
    // The 13th lies just before the range, and the 16th is the entry of today that opening the
    // diary brings in. Together they check both ends of the range.
    QVERIFY2(!text.contains("Ann wrote 13"), qPrintable(text));
    QVERIFY2(!text.contains("2026-12-16"), qPrintable(text));
    QCOMPARE(Bytes(w.state.StorageDir + "D0000001.qmd"), diary);
}

// Starts an export and cancels it while it is running, with the format and range left as the
// dialog offers them. The cancel must leave no file behind and must be reported in a single
// message.
void OpenFormatsDialogsTest::exportCancelledOnThePanelWritesNothing() {
    ShellWorld w;
    QVERIFY(DiaryOnDays(w, "Ann", "", {13, 14, 15}, "Ann wrote"));
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());
    OpenDiary(main, "Ann");
    if (QTest::currentTestFailed()) return;

    const QString target = Storage(w, "ann.md");
    ModalForms forms;
    forms.Expect("frmExportFormats", [&](QWidget* f) {
        SetLabel(f, "lblExportTarget", target);
        // The cancelling click has to be arranged before OK is clicked, because the export runs
        // within that click. The click on Cancel then arrives when the export lets events run.
        ModalForms::ClickWhenEventsRun(
            ModalForms::Child<QPushButton>(f, "cmdExportingFormatsCancel"));
        QVERIFY(ModalForms::Click(f, "cmdExportFormatsOK"));
    });
    w.fake.messages.WillAnswer(platform::Answer::Ok);
    w.ctx.entry->mnuExportFormats->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    const auto& shown = w.fake.messages.Shown();
    QCOMPARE(shown.size(), std::size_t{1});
    QCOMPARE(shown[0].text, std::string("Export canceled at your request. Nothing was written."));
    QVERIFY(!QFile::exists(target));
    // A partly written file under the target's name plus .part must not be left over either.
    QVERIFY(!QFile::exists(target + ".part"));
}

// A date that is none is refused with the exchange export's words and its
// box selected; a file that is there is replaced only after a Yes.
void OpenFormatsDialogsTest::exportRefusesABadDateAndAsksBeforeReplacingAFile() {
    ShellWorld w;
    QVERIFY(DiaryOnDays(w, "Ann", "", {14}, "Ann wrote"));
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());
    OpenDiary(main, "Ann");
    if (QTest::currentTestFailed()) return;
    const QString target = Storage(w, "ann.txt");
    {
        // The inner block closes the file at its end, so the old content is on disk before the
        // export looks for it.
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older export");
    }

    ModalForms forms;
    // One dialog takes three clicks on OK: the first is refused for the date, the second is
    // answered No and the third Yes. The dialog has to stay open after the first two for the
    // handler to go on.
    forms.Expect("frmExportFormats", [&](QWidget* f) {
        ModalForms::Child<QComboBox>(f, "cboExportFormat")->setCurrentIndex(3);
        SetLabel(f, "lblExportTarget", target);
        // December has 31 days, so the 32nd has the right form but is no date.
        QVERIFY(ModalForms::Type(f, "txtExportUntil", "12-32-2026"));
        QVERIFY(ModalForms::Click(f, "cmdExportFormatsOK"));
        auto* until = ModalForms::Child<QLineEdit>(f, "txtExportUntil");
        // The focus and the selection let the user type the right date over the wrong one at once.
        QCOMPARE(QApplication::focusWidget(), until);
        QCOMPARE(until->selectedText(), QString("12-32-2026"));
        QVERIFY(ModalForms::Type(f, "txtExportUntil", "12-31-2026"));
        QVERIFY(ModalForms::Click(f, "cmdExportFormatsOK"));  // No: kept
        // Checked between the two clicks, since the next one replaces the file.
        QCOMPARE(FileText(target), QString("an older export"));
        QVERIFY(ModalForms::Click(f, "cmdExportFormatsOK"));  // Yes: replaced
    });
    // The answers are used up in the order the messages come: Ok to the invalid date, No and then
    // Yes to the overwrite question, Ok to the final report. A further message in the dialog would
    // shift them all.
    for (platform::Answer a :
         {platform::Answer::Ok, platform::Answer::No, platform::Answer::Yes, platform::Answer::Ok})
        w.fake.messages.WillAnswer(a);
    w.ctx.entry->mnuExportFormats->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    const auto& shown = w.fake.messages.Shown();
    QCOMPARE(shown.size(), std::size_t{4});
    QCOMPARE(shown[0].text, std::string("Invalid date. Please re-enter."));
    QCOMPARE(shown[0].title, std::string("Invalid Date"));
    QCOMPARE(shown[1].text, std::string("ann.txt already exists.  Overwrite?"));
    QVERIFY(shown[1].buttons == platform::Buttons::YesNo);
    // After a No the question is asked again unchanged, as the earlier answer is not remembered.
    QCOMPARE(shown[2], shown[1]);
    // The two entries are the 14th and the empty one of today, the 16th. Both lie before the
    // 12-31-2026 typed as the end.
    QCOMPARE(shown[3].text, std::string("Exported 2 entries."));
    QVERIFY(FileText(target).contains("(2026-12-14)\nAnn wrote 14\n"));
}

// Characters a diary cannot hold enter it in the notation; the window then
// lists the notations it used, once each, in order.
void OpenFormatsDialogsTest::importListsTheCharactersKeptInTheNotation() {
    ShellWorld w;
    QVERIFY(DiaryOnDays(w, "Ann", "", {13}, "Ann wrote"));
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());
    OpenDiary(main, "Ann");
    if (QTest::currentTestFailed()) return;
    const QString source = Storage(w, "walks.json");
    {
        QFile out(source);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The bytes are UTF-8: F0 9F 98 80 is U+1F600 and E2 9C 93 is U+2713. The first occurs in
        // both the title and the body, which tests that it is listed once.
        out.write(
            "{\"entries\": [{\"date\": \"2026-12-13\", \"title\": \"Walk \xF0\x9F\x98\x80\", "
            "\"body\": \"Park \xE2\x9C\x93 \xF0\x9F\x98\x80\", \"tags\": [\"@walk\"]}]}");
    }
    // Record 2 is the entry of the 13th, the day the file also holds. With it on show, the import
    // has to refresh the window for the merged text to appear.
    QVERIFY(w.ctx.entry->ShowRecord(2));

    ModalForms forms;
    forms.Expect("frmImportFormats", [&](QWidget* f) {
        auto* box = ModalForms::Child<QComboBox>(f, "cboImportFormat");
        box->setCurrentIndex(box->findText("jrnl JSON export (.json)"));
        SetLabel(f, "lblImportSource", source);
        QVERIFY(ModalForms::Click(f, "cmdImportFormatsOK"));
    });
    // Two answers are queued because two messages follow: the success report, then the list of
    // notations.
    w.fake.messages.WillAnswer(platform::Answer::Ok);
    w.fake.messages.WillAnswer(platform::Answer::Ok);
    w.ctx.entry->mnuImportFormats->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    const auto& shown = w.fake.messages.Shown();
    QCOMPARE(shown.size(), std::size_t{2});
    QCOMPARE(shown[0].text, std::string("Import successful."));
    // The message holds the quotation marks as the single bytes AB and BB, not as UTF-8. The
    // escape \xAB may stand directly before U because U is not a hexadecimal digit; before a digit
    // or a letter from A to F the literal would have to be split. U+1F600 is listed before U+2713,
    // so the order is not that of the code point numbers.
    QCOMPARE(shown[1].text,
             std::string("Some characters of the imported text cannot be held by a diary. They "
                         "were kept as their code point written between \xAB and \xBB, which "
                         "every export to other formats turns back into the character:\r\n\r\n"
                         "\xABU+1F600\xBB\r\n\xABU+2713\xBB"));
    QCOMPARE(shown[1].title, std::string("Import from Other Formats"));
    // Title and body are joined by a space and follow the existing text after a blank line. The
    // text box gives plain \n, whereas the stored entry has \r\n.
    QCOMPARE(w.ctx.entry->txtEntry->toPlainText(),
             QString::fromUtf8("Ann wrote 13\n\nWalk \u00abU+1F600\u00bb Park \u00abU+2713\u00bb "
                               "\u00abU+1F600\u00bb"));
    // The one tag in the source, @walk, becomes the entry's one keyword.
    QCOMPARE(w.ctx.entry->lstKeywords->count(), 1);
}

// A user's whole way: Ann's diary exported as JSON, closed; Bob's opened
// on the 14th, the file imported; the window shows the merged entry; Bob's
// diary closed and opened again holds Ann's entries in their places.
void OpenFormatsDialogsTest::exportedJsonImportsIntoAnotherDiaryThatKeepsItAfterReopening() {
    ShellWorld w;
    // Both diaries have a 14th, while the 13th is Ann's alone and the 15th Bob's alone. One import
    // therefore shows a merged, an added and an untouched entry.
    QVERIFY(DiaryOnDays(w, "Ann", "", {13, 14}, "Ann wrote"));
    QVERIFY(DiaryOnDays(w, "Bob", "", {14, 15}, "Bob wrote"));
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());
    OpenDiary(main, "Ann");
    if (QTest::currentTestFailed()) return;

    const QString file = Storage(w, "ann.json");
    w.fake.messages.WillAnswer(platform::Answer::Ok);
    ExportThroughTheMenu(w, 1, "", "", file);
    if (QTest::currentTestFailed()) return;
    // The third entry is Ann's empty one for today, next to the 13th and the 14th.
    QCOMPARE(w.fake.messages.Shown().back().text, std::string("Exported 3 entries."));
    w.ctx.entry->mnuCloseDiary->trigger();

    OpenDiary(main, "Bob", false);
    if (QTest::currentTestFailed()) return;
    QVERIFY(w.ctx.entry != nullptr);
    QVERIFY(w.ctx.entry->ShowRecord(2));
    QCOMPARE(w.state.Shown.EntryDate, std::string("12-14-2026"));

    {
        ModalForms forms;
        forms.Expect("frmImportFormats", [&](QWidget* f) {
            QCOMPARE(f->windowTitle(), QString("Import from Other Formats"));
            QCOMPARE(ModalForms::Child<QComboBox>(f, "cboImportFormat")->currentText(),
                     QString("Quillmark JSON (.json)"));
            // Merging is on when the dialog opens, and the result for the 14th depends on it.
            QVERIFY(ModalForms::Child<QCheckBox>(f, "chkImportMerge")->isChecked());
            SetLabel(f, "lblImportSource", file);
            QVERIFY(ModalForms::Click(f, "cmdImportFormatsOK"));
        });
        // Drops the export's message, so that the count below is that of the import alone.
        w.fake.messages.Clear();
        w.fake.messages.WillAnswer(platform::Answer::Ok);
        w.ctx.entry->mnuImportFormats->trigger();
        QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    }
    const auto& shown = w.fake.messages.Shown();
    QCOMPARE(shown.size(), std::size_t{1});
    QCOMPARE(shown[0].text, std::string("Import successful."));
    QCOMPARE(shown[0].title, std::string("Import from Other Formats"));
    // The entry on show, read again: the day it was, merged.
    QCOMPARE(w.state.Shown.EntryDate, std::string("12-14-2026"));
    // The text already in the diary comes first and the imported text follows after a blank line.
    QCOMPARE(w.ctx.entry->txtEntry->toPlainText(), QString("Bob wrote 14\n\nAnn wrote 14"));

    w.ctx.entry->mnuCloseDiary->trigger();
    OpenDiary(main, "Bob", false);
    if (QTest::currentTestFailed()) return;
    // Ann's exported file also holds an empty entry for this day, and merging it must add nothing
    // to Bob's.
    QCOMPARE(w.ctx.entry->txtEntry->toPlainText(), QString(""));  // today's, the 16th
    // Closing leaves today's entry out, as it was left empty.
    w.ctx.entry->mnuCloseDiary->trigger();
    QCOMPARE(Entries(w, "Bob"),
             (QStringList{"12-13-2026|Ann wrote 13", "12-14-2026|Bob wrote 14\r\n\r\nAnn wrote 14",
                          "12-15-2026|Bob wrote 15"}));
    // The export counted three entries, but Ann's empty one for today was dropped when her diary
    // was closed.
    QCOMPARE(Entries(w, "Ann"),
             (QStringList{"12-13-2026|Ann wrote 13", "12-14-2026|Ann wrote 14"}));
}

void OpenFormatsDialogsTest::importCancelledChangesNothing() {
    ShellWorld w;
    QVERIFY(DiaryOnDays(w, "Ann", "", {13}, "Ann wrote"));
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());
    OpenDiary(main, "Ann");
    if (QTest::currentTestFailed()) return;
    const std::string diary = Bytes(w.state.StorageDir + "D0000001.qmd");
    const QString source = Storage(w, "in.txt");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the dialog opens. Its content is a dated entry for the 13th, a day the diary holds, so an
    // import that ran despite the cancel would change the data file.
    std::ofstream(source.toStdString()) << "2026-12-13\nmore\n";

    ModalForms forms;
    forms.Expect("frmImportFormats", [&](QWidget* f) {
        auto* format = ModalForms::Child<QComboBox>(f, "cboImportFormat");
        format->setCurrentIndex(format->findText("Plain text (.txt)"));
        SetLabel(f, "lblImportSource", source);
        QVERIFY(ModalForms::Click(f, "cmdImportFormatsCancel"));
    });
    w.ctx.entry->mnuImportFormats->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    // No answer was queued, because cancelling the dialog must not bring up a message.
    QVERIFY(w.fake.messages.Shown().empty());
    QCOMPARE(Bytes(w.state.StorageDir + "D0000001.qmd"), diary);
    QCOMPARE(w.ctx.entry->txtEntry->toPlainText(), QString(""));
}

// The expected value has the form date|state|text, where 1 means enciphered and 0 plain. The last
// column tells whether the imported words can be found in the raw data file.
void OpenFormatsDialogsTest::importStoresTheEntriesAsTheEncryptedBoxSays_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("encrypted");    // the box as the user leaves it
    QTest::addColumn<QString>("expected");  // the diary's entry of that day afterwards
    QTest::addColumn<bool>("readable");     // the imported words in the file as they are
    // The file itself says the entry is not enciphered, yet the checked box decides: the entry is
    // stored with state 1.
    QTest::newRow("checked: a plain JSON entry enciphered")
        << "Quillmark JSON (.json)"
        << QByteArray(
               "{\"format\": \"quillmark\", \"version\": 1, \"entries\": [{\"date\": "
               "\"2026-12-14\", \"text\": \"Imported words\", \"enciphered\": false}]}")
        << true << "12-14-2026|1|Imported words" << false;
    QTest::newRow("unchecked: a Markdown entry stored plain")
        << "Markdown (.md)" << QByteArray("## 2026-12-14\n\nImported words\n") << false
        << "12-14-2026|0|Imported words" << true;
    // The diary's own enciphered text is not uncovered by what joins it.
    QTest::newRow("unchecked: merged into an enciphered entry")
        << "Plain text (.txt)" << QByteArray("2026-12-13\nImported words\n") << false
        << "12-13-2026|1|Ann wrote 13\r\n\r\nImported words" << false;
}

// The box starts checked, as in Import Entries; the entries reach the data
// file enciphered or plain as it was left.
void OpenFormatsDialogsTest::importStoresTheEntriesAsTheEncryptedBoxSays() {
    QFETCH(QString, format);
    QFETCH(QByteArray, content);
    QFETCH(bool, encrypted);
    QFETCH(QString, expected);
    QFETCH(bool, readable);
    ShellWorld w;
    // The 14th is left free, so the first two rows add a new entry there. The third row merges
    // into the 13th, and no row touches the 15th.
    QVERIFY(DiaryOnDays(w, "Ann", "", {13, 15}, "Ann wrote"));
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());
    OpenDiary(main, "Ann");
    if (QTest::currentTestFailed()) return;
    // The ending fits none of the formats, so the format can come only from the choice in the
    // list.
    const QString source = Storage(w, "in.file");
    {
        QFile out(source);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }

    ModalForms forms;
    forms.Expect("frmImportFormats", [&](QWidget* f) {
        auto* box = ModalForms::Child<QComboBox>(f, "cboImportFormat");
        box->setCurrentIndex(box->findText(format));
        // findText gives -1 for a caption that is not in the list, which would leave the list
        // without a choice. This check catches a renamed format before the import is tried.
        QCOMPARE(box->currentText(), format);
        auto* chk = ModalForms::Child<QCheckBox>(f, "chkImportEncrypted");
        QVERIFY(chk != nullptr);
        QCOMPARE(chk->text(), QString("Import As Encrypted"));
        QVERIFY(chk->isChecked());
        QVERIFY(chk->isEnabled());
        // On the box itself: the row is wider than the box and its caption.
        if (!encrypted) QTest::mouseClick(chk, Qt::LeftButton, {}, QPoint(6, chk->height() / 2));
        QCOMPARE(chk->isChecked(), encrypted);
        SetLabel(f, "lblImportSource", source);
        QVERIFY(ModalForms::Click(f, "cmdImportFormatsOK"));
    });
    w.fake.messages.WillAnswer(platform::Answer::Ok);
    w.ctx.entry->mnuImportFormats->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    QCOMPARE(w.fake.messages.Shown().size(), std::size_t{1});
    QCOMPARE(w.fake.messages.Shown()[0].text, std::string("Import successful."));

    // The third argument adds the state between the date and the text of each entry.
    const QStringList stored = Entries(w, "Ann", true);
    QVERIFY2(stored.contains(expected), qPrintable(stored.join("; ")));
    // The other entries keep the state they had.
    QVERIFY2(stored.contains("12-15-2026|1|Ann wrote 15"), qPrintable(stored.join("; ")));
    // Searches the raw bytes, so the result rests on what is in the file and not only on the state
    // recorded for the entry.
    const bool inTheClear =
        Bytes(w.state.StorageDir + "D0000001.qmd").find("Imported words") != std::string::npos;
    QCOMPARE(inTheClear, readable);
}

// Each row is a source that can be read but breaks one rule of its format. The refusal is compared
// in full, including the place it names.
void OpenFormatsDialogsTest::badSourceIsRefusedAndNothingChanges_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("refusal");  // after the quoted path
    // The JSON is well formed and has the expected keys; only the value of "format" is wrong.
    QTest::newRow("json without its mark")
        << "Quillmark JSON (.json)"
        << "b.json" << QByteArray("{\"format\": \"other\", \"version\": 1, \"entries\": []}\n")
        << " is not a valid Quillmark JSON file (line 1): not a Quillmark export (\"format\": "
           "\"quillmark\" is missing). Nothing was imported.";
    QTest::newRow("markdown text before a heading")
        << "Markdown (.md)"
        << "b.md" << QByteArray("Words before any heading\n## 2026-12-01\ntext\n")
        << " is not a valid Markdown file (line 1): text before the first dated heading. "
           "Nothing was imported.";
    // The title is the number 5. This refusal names the entry as well as the line.
    QTest::newRow("jrnl title not a text")
        << "jrnl JSON export (.json)"
        << "b.json" << QByteArray("{\"entries\": [{\"date\": \"2026-12-01\", \"title\": 5}]}\n")
        << " is not a valid jrnl JSON file (entry 1, line 1): \"title\" is not a string. Nothing "
           "was imported.";
}

// The refusal names the line or the entry; the dialog stays for another
// choice and the diary is as it was.
void OpenFormatsDialogsTest::badSourceIsRefusedAndNothingChanges() {
    QFETCH(QString, format);
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, refusal);
    ShellWorld w;
    QVERIFY(DiaryOnDays(w, "Ann", "", {13}, "Ann wrote"));
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());
    OpenDiary(main, "Ann");
    if (QTest::currentTestFailed()) return;
    const std::string diary = Bytes(w.state.StorageDir + "D0000001.qmd");
    const QString source = Storage(w, "") + name;
    QFile out(source);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(content);
    // The file object lives until the end of the test, so it is closed by hand to get its content
    // to disk before the import reads it.
    out.close();

    ModalForms forms;
    forms.Expect("frmImportFormats", [&](QWidget* f) {
        auto* box = ModalForms::Child<QComboBox>(f, "cboImportFormat");
        box->setCurrentIndex(box->findText(format));
        QCOMPARE(box->currentText(), format);
        SetLabel(f, "lblImportSource", source);
        QVERIFY(ModalForms::Click(f, "cmdImportFormatsOK"));
        // Still inside the handler after OK: the refusal must not have closed the dialog, and the
        // focus is expected on Cancel.
        QVERIFY(f->isVisible());
        QCOMPARE(QApplication::focusWidget(),
                 ModalForms::Child<QWidget>(f, "cmdImportFormatsCancel"));
        // The dialog is still open after the refusal, so it has to be closed here for the trigger
        // to return.
        QVERIFY(ModalForms::Click(f, "cmdImportFormatsCancel"));
    });
    w.fake.messages.WillAnswer(platform::Answer::Ok);
    w.ctx.entry->mnuImportFormats->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    const auto& shown = w.fake.messages.Shown();
    QCOMPARE(shown.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(shown[0].text), "\"" + source + "\"" + refusal);
    // A refusal has the title "Import", unlike the success report with its "Import from Other
    // Formats".
    QCOMPARE(shown[0].title, std::string("Import"));
    QCOMPARE(Bytes(w.state.StorageDir + "D0000001.qmd"), diary);
}

// Supplies main() with a QApplication, which the widgets need. The moc include below it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(OpenFormatsDialogsTest)
#include "OpenFormatsDialogsTest.moc"
