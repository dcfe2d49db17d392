// A sealed diary, made as the tool makes it, in the windows: opened with its
// password through the open list, written, closed and opened again; its
// password checks elsewhere, and the name and password dialog's paths that
// must leave the seal whole.

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QtTest>
#include <fstream>
#include <optional>
#include <string>

#include "core/admin/name_password.h"
#include "core/admin/remove_diary.h"
#include "core/common/date.h"
#include "core/common/text.h"
#include "core/exchange/export_entries.h"
#include "core/exchange/seal_diary.h"
#include "core/prefs/preferences.h"
#include "core/search/details.h"
#include "core/shell/close_diary.h"
#include "core/shell/entry_controller.h"
#include "core/shell/open_diary.h"
#include "core/storage/companion_files.h"
#include "core/storage/diary_ref.h"
#include "core/storage/open_diary.h"
#include "core/storage/seal.h"
#include "core/storage/seal_check.h"
#include "core/storage/seal_store.h"
#include "platform/progress.h"
#include "ui/shell/mdiQMMain.h"
#include "ui/shell/shell_world.h"
#include "ui/support/modal_forms.h"
#include "ui/windows/frmTemplate.h"

using testsupport::ModalForms;

namespace {

QString Joined(const QStringList& problems) { return problems.join("; "); }

// "Mary Jones" (password "Secret") with today's entry `text`, sealed by an
// earlier run as `quillmark-cli seal` seals it.
bool SealedMary(ShellWorld& w, const std::string& text) {
    // The first diary made gets slot 1 and the files named D0000001, which the rest of the tests
    // name outright.
    if (!w.MakeDiaries({{"Mary Jones", "Secret"}})) return false;
    // With this field at "0", closing after an edit brings up no message. The tests that type into
    // the entry window and then expect an empty message list rest on it.
    if (!w.SetHeaderField("Mary Jones", core::field::PromptBeforeSave, "0")) return false;
    ShellWorld::EarlierRun earlier(w);
    // The session works on the slot named in its state, so the slot is set before the files are
    // opened. The entry is saved in the classic form first and the files are closed again. Sealing
    // comes last and turns that finished diary into a sealed one. A failure at any step gives
    // false, which the callers' QVERIFY turns into a failed test.
    earlier.state.OpenSlot = 1;
    if (!core::OpenDiaryFiles(earlier.session).Ok()) return false;
    platform::NoProgress progress;
    if (!core::SaveShownEntry(earlier.session, text, progress).Ok()) return false;
    if (!core::CloseDiaryFiles(earlier.session, nullptr).Ok()) return false;
    // SealDiary is told the slot by number and reports through a status like the steps before it.
    return core::SealDiary(earlier.session, 1, core::seal::TestLimits(), core::seal::SystemRandom(),
                           progress)
        .Ok();
}

// Every entry of Mary's sealed diary as "date|text", read as a later run
// reads it with the password; each record must be sealed and the seal whole.
void SealedEntriesOnReopening(ShellWorld& w, QStringList& entries) {
    // QVERIFY leaves the function with a bare return, so the function is void and hands its result
    // back through `entries`. A failed check here does not stop the calling test: callers look at
    // QTest::currentTestFailed() before they use the list, which may then be empty or cut short.
    ShellWorld::EarlierRun check(w);
    // The diary was made with "Secret". Unlocking with "secret" also shows that capitals make no
    // difference to the seal.
    auto keys = core::UnlockDiary(check.session, 1, "secret");
    QVERIFY(keys.Ok());
    // The reference is built from the session, so the keys and the slot must be in its state
    // before DiaryRefOf is called.
    check.state.Seal = *keys;
    check.state.OpenSlot = 1;
    const core::DiaryRef diary = core::DiaryRefOf(check.session);
    // CheckSeal returns the problems it found; an empty result means the seal agrees with the
    // files.
    QVERIFY(core::CheckSeal(w.platform.files, diary, keys->get(), nullptr).empty());
    core::EntryScanner scanner(w.platform.files, diary);
    QVERIFY(scanner.Open().Ok());
    // Next has two layers: the outer result says whether reading worked, the inner optional is
    // empty at the end of the file. Checking the outer one first makes a failed read fail the test
    // instead of passing for an early end.
    for (;;) {
        auto next = scanner.Next();
        QVERIFY(next.Ok());
        if (!next->has_value()) break;
        QVERIFY((*next)->head.sealed);
        // The text is trimmed, so callers compare the words without any blanks or line ends around
        // them, as in "12-10-2026|Imported words".
        entries << QString::fromStdString((*next)->head.date + "|" + core::Trim((*next)->text));
    }
    (void)scanner.Close();
}

// The newest entry's text as a later run opens it with `password`; nothing
// when the password does not open the seal.
std::optional<std::string> TextOnReopening(ShellWorld& w, const std::string& password) {
    // A separate run has its own state, so the keys must come from the password given here and
    // cannot be left over from the windows.
    ShellWorld::EarlierRun later(w);
    auto keys = core::UnlockDiary(later.session, 1, password);
    if (!keys.Ok()) return std::nullopt;
    later.state.Seal = *keys;
    later.state.OpenSlot = 1;
    const core::OpenedDiary opened = core::OpenDiaryFiles(later.session);
    // An opening that fails after the password was accepted gives nothing as well. A comparison
    // with an expected text therefore fails in both cases.
    if (!opened.Ok()) return std::nullopt;
    (void)core::CloseDiaryFiles(later.session, nullptr);
    return core::Trim(opened.entry->text);
}

// The open list's Open, then the password typed into the prompt.
void OpenWith(ui::mdiQMMain& main, const QString& typed, bool opens) {
    // The forms are named in the order they come up, and before FirstActivation, because that call
    // does not return until the modal windows it opened have closed. A QVERIFY inside one of these
    // handlers leaves only the handler.
    ModalForms forms;
    forms.Expect("frmOpenDiary", [](QWidget* f) { QVERIFY(ModalForms::Click(f, "cmdOpen")); });
    forms.Expect("frmPassword", [typed](QWidget* f) {
        QVERIFY(ModalForms::Type(f, "txtPassword", typed));
        QVERIFY(ModalForms::Click(f, "cmdOK"));
    });
    // A refusal leaves the open list up for another choice.
    if (!opens)
        forms.Expect("frmOpenDiary",
                     [](QWidget* f) { QVERIFY(ModalForms::Click(f, "cmdCancel")); });
    main.FirstActivation();
    // Forms that did not go as expected are gathered in Problems and shown in the failure text.
    // This check too returns only from OpenWith, so callers ask QTest::currentTestFailed()
    // afterwards.
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
}

}  // namespace

// Each test slot builds its own ShellWorld, so no diary, message or key passes from one test to
// the next. The slots ending in _data supply the rows for the test of the same name, which then
// runs once per row and reads its values with QFETCH.
class SealedDiaryTest : public QObject {
    Q_OBJECT

  private slots:
    void classicImportIsSealedAtOnce();
    void openWithThePassword_data();
    void openWithThePassword();
    void writeCloseAndReopenKeepsTheTextSealed();
    void detailsAreSavedSealedAndListedAgainAtReopening();
    void startupDiaryOpensWithItsPassword_data();
    void startupDiaryOpensWithItsPassword();
    void removeChecksTheSealsPassword_data();
    void removeChecksTheSealsPassword();
    void nameAndPreferencesLeaveTheSealWhole();
    void otherFormatsAskBeforeExportingAndSealWhatTheyImport();
};

// The diary's password is "Secret": "sEcReT" differs in capitals alone and must open it, while
// "secrets" has one letter too many and must not.
void SealedDiaryTest::openWithThePassword_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opens");
    QTest::newRow("the password, other capitals") << "sEcReT" << true;
    QTest::newRow("a wrong password") << "secrets" << false;
}

void SealedDiaryTest::openWithThePassword() {
    QFETCH(QString, typed);
    QFETCH(bool, opens);
    ShellWorld w;
    QVERIFY(SealedMary(w, "Sealed words"));
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());
    // The refusal brings up a message box, and its answer has to be waiting before OpenWith runs.
    if (!opens) w.fake.messages.WillAnswer(platform::Answer::Ok);
    OpenWith(main, typed, opens);
    // A failure inside OpenWith has only left that function. Without this return the test would go
    // on and might use an entry window that was never made.
    if (QTest::currentTestFailed()) return;

    QCOMPARE(w.ctx.entry != nullptr, opens);
    // Slot 0 stands for no open diary, slot 1 for Mary's.
    QCOMPARE(w.state.OpenSlot, opens ? 1 : 0);
    // The keys live while the diary is open, and only then.
    QCOMPARE(w.state.Seal != nullptr, opens);
    if (opens) {
        QCOMPARE(w.ctx.entry->txtEntry->toPlainText(), QString("Sealed words"));
        QVERIFY(w.fake.messages.Shown().empty());
        w.ctx.entry->CloseDiary();
        // Closing through the entry window drops the keys from the shared state.
        QVERIFY(w.state.Seal == nullptr);
    } else {
        // A wrong password gives one message and no second one when the open list comes back and
        // is cancelled.
        QCOMPARE(w.fake.messages.Shown().size(), std::size_t{1});
        QCOMPARE(w.fake.messages.Shown()[0].text,
                 std::string("Incorrect Password. Access Denied."));
    }
}

void SealedDiaryTest::writeCloseAndReopenKeepsTheTextSealed() {
    ShellWorld w;
    QVERIFY(SealedMary(w, "Sealed words"));
    {
        // The block ends the main window's life before the files are read below, so the checks see
        // what a finished run left on disk.
        ui::mdiQMMain main(w.ctx);
        QVERIFY(main.Load());
        OpenWith(main, "Secret", true);
        if (QTest::currentTestFailed()) return;
        QVERIFY(w.ctx.entry != nullptr);
        QPlainTextEdit* edit = w.ctx.entry->txtEntry;
        // The typed keys go in at the cursor. Moved to the end, they turn "Sealed words" into
        // "Sealed words and more"; the closing then saves that text without asking.
        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, " and more");
        w.ctx.entry->CloseDiary();
        QVERIFY(w.fake.messages.Shown().empty());
        QVERIFY(w.state.Seal == nullptr);
    }
    // The raw file is searched for a word from each run: "more" was typed in this one, "Sealed"
    // came from the earlier one. Neither the old nor the new text may stand there readable.
    const std::string bytes = w.Bytes("D0000001.qmd");
    QVERIFY(bytes.find("more") == std::string::npos);
    QVERIFY(bytes.find("Sealed") == std::string::npos);
    QCOMPARE(TextOnReopening(w, "secret"), std::optional<std::string>("Sealed words and more"));
    // One letter too many must give no text at all, which shows that the new text was not saved
    // under weaker terms than the old.
    QCOMPARE(TextOnReopening(w, "Secrets"), std::optional<std::string>());
    // The seal file lists the new text: a check with the keys finds nothing.
    ShellWorld::EarlierRun check(w);
    auto keys = core::UnlockDiary(check.session, 1, "secret");
    QVERIFY(keys.Ok());
    // This run sets no open slot, so the reference is put together by hand from the file's path
    // and the keys instead of coming from DiaryRefOf.
    core::DiaryRef diary{w.state.StorageDir + "D0000001.qmd", 1000, 2, {}, *keys};
    QVERIFY(core::CheckSeal(w.platform.files, diary, keys->get(), nullptr).empty());
}

// The Details window of an open sealed diary stores the bookmark and the
// keywords sealed; the entry window opened again lists the bookmark.
void SealedDiaryTest::detailsAreSavedSealedAndListedAgainAtReopening() {
    ShellWorld w;
    QVERIFY(SealedMary(w, "Sealed words"));
    // The lambda just opens the diary and checks that an entry window exists; the bookmarks are
    // looked at by the blocks that call it. Its QVERIFY returns only from the lambda, hence the
    // currentTestFailed check after each call.
    const auto openAndShowBookmarks = [&w](ui::mdiQMMain& main) {
        OpenWith(main, "Secret", true);
        QVERIFY(w.ctx.entry != nullptr);
    };
    {
        ui::mdiQMMain main(w.ctx);
        QVERIFY(main.Load());
        openAndShowBookmarks(main);
        if (QTest::currentTestFailed()) return;
        ModalForms forms;
        // The handler runs while the trigger below is still waiting for the modal window, so the
        // whole visit to the window must be described before the menu item is triggered.
        forms.Expect("frmDetails", [](QWidget* f) {
            // Every entry is sealed: the Encrypted box says so, and neither
            // it nor its label changes it.
            auto* encrypted = ModalForms::Child<QCheckBox>(f, "chkEncrypted");
            auto* label = ModalForms::Child<QLabel>(f, "lblEncrypted");
            QVERIFY(encrypted != nullptr && label != nullptr);
            QVERIFY(encrypted->isChecked());
            QVERIFY(!encrypted->isEnabled());
            QVERIFY(!label->isEnabled());
            // Both widgets are clicked although they are disabled; the box must still be checked
            // afterwards.
            QTest::mouseClick(encrypted, Qt::LeftButton);
            QTest::mouseClick(label, Qt::LeftButton);
            QVERIFY(encrypted->isChecked());
            QVERIFY(ModalForms::Type(f, "txtBookmark", "Harbour lights"));
            // The two keywords go in one at a time, each taken over by its own click on the add
            // button before the next is typed.
            for (const char* word : {"boats", "evening"}) {
                QVERIFY(ModalForms::Type(f, "txtKeyword", word));
                QVERIFY(ModalForms::Click(f, "cmdAddKeyword"));
            }
            QVERIFY(ModalForms::Click(f, "cmdDetailOK"));
        });
        w.ctx.entry->mnuDetails->trigger();
        QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
        QVERIFY(w.fake.messages.Shown().empty());
        w.ctx.entry->CloseDiary();
    }
    const std::string both = w.Bytes("D0000001.qmb") + w.Bytes("D0000001.qmk");
    // The search below would also succeed on missing or empty files, so there must be something to
    // search first.
    QVERIFY(!both.empty());
    for (const char* word : {"Harbour", "boats", "evening"})
        QVERIFY2(both.find(word) == std::string::npos, word);
    {
        ui::mdiQMMain main(w.ctx);
        QVERIFY(main.Load());
        openAndShowBookmarks(main);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(w.ctx.entry->lstBookmarks->count(), 1);
        // The item's text has to end with the bookmark; whatever the list puts in front of it is
        // left open.
        QVERIFY(w.ctx.entry->lstBookmarks->item(0)->text().endsWith("Harbour lights"));
        // The keywords are read from the details the entry window loaded, looked up by the date of
        // the entry on show, and so prove that the sealed file was read back.
        const core::EntryDetails shown =
            core::DetailsOf(w.ctx.entry->details, w.state.Shown.EntryDate);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(shown.keywords, (std::vector<std::string>{"boats", "evening"}));
        w.ctx.entry->CloseDiary();
    }
    // The bookmark's item taken out of its file, the count put right: the
    // opening says the file is damaged rather than showing no bookmark.
    {
        // Cutting the file to one record length leaves its first record and drops the bookmark's.
        // The count stands in that first record and includes it: 2 for itself and one bookmark, so
        // 1 after the cut. With the count put right, the number of records alone no longer gives
        // the removal away.
        std::string marks = w.Bytes("D0000001.qmb");
        marks.resize(static_cast<std::size_t>(core::kSealedBookmarkRecordLength));
        const std::size_t count = marks.find("00002 sealed");
        QVERIFY(count != std::string::npos);
        // Five characters replace five, so the record keeps its length.
        marks.replace(count, 5, "00001");
        // The stream is closed at the end of this block, which puts the bytes on disk before the
        // next window opens the file.
        std::ofstream cut(w.state.StorageDir + "D0000001.qmb", std::ios::binary | std::ios::trunc);
        cut << marks;
    }
    {
        // The damage message comes up during the opening, so its answer must be queued beforehand.
        // The diary still opens after it, as the lambda's check on the entry window requires.
        w.fake.messages.WillAnswer(platform::Answer::Ok);
        ui::mdiQMMain main(w.ctx);
        QVERIFY(main.Load());
        openAndShowBookmarks(main);
        if (QTest::currentTestFailed()) return;
        // Comparing the list of titles makes a failure show which messages came up, where a bare
        // count would not.
        QStringList titles;
        for (const auto& m : w.fake.messages.Shown()) titles << QString::fromStdString(m.title);
        QCOMPARE(titles, QStringList({"Details File Damaged"}));
        // The message names the bookmark by its entry's date in the stored form. The earlier run
        // saved the entry under the fake clock's day, so the expected date is taken from the same
        // clock.
        const std::string today = core::Date(w.fake.clock.Today()).ToStored();
        QVERIFY(w.fake.messages.Shown().front().text.find("D0000001.qmb is damaged: " + today +
                                                          ": removed") != std::string::npos);
        w.ctx.entry->CloseDiary();
    }
}

void SealedDiaryTest::startupDiaryOpensWithItsPassword_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<bool>("opens");
    QTest::newRow("the password opens it at once") << "SECRET" << true;
    QTest::newRow("a wrong one leaves the open list") << "secrets" << false;
}

void SealedDiaryTest::startupDiaryOpensWithItsPassword() {
    QFETCH(QString, given);
    QFETCH(bool, opens);
    ShellWorld w;
    QVERIFY(SealedMary(w, "Sealed words"));
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());
    // The name and password are handed over before the first activation, which acts on them. With
    // the right password no form is expected, neither the list nor the prompt.
    main.SetStartupDiary("Mary Jones", given.toStdString());
    ModalForms forms;
    // After a wrong password the open list comes up without a password prompt before it;
    // cancelling it ends with no diary open.
    if (!opens)
        forms.Expect("frmOpenDiary",
                     [](QWidget* f) { QVERIFY(ModalForms::Click(f, "cmdCancel")); });
    main.FirstActivation();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    QCOMPARE(w.ctx.entry != nullptr, opens);
    QCOMPARE(w.state.Seal != nullptr, opens);
    // After a refusal there is no entry window to read or close.
    if (!opens) return;
    QCOMPARE(w.ctx.entry->txtEntry->toPlainText(), QString("Sealed words"));
    w.ctx.entry->CloseDiary();
    QVERIFY(w.state.Seal == nullptr);
}

// Besides near misses, the rows try the marker that a sealed header holds where a classic diary
// has its password. Comparing the typed text with the header would let that row pass, so it shows
// that the seal itself is asked. The empty row makes sure that typing nothing is refused too.
void SealedDiaryTest::removeChecksTheSealsPassword_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("passes");
    QTest::newRow("the password") << "Secret" << true;
    QTest::newRow("other capitals open the seal") << "SECRET" << true;
    QTest::newRow("a wrong password") << "Secrets" << false;
    QTest::newRow("the marker the header holds") << "***************" << false;
    QTest::newRow("nothing") << "" << false;
}

void SealedDiaryTest::removeChecksTheSealsPassword() {
    QFETCH(QString, typed);
    QFETCH(bool, passes);
    ShellWorld w;
    QVERIFY(SealedMary(w, "Sealed words"));
    // The check runs on a session without any window and without opening the diary first; the slot
    // is passed as a number.
    ShellWorld::EarlierRun run(w);
    const core::Status s = core::CheckRemovePassword(run.session, 1, typed.toStdString());
    QCOMPARE(s.Ok(), passes);
    // The three refused rows share one text, so the message does not tell a wrong password from an
    // empty one or the marker.
    if (!passes) QCOMPARE(s.message.text, std::string("Invalid Password. Cannot Remove Diary."));
}

void SealedDiaryTest::nameAndPreferencesLeaveTheSealWhole() {
    ShellWorld w;
    QVERIFY(SealedMary(w, "Sealed words"));
    ShellWorld::EarlierRun run(w);
    run.state.OpenSlot = 1;

    // A new password typed for a sealed diary is refused; empty boxes keep
    // the seal's password and change the name.
    auto refused = core::CheckNameAndPassword(run.session, 1, "Mary Smith", "Other", "Other");
    QVERIFY(!refused.Ok());
    QVERIFY(refused.status().code == core::NamePasswordCode::SealedPassword);
    auto kept = core::CheckNameAndPassword(run.session, 1, "Mary Smith", "", "");
    QVERIFY(kept.Ok());
    // The change takes the value the check returned, so the check has to succeed before it is
    // dereferenced here.
    QVERIFY(core::ChangeNameAndPassword(run.session, *kept).Ok());
    QVERIFY(core::IsSealedHeader(run.catalog.Slot(1).header));

    // Preferences saved with the password they were shown keep the marker,
    // whatever their password field says.
    std::string header = run.catalog.Slot(1).header;
    core::DiaryHeader view(header);
    core::Preferences prefs = core::LoadPreferences(view);
    // If saving wrote this field into the header, the cleared password would wipe out the marker
    // and the header would no longer count as sealed.
    prefs.password.clear();
    core::SavePreferences(prefs, view);
    QVERIFY(core::IsSealedHeader(header));

    // A fresh run reads the diary from disk, showing that the old password still opens the seal
    // after the change of name.
    QCOMPARE(TextOnReopening(w, "secret"), std::optional<std::string>("Sealed words"));
}

// The export writes the texts readable by anyone: it goes on only after a
// Yes. The import writes the classic form, and the diary is sealed again at
// once, the new entry with it.
// Entries brought in with Import Entries are sealed before the dialog closes:
// none waits in the file in the classic form.
void SealedDiaryTest::classicImportIsSealedAtOnce() {
    ShellWorld w;
    // Mary gets slot 1 and Bob, who has no password, slot 2. Bob's diary serves to produce a real
    // export file for Mary to import.
    QVERIFY(w.MakeDiaries({{"Mary Jones", "Secret"}, {"Bob Day", ""}}));
    QVERIFY(w.SetHeaderField("Mary Jones", core::field::PromptBeforeSave, "0"));
    const std::string source = w.state.StorageDir + "bob.qmx";
    {
        ShellWorld::EarlierRun earlier(w);
        platform::NoProgress progress;
        // Each diary gets one entry, saved under the fake clock's day, and is closed again before
        // the next one is opened.
        for (int slot : {1, 2}) {
            earlier.state.OpenSlot = slot;
            QVERIFY(core::OpenDiaryFiles(earlier.session).Ok());
            const std::string text = slot == 1 ? "Sealed words" : "Bob brought words";
            QVERIFY(core::SaveShownEntry(earlier.session, text, progress).Ok());
            QVERIFY(core::CloseDiaryFiles(earlier.session, nullptr).Ok());
        }
        // Slot 2 is set so that both the reference and the header passed to the export are Bob's.
        // The date range has to take in the fake clock's day, or the file would hold no entry to
        // import.
        earlier.state.OpenSlot = 2;
        core::ExportRequest r{"12-01-2026", "12-31-2026", source, false, false, false};
        QVERIFY(core::RunExport(w.posix, w.fake.drives, core::DiaryRefOf(earlier.session),
                                earlier.session.Open().header, core::BuiltInHeaderTable(), r,
                                w.fake.messages, progress)
                    .Ok());
        // Messages left by the export are dropped, so that later looks at the list concern the
        // windows.
        w.fake.messages.Clear();
        // No diary counts as open while Mary's is sealed; SealDiary finds it by the slot number it
        // is given.
        earlier.state.OpenSlot = 0;
        QVERIFY(core::SealDiary(earlier.session, 1, core::seal::TestLimits(),
                                core::seal::SystemRandom(), progress)
                    .Ok());
    }
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());
    main.SetStartupDiary("Mary Jones", "Secret");
    main.FirstActivation();
    QVERIFY(w.ctx.entry != nullptr);
    QVERIFY(w.state.Seal != nullptr);
    {
        ModalForms forms;
        forms.Expect("frmImport", [&](QWidget* f) {
            // The path is put straight into the label, which the import reads as its source, so no
            // file chooser is needed.
            ModalForms::Child<QLabel>(f, "lblImportFrom")->setText(QString::fromStdString(source));
            QVERIFY(ModalForms::Click(f, "cmdImportOK"));
        });
        w.fake.messages.WillAnswer(platform::Answer::Ok);
        w.ctx.entry->mnuImport->trigger();
        QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    }
    // The last message is the one that counts, since it reports how the import ended.
    QCOMPARE(w.fake.messages.Shown().back().text, std::string("Import successful."));
    // Before any closing: the file already holds nothing readable.
    QVERIFY(w.Bytes("D0000001.qmd").find("Bob brought") == std::string::npos);
    // Closing comes before the reopening below, which reads the files as a later run would.
    w.ctx.entry->CloseDiary();

    QStringList entries;
    SealedEntriesOnReopening(w, entries);
    if (QTest::currentTestFailed()) return;
    // Both entries were saved under the same day, so the test asks that both texts are present and
    // leaves open how many records hold them.
    const QString all = entries.join("; ");
    QVERIFY2(all.contains("Bob brought words"), qPrintable(all));
    QVERIFY2(all.contains("Sealed words"), qPrintable(all));
}

void SealedDiaryTest::otherFormatsAskBeforeExportingAndSealWhatTheyImport() {
    ShellWorld w;
    QVERIFY(SealedMary(w, "Sealed words"));
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());
    OpenWith(main, "Secret", true);
    if (QTest::currentTestFailed()) return;

    const QString target = QString::fromStdString(w.state.StorageDir) + "mary.json";
    {
        ModalForms forms;
        forms.Expect("frmExportFormats", [&](QWidget* f) {
            // Index 1 has to be the JSON format, as the content check further down looks for a
            // quoted "text" member.
            ModalForms::Child<QComboBox>(f, "cboExportFormat")->setCurrentIndex(1);
            ModalForms::Child<QRadioButton>(f, "optExportAll")->setChecked(true);
            ModalForms::Child<QLabel>(f, "lblExportTarget")->setText(target);
            // The first click meets the queued No: no file may be written and the window must stay
            // open with its choices, so that the second click can go through with them.
            QVERIFY(ModalForms::Click(f, "cmdExportFormatsOK"));  // No
            QVERIFY(!QFile::exists(target));
            QVERIFY(f->isVisible());
            QVERIFY(ModalForms::Click(f, "cmdExportFormatsOK"));  // Yes
        });
        // The answers are used in the order they are queued: No to the first question, Yes to the
        // second, Ok to the closing report.
        w.fake.messages.WillAnswer(platform::Answer::No);
        w.fake.messages.WillAnswer(platform::Answer::Yes);
        w.fake.messages.WillAnswer(platform::Answer::Ok);
        w.ctx.entry->mnuExportFormats->trigger();
        QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    }
    const auto& asked = w.fake.messages.Shown();
    QCOMPARE(asked.size(), std::size_t{3});
    QCOMPARE(asked[0].text, std::string("This diary is sealed. The exported file will hold its "
                                        "entries as plain text, readable by anyone who has the "
                                        "file.\r\n\r\nExport all the same?"));
    QVERIFY(asked[0].buttons == platform::Buttons::YesNo);
    // The second click must bring the same question in full; an earlier No does not count as
    // having been asked.
    QCOMPARE(asked[1], asked[0]);
    QCOMPARE(asked[2].text, std::string("Exported 1 entry."));
    QFile exported(target);
    QVERIFY(exported.open(QIODevice::ReadOnly));
    // This is the plain text the question warned about, so the Yes was acted on.
    QVERIFY(exported.readAll().contains("\"text\": \"Sealed words\""));

    const std::string source = w.state.StorageDir + "in.json";
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the import reads it.
    std::ofstream(source) << "{\"format\": \"quillmark\", \"version\": 1, \"entries\": "
                             "[{\"date\": \"2026-12-10\", \"text\": \"Imported words\"}]}";
    // With the export's three messages cleared, the count of one below covers the import alone.
    w.fake.messages.Clear();
    {
        ModalForms forms;
        forms.Expect("frmImportFormats", [&](QWidget* f) {
            // Every entry is sealed: the window offers no plain import.
            auto* encrypted = ModalForms::Child<QCheckBox>(f, "chkImportEncrypted");
            QVERIFY(encrypted != nullptr);
            QVERIFY(encrypted->isChecked());
            QVERIFY(!encrypted->isEnabled());
            ModalForms::Child<QLabel>(f, "lblImportSource")
                ->setText(QString::fromStdString(source));
            QVERIFY(ModalForms::Click(f, "cmdImportFormatsOK"));
        });
        // The one answer queued is for the success message; the import asks nothing else.
        w.fake.messages.WillAnswer(platform::Answer::Ok);
        w.ctx.entry->mnuImportFormats->trigger();
        QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    }
    QCOMPARE(w.fake.messages.Shown().size(), std::size_t{1});
    QCOMPARE(w.fake.messages.Shown()[0].text, std::string("Import successful."));
    w.ctx.entry->CloseDiary();

    // The raw file is searched first, since the scan below reads with the keys and would show the
    // text either way.
    QVERIFY(w.Bytes("D0000001.qmd").find("Imported") == std::string::npos);
    QStringList entries;
    SealedEntriesOnReopening(w, entries);
    if (QTest::currentTestFailed()) return;
    // The import file gives its date as 2026-12-10, while the diary stores month first, so the
    // entry is looked for as 12-10-2026. Mary's own entry keeps the fake clock's day, and the
    // import must add a second record without touching the first.
    const QString today = QString::fromStdString(core::Date(w.fake.clock.Today()).ToStored());
    QCOMPARE(entries.size(), 2);
    QVERIFY2(entries.contains("12-10-2026|Imported words"), qPrintable(entries.join("; ")));
    QVERIFY2(entries.contains(today + "|Sealed words"), qPrintable(entries.join("; ")));
}

// QTEST_MAIN supplies the main function and the QApplication the widgets need. The generated moc
// file is included below because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(SealedDiaryTest)
#include "SealedDiaryTest.moc"
