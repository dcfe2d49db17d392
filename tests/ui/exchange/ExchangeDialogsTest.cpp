// Export, import and conversion through the main window: the toolbar, the
// File menu and the welcome dialog, with the dialogs driven as a user would.

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <fstream>
#include <functional>

#include "core/common/date.h"
#include "core/common/text.h"
#include "core/exchange/export_entries.h"
#include "core/storage/diary_ref.h"
#include "core/storage/entry_access.h"
#include "core/storage/save_entry.h"
#include "ui/exchange/exchange_world.h"
#include "ui/exchange/frmTooLong.h"
#include "ui/shell/mdiQMMain.h"
#include "ui/shell/shell_world.h"
#include "ui/support/modal_forms.h"
#include "ui/windows/frmTemplate.h"

using exchange_world::DiaryOnDays;
using exchange_world::Entries;
using exchange_world::OpenDiary;
using testsupport::ModalForms;

namespace {

QString Joined(const QStringList& problems) { return problems.join("; "); }

// Puts a path straight into the label the dialog takes its file name from, so the file panel need
// not be driven. A failed check returns from this helper only; the caller goes on with the failure
// recorded.
void SetLabel(QWidget* form, const char* name, const std::string& text) {
    auto* label = ModalForms::Child<QLabel>(form, name);
    QVERIFY2(label != nullptr, name);
    label->setText(QString::fromStdString(text));
}

// The December entries of `owner` exported to `target`, enciphered, as an
// earlier run of the program left them.
bool ExportedInAnEarlierRun(ShellWorld& w, const char* owner, const std::string& target,
                            bool protect) {
    // The slot is opened in the earlier run's own state, so the open slot of `w` is not touched by
    // this export.
    ShellWorld::EarlierRun run(w);
    run.state.OpenSlot = core::FindDiary(run.catalog, owner);
    // The range covers all of December 2026, and with it each day the tests write entries on.
    core::ExportRequest r{"12-01-2026", "12-31-2026", target, true, protect, false};
    platform::NoProgress none;
    return core::RunExport(w.posix, w.fake.drives, core::DiaryRefOf(run.session),
                           run.session.Open().header, core::BuiltInHeaderTable(), r,
                           w.fake.messages, none)
        .Ok();
}

// As soon as the dialog's own operation lets events run, the user presses
// Escape, closes the window and presses `okButton` again (and does `more`):
// the dialog must stay and its operation must not start twice.
void TryToEndWhileItRuns(QWidget* f, const char* okButton, bool& tried,
                         std::function<void(QWidget*)> more = {}) {
    // The dialog may be gone by the time the timer fires; the guarded pointer then reads null.
    QPointer<QWidget> form(f);
    // Queued before OK is pressed, because the click returns only after the operation has ended.
    // The timer waits for the first moment the operation processes events. `tried` is held by
    // reference and must outlive the dialog.
    QTimer::singleShot(0, f, [&tried, form, okButton, more] {
        if (!form) return;
        // Lets the caller prove that this code ran at all. An operation that never let events
        // through would otherwise pass without being tested.
        tried = true;
        QTest::keyClick(form, Qt::Key_Escape);
        form->close();
        QVERIFY2(form->isVisible(), "the dialog closed under its own operation");
        // click() does nothing on a disabled button, so the dialog may either disable OK or ignore
        // the second press.
        ModalForms::Child<QPushButton>(form, okButton)->click();
        if (more) more(form);
    });
}

}  // namespace

// Each test builds its own ShellWorld and puts its expectations and message answers in place
// before the action that opens the first dialog. That action returns only when the dialogs have
// closed, so the handlers do their work from inside it, and the results are checked after it.
class ExchangeDialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void exportFromTheToolbar();
    void exportCancelledOnThePanelLeavesNothing();
    void exportTargetPanelLeavesOverwriteToTheProgram();
    void importAProtectedFileFromTheMenu();
    void tooLongListsTheDatesInTheDiarysFormat();
    void convertFromTheWelcomeDialog();
    void runningExportCannotBeClosedOrRestarted();
    void runningImportCannotBeClosedOrRestarted();
};

// While the export runs and lets events through for its panel's Cancel,
// Escape, the close box and a second OK reach nothing: one export runs to
// its end and the dialog closes after it, as it always does.
void ExchangeDialogsTest::runningExportCannotBeClosedOrRestarted() {
    ShellWorld w;
    QVERIFY(DiaryOnDays(w, "Ann", "", {13, 14, 15}, "Ann wrote"));
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());
    OpenDiary(main, "Ann");
    // OpenDiary makes its own checks, and a failed one only leaves that helper. Without this line
    // the test would go on with no diary open.
    if (QTest::currentTestFailed()) return;

    const std::string target = w.state.StorageDir + "ann.qmx";
    bool tried = false;
    ModalForms forms;
    forms.Expect("frmExport", [&](QWidget* f) {
        SetLabel(f, "lblExportTo", target);
        // Alt+O is sent as well, since a key press reaches the dialog by another way than a direct
        // click().
        TryToEndWhileItRuns(f, "cmdExportOK", tried, [](QWidget* form) {
            QTest::keyClick(form, Qt::Key_O, Qt::AltModifier);
        });
        QVERIFY(ModalForms::Click(f, "cmdExportOK"));
    });
    w.fake.messages.WillAnswer(platform::Answer::Ok);
    main.ToolbarClick(ui::ToolbarKey::Export);
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    QVERIFY(tried);
    const auto& shown = w.fake.messages.Shown();
    // A second export would have brought a second message, so the count shows that only one ran.
    QCOMPARE(shown.size(), std::size_t{1});
    // The text is matched letter for letter, its spelling included.
    QCOMPARE(shown[0].text, std::string("Export Proceedure Successful."));
    QCOMPARE(shown[0].title, std::string("Complete"));
    QVERIFY(QFile::exists(QString::fromStdString(target)));
}

void ExchangeDialogsTest::exportFromTheToolbar() {
    ShellWorld w;
    QVERIFY(DiaryOnDays(w, "Ann", "", {14, 15}, "Ann wrote"));
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());
    OpenDiary(main, "Ann");
    if (QTest::currentTestFailed()) return;

    const std::string target = w.state.StorageDir + "ann.qmx";
    ModalForms forms;
    forms.Expect("frmExport", [&](QWidget* f) {
        QCOMPARE(f->windowTitle(), QString("Export Entries"));
        QCOMPARE(ModalForms::Child<QLabel>(f, "lblExportTo")->text(), QString("A:\\Exported.qmx"));
        // The proposed range runs from the diary's first entry, the 14th, to the world's today,
        // the 16th, whose entry was added when the diary was opened.
        QCOMPARE(ModalForms::Child<QLineEdit>(f, "txtExportDateFrom")->text(),
                 QString("12-14-2026"));
        QCOMPARE(ModalForms::Child<QLineEdit>(f, "txtExportDateTo")->text(), QString("12-16-2026"));
        auto* encrypted = ModalForms::Child<QCheckBox>(f, "chkExportAsEncrypted");
        auto* password = ModalForms::Child<QCheckBox>(f, "chkExportPassword");
        auto* asText = ModalForms::Child<QCheckBox>(f, "chkExportAsText");
        QVERIFY(encrypted->isChecked());
        QVERIFY(!password->isEnabled());  // the diary has no password
        // The text form switches the other two off; leaving it enables
        // "Export Encrypted" again, unchecked.
        asText->setChecked(true);
        QVERIFY(!encrypted->isEnabled() && !encrypted->isChecked());
        asText->setChecked(false);
        QVERIFY(encrypted->isEnabled() && !encrypted->isChecked());
        // Leaving the text form left this box unchecked, so it is checked again for an enciphered
        // export.
        encrypted->setChecked(true);
        SetLabel(f, "lblExportTo", target);
        // Dates in reverse order are exchanged.
        ModalForms::Type(f, "txtExportDateFrom", "12-16-2026");
        // Typed as the 16th to the 15th, the range becomes the 15th to the 16th. That leaves out
        // the entry of the 14th, which the file size below would show.
        ModalForms::Type(f, "txtExportDateTo", "12-15-2026");
        QVERIFY(ModalForms::Click(f, "cmdExportOK"));
    });
    w.fake.messages.WillAnswer(platform::Answer::Ok);
    main.ToolbarClick(ui::ToolbarKey::Export);
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    QCOMPARE(w.fake.messages.Shown().back().text, std::string("Export Proceedure Successful."));
    // Two entries (the 15th and today's), one record each after the header.
    std::ifstream file(target, std::ios::binary | std::ios::ate);
    // The file was opened at its end, so the position is its size.
    QCOMPARE(static_cast<long>(file.tellg()), 3000L);
    // Ten characters from position 61 of the header hold the date of the last export, which is set
    // to today once the export succeeds.
    QCOMPARE(core::Mid(w.HeaderOnDisk("D0000001.qmd"), 61, 10), std::string("12-16-2026"));
    // No work file may stay in the storage directory; the cancelled export is held to the same
    // rule.
    QVERIFY(!QFile::exists(QString::fromStdString(w.state.StorageDir + "dummyqmp.dmy")));
}

void ExchangeDialogsTest::exportCancelledOnThePanelLeavesNothing() {
    ShellWorld w;
    QVERIFY(DiaryOnDays(w, "Ann", "", {13, 14, 15}, "Ann wrote"));
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());
    OpenDiary(main, "Ann");
    if (QTest::currentTestFailed()) return;
    // Read after the diary is opened, so that whatever the opening writes is already in it and a
    // difference later can only come from the export.
    const std::string header = w.HeaderOnDisk("D0000001.qmd");

    const std::string target = w.state.StorageDir + "ann.qmx";
    ModalForms forms;
    forms.Expect("frmExport", [&](QWidget* f) {
        // Enter in the date boxes moves on: From to To, To to the "..." of
        // the target; it never starts the export.
        auto* from = ModalForms::Child<QLineEdit>(f, "txtExportDateFrom");
        from->setFocus();
        // The handler runs while the dialog is up, so the key goes through the real focus and the
        // next field can be read from focusWidget().
        QTest::keyClick(from, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ModalForms::Child<QWidget>(f, "txtExportDateTo"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ModalForms::Child<QWidget>(f, "cmdExportTo"));
        // No message yet shows that neither Enter started the export.
        QVERIFY(w.fake.messages.Shown().empty());
        SetLabel(f, "lblExportTo", target);
        // The panel's Cancel, pressed as soon as the panel lets events run.
        ModalForms::ClickWhenEventsRun(ModalForms::Child<QPushButton>(f, "cmdExportingCancel"));
        QVERIFY(ModalForms::Click(f, "cmdExportOK"));
    });
    // One answer for each of the two messages that follow a cancel: first the cancel itself, then
    // that nothing was exported.
    w.fake.messages.WillAnswer(platform::Answer::Ok);
    w.fake.messages.WillAnswer(platform::Answer::Ok);
    main.ToolbarClick(ui::ToolbarKey::Export);
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    const auto& shown = w.fake.messages.Shown();
    QCOMPARE(shown.size(), std::size_t{2});
    QCOMPARE(shown[0].text, std::string("Export canceled at your request."));
    QCOMPARE(shown[0].title, std::string("Canceled"));
    QCOMPARE(shown[1].text, std::string("Nothing exported."));
    QCOMPARE(shown[1].title, std::string("No Export"));
    // The target must be gone too, not left behind half written.
    QVERIFY(!QFile::exists(QString::fromStdString(target)));
    QVERIFY(!QFile::exists(QString::fromStdString(w.state.StorageDir + "dummyqmp.dmy")));
    QCOMPARE(w.HeaderOnDisk("D0000001.qmd"), header);  // LastExportDate unchanged
}

// Choosing a file that is there asks nothing in the save panel: the
// program's own "Overwrite?" comes when the export runs.
void ExchangeDialogsTest::exportTargetPanelLeavesOverwriteToTheProgram() {
    ShellWorld w;
    QVERIFY(DiaryOnDays(w, "Ann", "", {14, 15}, "Ann wrote"));
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());
    OpenDiary(main, "Ann");
    if (QTest::currentTestFailed()) return;
    const std::string target = w.state.StorageDir + "old.qmx";
    // The temporary stream is destroyed at the end of the statement, so the file is written and
    // closed before the panel looks at it.
    std::ofstream(target) << "an earlier export";

    ModalForms forms;
    forms.Expect("frmExport", [&](QWidget* f) {
        // This click opens the file panel and returns only when it has closed. The second
        // expectation is therefore served while this handler is still waiting, and the label can
        // be read straight afterwards.
        QVERIFY(ModalForms::Click(f, "cmdExportTo"));
        QCOMPARE(ModalForms::Child<QLabel>(f, "lblExportTo")->text(),
                 QString::fromStdString(target));
        QVERIFY(ModalForms::Click(f, "cmdExportCancel"));
    });
    forms.Expect("CommonDialog1", [&](QWidget* f) {
        auto* panel = static_cast<QFileDialog*>(f);
        QVERIFY(panel->testOption(QFileDialog::DontConfirmOverwrite));
        // The user types the name of the file that is there.
        QVERIFY(ModalForms::Type(f, "fileNameEdit", "old.qmx"));
        // accept() is protected in QFileDialog but public in QDialog. Called through the base
        // class, it is still the file dialog's own version that runs.
        static_cast<QDialog*>(panel)->accept();
    });
    main.ToolbarClick(ui::ToolbarKey::Export);
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    // The dialog was left by Cancel, so neither the panel nor the program may have asked anything.
    QVERIFY(w.fake.messages.Shown().empty());
    std::ifstream kept(target);
    std::string text;
    std::getline(kept, text);
    QCOMPARE(text, std::string("an earlier export"));
}

void ExchangeDialogsTest::importAProtectedFileFromTheMenu() {
    ShellWorld w;
    QVERIFY(DiaryOnDays(w, "Ann", "", {10, 12}, "Ann wrote"));
    // Bob's diary shares the 12th with Ann's and has the 11th to itself, so the import must both
    // insert an entry and join one.
    QVERIFY(DiaryOnDays(w, "Bob", "Key", {11, 12}, "Bob wrote"));
    const std::string source = w.state.StorageDir + "bob.qmx";
    // Bob's entries exported, enciphered and protected.
    QVERIFY(ExportedInAnEarlierRun(w, "Bob", source, true));
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());
    OpenDiary(main, "Ann");
    if (QTest::currentTestFailed()) return;

    ModalForms forms;
    // The password prompt comes up over this dialog, once OK has been pressed here, so its
    // expectation is added second.
    forms.Expect("frmImport", [&](QWidget* f) {
        QCOMPARE(f->windowTitle(), QString("Import Entries"));
        QVERIFY(ModalForms::Child<QCheckBox>(f, "chkImportOptions(0)")->isChecked());
        QVERIFY(ModalForms::Child<QCheckBox>(f, "chkImportOptions(1)")->isChecked());
        SetLabel(f, "lblImportFrom", source);
        QVERIFY(ModalForms::Click(f, "cmdImportOK"));
    });
    forms.Expect("frmPassword", [](QWidget* f) {
        QCOMPARE(ModalForms::Child<QLabel>(f, "lblPassword")->text(),
                 QString("This Exported Entries file is password protected. Please enter "
                         "password now."));
        // The password was set as "Key"; typing "KEY" must open the file too, as case doesn't
        // count.
        ModalForms::Type(f, "txtPassword", "KEY");
        QVERIFY(ModalForms::Click(f, "cmdOK"));
    });
    w.fake.messages.WillAnswer(platform::Answer::Ok);
    ui::frmTemplate* entry = w.ctx.entry;
    // The context points to the entry window once a diary is open; the Import command belongs to
    // that window's menu.
    QVERIFY(entry != nullptr);
    entry->mnuImport->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    QCOMPARE(w.fake.messages.Shown().back().text, std::string("Import successful."));
    // Bob's 11th goes between Ann's two days. On the 12th Ann's text stays first and Bob's follows
    // after an empty line. The 16th is the blank entry made when the diary was opened.
    QCOMPARE(Entries(w, "Ann"),
             (QStringList{"12-10-2026|Ann wrote 10", "12-11-2026|Bob wrote 11",
                          "12-12-2026|Ann wrote 12\r\n\r\nBob wrote 12", "12-16-2026|"}));
    // The entry window shows the diary's last entry of the new file.
    QCOMPARE(core::DiaryRefOf(w.session).lastRecord, 5L);
    // Ann had three entries before the import and has four now, so the window has to move on to
    // the new last record instead of keeping the number it showed.
    QCOMPARE(w.state.Shown.ShownRecord, 5L);
}

void ExchangeDialogsTest::tooLongListsTheDatesInTheDiarysFormat() {
    ShellWorld w;
    QVERIFY(w.MakeDiaries({{"Ann", ""}}));
    (void)core::ScanDiaries(w.session);
    w.state.OpenSlot = 1;
    // Set before the dialog is built, since the list is filled in the constructor. With this
    // format "06-03-1996" becomes "June 3, 1996", the day without a leading zero.
    core::DiaryHeader(w.session.Open().header).SetDateFormat("mmmm d, yyyy");
    ui::frmTooLong dialog(w.ctx, {"06-03-1996", "12-25-1999"});
    QCOMPARE(dialog.windowTitle(), QString("Too Long"));
    QCOMPARE(dialog.lblTooLong->text(), QString("The following entry dates cannot be imported."));
    QCOMPARE(dialog.lstTooLong2->count(), 2);
    QCOMPARE(dialog.lstTooLong2->item(0)->text(), QString("June 3, 1996"));
    QCOMPARE(dialog.lstTooLong2->item(1)->text(), QString("December 25, 1999"));
    QCOMPARE(dialog.lstTooLong2->currentRow(), 0);
    QCOMPARE(dialog.cmdTooLongOK->text(), QString("&Continue"));
    ModalForms forms;
    // exec() blocks, so the click on Cancel has to be arranged first.
    forms.Expect("frmTooLong",
                 [](QWidget* f) { QVERIFY(ModalForms::Click(f, "cmdTooLongCancel")); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));

    // Month names in the user's language, as every other window shows them.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The dates are turned into text while the dialog is built, so German need only be the default
    // for this one line. It is reset before the comparison, because a failing QCOMPARE returns at
    // once and would leave the other tests in German.
    ui::frmTooLong german(w.ctx, {"06-03-1996"});
    QLocale::setDefault(QLocale::c());
    QCOMPARE(german.lstTooLong2->item(0)->text(), QString("Juni 3, 1996"));
}

void ExchangeDialogsTest::convertFromTheWelcomeDialog() {
    ShellWorld w;
    // A version 1.0 diary beside its "GenInfo.qmr", built from the format
    // (key number k = k % 7, each line holding three times it).
    QTemporaryDir old;
    // Lowers each character by its key number, which runs through positions 1 to 20 and then
    // starts again. "125" loses 1, 2 and 3 and becomes "002"; the seventh character loses 0 and
    // stays as it is.
    auto encode = [](std::string s) {
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<char>(static_cast<unsigned char>(s[i]) -
                                     static_cast<int>((i % 20 + 1) % 7));
        return s;
    };
    // A record is a two-byte length, low byte first, and then the text padded to that length: 1014
    // is 0x03F6, written as F6 03. The padding is added after the enciphering and so stays plain.
    auto record = [](const std::string& text) {
        std::string padded = core::PadRight(text, 1014);
        return std::string{static_cast<char>(padded.size() & 0xFF),
                           static_cast<char>(padded.size() >> 8)} +
               padded;
    };
    {
        // Binary mode keeps each "\r\n" as written. Both streams close at the end of this block,
        // before the program reads the files.
        std::ofstream gen(old.filePath("GenInfo.qmr").toStdString(), std::ios::binary);
        // Three times the key number on each line: 3 for k = 1, 0 for k = 7, 18 for k = 20.
        for (int k = 1; k <= 20; ++k) gen << (k % 7) * 3 << "\r\n";
        gen << "\r\n" << encode("1") << "\r\n\r\n\r\n\r\n\r\n\r\n";
        // The list names the diary in capitals while the file on disk is "dora.qmu", so the two
        // must be matched without regard to case.
        gen << encode("DORA.QMU") << "\r\n"
            << encode("Dora Old") << "\r\n"
            << encode("") << "\r\n"
            << encode("125") << "\r\n";
        std::ofstream qmu(old.filePath("dora.qmu").toStdString(), std::ios::binary);
        // In an entry record the first ten characters are the date, and the text follows directly:
        // "05-01-1995first" must come out as "05-01-1995|first".
        qmu << record(encode("00002")) << record(encode("05-01-1995first"))
            << record(encode("05-02-1995second"));
    }
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());
    ModalForms forms;
    // The dialogs lead on from one another: Convert on the welcome dialog brings the conversion,
    // and after it the list of diaries, where the new one is opened. The expectations are added in
    // that order.
    forms.Expect("frmWelcome", [](QWidget* f) { QVERIFY(ModalForms::Click(f, "cmdConvert")); });
    forms.Expect("frmConvert", [&](QWidget* f) {
        QCOMPARE(f->windowTitle(), QString("Convert..."));
        QCOMPARE(ModalForms::Child<QComboBox>(f, "cboConvertFormat")->currentText(),
                 QString("From QM1.0 to QM2.0"));
        SetLabel(f, "lblConvertFile", old.filePath("dora.qmu").toStdString());
        QVERIFY(ModalForms::Click(f, "cmdConvertOK"));
    });
    forms.Expect("frmOpenDiary", [](QWidget* f) { QVERIFY(ModalForms::Click(f, "cmdOpen")); });
    w.fake.messages.WillAnswer(platform::Answer::Ok);  // "Convertion Successful."
    // Starts the whole chain and returns when the last dialog has closed.
    main.FirstActivation();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    QCOMPARE(w.fake.messages.Shown().size(), std::size_t{1});
    QCOMPARE(w.fake.messages.Shown().front().text, std::string("Convertion Successful."));
    // The old file has become a diary of the present format with a file name of its own, and the
    // open slot points to it.
    QCOMPARE(w.catalog.count, 1);
    QCOMPARE(w.catalog.Slot(1).fileName, std::string("D0000001.qmd"));
    QCOMPARE(w.state.OpenSlot, 1);
    QVERIFY(w.ctx.entry != nullptr);
    // The converted entries, then the record of the day the open added.
    QCOMPARE(Entries(w, "Dora Old"),
             QStringList({"05-01-1995|first", "05-02-1995|second", "12-16-2026|"}));
}

// The import, too, holds its dialog shut while it rebuilds the diary: one
// import runs to its end and the dialog closes after it.
void ExchangeDialogsTest::runningImportCannotBeClosedOrRestarted() {
    ShellWorld w;
    QVERIFY(DiaryOnDays(w, "Ann", "", {10, 12}, "Ann wrote"));
    QVERIFY(DiaryOnDays(w, "Bob", "", {11}, "Bob wrote"));
    const std::string source = w.state.StorageDir + "bob.qmx";
    // Exported without protection, so no password prompt comes between and one expectation is
    // enough.
    QVERIFY(ExportedInAnEarlierRun(w, "Bob", source, false));
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());
    OpenDiary(main, "Ann");
    if (QTest::currentTestFailed()) return;

    bool tried = false;
    ModalForms forms;
    forms.Expect("frmImport", [&](QWidget* f) {
        SetLabel(f, "lblImportFrom", source);
        // Armed before the click, as for the export, so that the attempts fall in the middle of
        // the import.
        TryToEndWhileItRuns(f, "cmdImportOK", tried);
        QVERIFY(ModalForms::Click(f, "cmdImportOK"));
    });
    w.fake.messages.WillAnswer(platform::Answer::Ok);
    ui::frmTemplate* entry = w.ctx.entry;
    QVERIFY(entry != nullptr);
    entry->mnuImport->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    QVERIFY(tried);
    // A second import would have ended with a second message.
    QCOMPARE(w.fake.messages.Shown().size(), std::size_t{1});
    QCOMPARE(w.fake.messages.Shown()[0].text, std::string("Import successful."));
    // Bob's entry appears once and Ann's days are unchanged, so the diary was rebuilt a single
    // time and completely.
    QCOMPARE(Entries(w, "Ann"), (QStringList{"12-10-2026|Ann wrote 10", "12-11-2026|Bob wrote 11",
                                             "12-12-2026|Ann wrote 12", "12-16-2026|"}));
}

QTEST_MAIN(ExchangeDialogsTest)
#include "ExchangeDialogsTest.moc"
