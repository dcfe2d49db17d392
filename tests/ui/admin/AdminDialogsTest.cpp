// The administration of diaries through the entry window's commands: name
// and password, removing the diary, backup to a floppy drive, the storage
// directory and its folder browser, and a stored directory that is gone.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "core/admin/storage_dir.h"
#include "core/storage/diary_ref.h"
#include "core/storage/entry_access.h"
#include "core/storage/seal_store.h"
#include "platform/os/directories.h"
#include "ui/admin/frmBackup.h"
#include "ui/admin/frmDirectory.h"
#include "ui/admin/frmNamePassword.h"
#include "ui/admin/frmNewDir.h"
#include "ui/admin/frmRemoveDiary.h"
#include "ui/support/modal_forms.h"
#include "ui/windows/entry_window_harness.h"

using platform::FileError;
using testsupport::ModalForms;
using uitest::EntryWindowHarness;

namespace {

// Flattens what a ModalForms script complained about into one line, so that a failing QVERIFY2
// prints every problem at once. An empty list means the dialogs came up and were worked as
// scripted.
QString Joined(const QStringList& problems) { return problems.join("; "); }

// Counts the close events a window receives.
class CloseCounter : public QObject {
  public:
    // Only the event filter raises this. Tests read it after a command has run to tell whether the
    // main window was told to close, which is how the program ends.
    int closes = 0;

  protected:
    // The event is counted before the window sees it, so a close the window then refuses would
    // count too. The base filter returns false, which lets the event travel on; returning true
    // would swallow the close and change the behaviour under test.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) ++closes;
        return QObject::eventFilter(watched, event);
    }
};

// Uses the form's own focusWidget(), which remembers the child last given focus even when the
// window is not the active one, so the answer does not depend on a window manager. The null case
// gives a readable name for the comparison to print.
QString FocusName(QWidget* form) {
    return form->focusWidget() != nullptr ? form->focusWidget()->objectName() : QString("<none>");
}

// The titles of the boxes shown since `from`.
QStringList TitlesSince(const platform::FakeMessageBoxes& boxes, std::size_t from) {
    // The list of boxes grows over the whole life of the harness, so callers pass how many they
    // have already accounted for. With two boxes shown, a `from` of 1 gives just the second title,
    // and a `from` of 2 gives an empty list.
    QStringList titles;
    for (std::size_t i = from; i < boxes.Shown().size(); ++i)
        titles << QString::fromStdString(boxes.Shown()[i].title);
    return titles;
}

// Ann (slot 1, open) and Bob (slot 2), plain diaries of one past entry.
struct TwoDiaries : EntryWindowHarness {
    // The steps are chained with && because Open(1) needs both diaries to exist, and Ann must be
    // made first to get slot 1. The outcome goes into `ok`, since a failed check in a constructor
    // could not stop the test that builds it; each test therefore verifies `ok` before anything
    // else.
    explicit TwoDiaries(const char* annPassword = "") {
        ok = MakeDiary("Ann", {{"12-01-2026", "first"}},
                       [annPassword](core::DiaryHeader& h) {
                           h.Set(core::field::Password, annPassword);
                       }) &&
             MakeDiary("Bob", {{"12-02-2026", "bob's"}}) && Open(1);
    }
    bool ok = false;
};

// Ann (password "Secret") with one past entry, open, beside Bob; new seals
// take the cheapest derivation.
struct AnnToSeal : TwoDiaries {
    // The limits are set after the base has made and opened the diaries. That is early enough,
    // because Ann starts out plain and nothing is sealed until a test works the dialog.
    AnnToSeal() : TwoDiaries("Secret") { ctx.sealLimits = core::seal::TestLimits(); }
    // Reads the stored bytes afresh on each call, so a test can compare the file before and after
    // a step or search it for text that should no longer be readable.
    std::string File() { return fake.memoryFiles.Get(uitest::kDataFile); }
    // Judges by the header alone: a sealed diary carries asterisks where a plain one keeps its
    // password. Tests check this beside state.Seal, because the header and the session must agree.
    bool Sealed() { return HeaderField(core::field::Password) == "***************"; }
};

// The entry window's Change Password, `act` done on the dialog.
void ChangeThroughDialog(EntryWindowHarness& h, const ModalForms::Action& act) {
    // The script has to be laid before the menu command is triggered: the command returns only
    // once the dialog is finished, so there is no later moment at which to act on it.
    ModalForms forms;
    forms.Expect("frmNamePassword", act);
    h.Entry()->mnuPassword->trigger();
    // A failed check here returns from this helper only. A caller that goes on to rely on the
    // change has to look at QTest::currentTestFailed() itself.
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
}

// Seals Ann's diary through the dialog, the question answered Yes.
void SealThroughDialog(AnnToSeal& h) {
    // Queued before the dialog opens, because the question comes up inside the click on Save,
    // while the script's action is still running.
    h.fake.messages.WillAnswer(platform::Answer::Yes);
    ChangeThroughDialog(h, [](QWidget* f) {
        auto* box = ModalForms::Child<QCheckBox>(f, "chkSeal");
        // The box is usable although no new password has been typed: Ann already has one, and the
        // seal goes on under it. The new password boxes stay blank and the diary later still opens
        // with "secret".
        QVERIFY(box->isEnabled());
        QVERIFY(!box->isChecked());
        // A plain diary's dialog has no box for the current password at all. The box exists only
        // once the diary is sealed, as sealedDiaryChanges checks.
        QVERIFY(ModalForms::Child<QLineEdit>(f, "txtCurrentPassword") == nullptr);
        box->setChecked(true);
        QVERIFY(ModalForms::Click(f, "cmdNewOK"));
    });
}

// The controls Tab reaches from `from`, in order, `n` of them.
QStringList TabChain(QWidget* from, int n) {
    // Walks Qt's focus chain, a ring that holds every widget of the window, and keeps just the
    // ones Tab would stop at. `from` itself is not listed unless the walk comes round to it again.
    // The guard of 200 steps ends the loop when the ring has no such widget, and the shorter list
    // then fails the caller's comparison.
    QStringList names;
    QWidget* w = from;
    for (int guard = 0; names.size() < n && guard < 200; ++guard) {
        w = w->nextInFocusChain();
        // The policy is a set of bits, so testing for TabFocus also takes in StrongFocus, which
        // contains it. Visibility is asked relative to the window, so a control hidden on purpose
        // is skipped whether or not the window itself is on screen.
        if ((w->focusPolicy() & Qt::TabFocus) != 0 && w->isVisibleTo(from->window()) &&
            w->isEnabled())
            names << w->objectName();
    }
    return names;
}

// Opens Ann's diary through the open list and the password prompt with
// `typed`; a refusal leaves the open list, which is cancelled. Whether it
// went so.
bool OpenThroughList(EntryWindowHarness& h, const QString& typed, bool opens) {
    // Expects the diary closed beforehand; otherwise the slot and window checks at the end would
    // say nothing about this attempt. For a refusal the caller must also have queued an answer to
    // the box that reports the wrong password.
    ModalForms forms;
    forms.Expect("frmOpenDiary", [](QWidget* f) { QVERIFY(ModalForms::Click(f, "cmdOpen")); });
    forms.Expect("frmPassword", [typed](QWidget* f) {
        QVERIFY(ModalForms::Type(f, "txtPassword", typed));
        QVERIFY(ModalForms::Click(f, "cmdOK"));
    });
    // After a wrong password the flow returns to the open list, so the same form is expected a
    // second time and cancelled there. Without this step the flow would have nobody to end it.
    if (!opens)
        forms.Expect("frmOpenDiary",
                     [](QWidget* f) { QVERIFY(ModalForms::Click(f, "cmdCancel")); });
    h.main->RunOpenFlow();
    // Three things must hold together: the script ran as laid, slot 1 is open exactly when `opens`
    // is true, and the entry window exists exactly then. Comparing each state with `opens` covers
    // success and refusal in one expression.
    return forms.Problems().isEmpty() && (h.state.OpenSlot == 1) == opens &&
           (h.Entry() != nullptr) == opens;
}

}  // namespace

// QtTest runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for the slot of the same name. Each test builds its own harness or session as a local, so
// no diary, setting or message box carries over from one test or row to the next.
class AdminDialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void passwordBoxesShowStars();
    void picturesActLikeTheirButtons_data();
    void picturesActLikeTheirButtons();
    void changeNameAndPassword();
    void namePasswordRefusals_data();
    void namePasswordRefusals();
    void removeDiary();
    void backupToFloppy_data();
    void backupToFloppy();
    void backupShowsTheDriveAndTakesAnyFolder();
    void moveStorageDirectory();
    void storageDirectoryNamesTaken();
    void storageDirectoryAnswers_data();
    void storageDirectoryAnswers();
    void removeDiaryWithoutPassword();
    void folderBrowser();
    void storageDirectoryNotThere();
    void sealBoxFollowsThePassword();
    void sealThroughTheDialogThenWriteCloseAndReopen();
    void sealedDiaryChanges_data();
    void sealedDiaryChanges();
    void noAtTheSealQuestionChangesNothing();
    void aFailedSealingLeavesTheDiaryAsItWas_data();
    void aFailedSealingLeavesTheDiaryAsItWas();
};

void AdminDialogsTest::passwordBoxesShowStars() {
    // Ann is given a password because the removal dialog hides its password box for a diary that
    // has none.
    TwoDiaries h("pw");
    QVERIFY(h.ok);
    ui::frmNamePassword names(h.ctx, h.main.get());
    ui::frmRemoveDiary remove(h.ctx, h.main.get());
    // The limits of 55 here and 15 below are the widths to which the other tests fit the name and
    // the password in the header, so what can be typed also fits its field.
    QCOMPARE(names.txtNewName->maxLength(), 55);
    for (QLineEdit* box : {names.txtNewPassword, names.txtNewPassword2, remove.txtRemovePassword}) {
        QCOMPARE(box->maxLength(), 15);
        QTest::keyClicks(box, "secret");
        // displayText() is what the user sees, while text() would return the letters typed. Six
        // letters must show as six asterisks, not as the style's own password character.
        QCOMPARE(box->displayText(), QString("******"));
    }
}

// The last column is the dialog's expected outcome: a picture that saves must accept the dialog
// and one that cancels must reject it, as the push button beside it would.
void AdminDialogsTest::picturesActLikeTheirButtons_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("name and password, save") << "frmNamePassword"
                                             << "imgNewOK" << true;
    QTest::newRow("name and password, cancel") << "frmNamePassword"
                                               << "imgNewCancel" << false;
    QTest::newRow("remove, cancel") << "frmRemoveDiary"
                                    << "imgRemoveCancel" << false;
}

void AdminDialogsTest::picturesActLikeTheirButtons() {
    QFETCH(QString, form);
    QFETCH(QString, picture);
    QFETCH(bool, accepted);
    TwoDiaries h;
    QVERIFY(h.ok);
    std::unique_ptr<QDialog> dialog;
    if (form == "frmNamePassword")
        dialog = std::make_unique<ui::frmNamePassword>(h.ctx, h.main.get());
    else
        dialog = std::make_unique<ui::frmRemoveDiary>(h.ctx, h.main.get());
    // Shown without a modal loop, so control comes straight back and the test itself can deliver
    // the mouse click.
    dialog->show();
    auto* img = dialog->findChild<QAbstractButton*>(picture);
    QVERIFY(img != nullptr);
    QTest::mouseClick(img, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result() == QDialog::Accepted, accepted);
    // The cast is sound because the same comparison chose the type above. A result is present only
    // after Save; after Cancel the caller finds none and has nothing to apply.
    if (form == "frmNamePassword")
        QCOMPARE(static_cast<ui::frmNamePassword*>(dialog.get())->Result().has_value(), accepted);
    // Save with nothing changed must pass without a box: Ann's own name does not count as already
    // in use, and two blank passwords agree.
    QVERIFY(h.fake.messages.Shown().empty());
}

void AdminDialogsTest::changeNameAndPassword() {
    TwoDiaries h("old");
    QVERIFY(h.ok);
    ModalForms forms;
    forms.Expect("frmNamePassword", [](QWidget* f) {
        auto* name = ModalForms::Child<QLineEdit>(f, "txtNewName");
        QCOMPARE(name->text(), QString("Ann"));
        // The cursor stands behind the last letter, position 3 for "Ann", so that typing would add
        // to the name.
        QCOMPARE(name->cursorPosition(), 3);
        QVERIFY(ModalForms::Child<QLineEdit>(f, "txtNewPassword")->text().isEmpty());
        QVERIFY(ModalForms::Type(f, "txtNewName", "Ann Smith"));
        // The outer spaces are there on purpose. " new " and "new" must count as the same
        // password, and the header must end up with "new", so the spaces have to go before both
        // the comparison and the saving.
        QVERIFY(ModalForms::Type(f, "txtNewPassword", " new "));
        QVERIFY(ModalForms::Type(f, "txtNewPassword2", "new"));
        QVERIFY(ModalForms::Click(f, "cmdNewOK"));
    });
    h.Entry()->mnuPassword->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    QCOMPARE(h.HeaderField(core::field::OwnerName), core::FitRight("Ann Smith", 55));
    QCOMPARE(h.HeaderField(core::field::Password), core::FitRight("new", 15));
    // The open window takes the new name at once; the diary is not closed and opened again for it.
    QCOMPARE(h.Entry()->windowTitle(), QString("Ann Smith's Diary"));
    QVERIFY(h.fake.messages.Shown().empty());
}

// Each row breaks one rule and keeps the others, so the title shows which check refused. "bob"
// against the stored "Bob" shows that names are compared without regard to capitals, and two
// spaces count as no name.
void AdminDialogsTest::namePasswordRefusals_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("again");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("focus");
    QTest::newRow("blank name") << "  "
                                << "pw"
                                << "pw"
                                << "Invalid Name"
                                << "txtNewName";
    QTest::newRow("another owner's name") << "bob"
                                          << "pw"
                                          << "pw"
                                          << "Already In Use"
                                          << "txtNewName";
    QTest::newRow("passwords differ") << "Ann"
                                      << "abc"
                                      << "abd"
                                      << "Incorrectly Entered"
                                      << "txtNewPassword";
}

void AdminDialogsTest::namePasswordRefusals() {
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, again);
    QFETCH(QString, title);
    QFETCH(QString, focus);
    TwoDiaries h;
    QVERIFY(h.ok);
    // A copy, not a reference, so that the comparison at the end would notice a dialog that wrote
    // to the catalogue despite refusing.
    const std::string before = h.catalog.Slot(1).header;
    ui::frmNamePassword dialog(h.ctx, h.main.get());
    QVERIFY(ModalForms::Type(&dialog, "txtNewName", name));
    QVERIFY(ModalForms::Type(&dialog, "txtNewPassword", password));
    QVERIFY(ModalForms::Type(&dialog, "txtNewPassword2", again));
    dialog.cmdNewOK->click();
    QCOMPARE(TitlesSince(h.fake.messages, 0), QStringList{title});
    QCOMPARE(FocusName(&dialog), focus);
    // Without a result the caller has nothing to save, so a refusal must leave this empty and not
    // merely show a box.
    QVERIFY(!dialog.Result().has_value());
    // A refused password is typed again from scratch.
    QCOMPARE(dialog.txtNewPassword->text().isEmpty(), focus == "txtNewPassword");
    QCOMPARE(h.catalog.Slot(1).header, before);
}

// Three presses of Remove happen within one showing of the dialog: a wrong password, a right one
// answered No, and the same again answered Yes. The queued answers are used up in that order.
void AdminDialogsTest::removeDiary() {
    TwoDiaries h("Secret");
    QVERIFY(h.ok);
    // The companions of Ann's diary file. The first three must go with the diary, while the dbk
    // backup must outlive it. The content does not matter here, so each file just holds its
    // extension.
    for (const char* ext : {"qmp", "qmk", "qmb", "dbk"})
        h.fake.memoryFiles.Put(std::string("/diaries/D0000001.") + ext, ext);
    h.fake.messages.AnswerUnexpected(false);
    h.fake.messages.WillAnswer(platform::Answer::Ok);   // wrong password
    h.fake.messages.WillAnswer(platform::Answer::No);   // not sure
    h.fake.messages.WillAnswer(platform::Answer::Yes);  // sure
    ModalForms forms;
    forms.Expect("frmRemoveDiary", [&h](QWidget* f) {
        auto* form = static_cast<ui::frmRemoveDiary*>(f);
        QCOMPARE(form->lblRemove->text(),
                 QString("Please verify your password below, then click 'Remove'."));
        // The open prompt takes any capitals; removing does not.
        QVERIFY(ModalForms::Type(f, "txtRemovePassword", "secret"));
        form->cmdRemoveOK->click();
        QCOMPARE(TitlesSince(h.fake.messages, 0), QStringList{"Invalid Password"});
        QVERIFY(form->txtRemovePassword->text().isEmpty());
        // Both the refusal and the No below put the focus on Cancel, so that a stray Enter or
        // Space does not press Remove again.
        QCOMPARE(FocusName(f), QString("cmdRemoveCancel"));
        // Spaces around the password are ignored, though capitals are not: " Secret " passes where
        // "secret" failed.
        QVERIFY(ModalForms::Type(f, "txtRemovePassword", " Secret "));
        form->cmdRemoveOK->click();
        QCOMPARE(FocusName(f), QString("cmdRemoveCancel"));
        QVERIFY(form->isVisible());
        // Nothing is typed again before this press. After a No the password stays in its box, so
        // the question comes straight up a second time.
        form->cmdRemoveOK->click();
    });
    h.Entry()->mnuRemoveDiary->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    // Counting from 1 skips the "Invalid Password" box already checked inside the dialog.
    QCOMPARE(TitlesSince(h.fake.messages, 1), (QStringList{"Are You Sure?", "Are You Sure?"}));
    QCOMPARE(h.fake.messages.Shown()[1].text,
             std::string("Are you sure you want to PERMANENTLY remove Ann's diary from your "
                         "computer's hard drive?"));
    QVERIFY(h.ctx.entry == nullptr);
    QCOMPARE(h.state.OpenSlot, 0);
    // The catalogue closes the gap: Bob moves from slot 2 to slot 1 but keeps his file
    // D0000002.qmd. A slot number held across a removal may therefore point at another diary.
    QCOMPARE(h.catalog.count, 1);
    QCOMPARE(h.catalog.Slot(1).fileName, std::string("D0000002.qmd"));
    for (const char* ext : {"qmd", "qmp", "qmk", "qmb"})
        QVERIFY2(!h.fake.memoryFiles.Exists(std::string("/diaries/D0000001.") + ext), ext);
    QVERIFY(h.fake.memoryFiles.Exists("/diaries/D0000001.dbk"));
    QCOMPARE(h.main->lblDate->text(), QString("No Diary In Use"));
    // With no diary in use, these two toolbar buttons must be available again.
    QVERIFY(h.main->ToolbarButtonEnabled(1));
    QVERIFY(h.main->ToolbarButtonEnabled(2));
}

void AdminDialogsTest::backupToFloppy_data() {
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("focus");
    QTest::newRow("copied") << false << "Backed-Up"
                            << "";
    QTest::newRow("disk full") << true << "Disk Full"
                               << "cmdBackupCancel";
}

void AdminDialogsTest::backupToFloppy() {
    QFETCH(bool, diskFull);
    QFETCH(QString, title);
    QFETCH(QString, focus);
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Ann", {{"12-01-2026", "first"}}));
    QVERIFY(h.Open(1));
    // The directory is made first and then put behind B:. Drive A: is left without a disk, which
    // gives the dialog its "Disk Not Ready" case.
    h.fake.memoryFiles.AddDirectory("/floppy/");
    h.fake.drives.Insert("B:", "/floppy/");
    ModalForms forms;
    forms.Expect("frmBackup", [&](QWidget* f) {
        auto* form = static_cast<ui::frmBackup*>(f);
        QCOMPARE(form->cboDrive->currentText(), QString("A:"));
        QCOMPARE(form->cboDrive->count(), 2);
        // No disk in A: the user may put one in and press Backup again.
        form->cmdBackupOK->click();
        QCOMPARE(TitlesSince(h.fake.messages, 0), QStringList{"Disk Not Ready"});
        QCOMPARE(FocusName(f), QString("cmdBackupOK"));
        form->cboDrive->setCurrentText("B:");
        // Armed just before the press, after the diary has been made and opened, so that the
        // backup copy is what meets the failing write.
        if (diskFull) h.fake.memoryFiles.FailWritesAfter(100);
        form->cmdBackupOK->click();
        QCOMPARE(TitlesSince(h.fake.messages, 1), QStringList{title});
        // A full disk leaves the dialog open for another try, so the script has to cancel it or
        // the menu command would not return. After a good copy the dialog closes by itself.
        if (diskFull) {
            QCOMPARE(FocusName(f), focus);
            QVERIFY(form->isVisible());
            form->cmdBackupCancel->click();
        }
    });
    h.Entry()->mnuBackUp->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    // A copy cut short by the full disk must not stay behind, where it could be taken for a usable
    // backup.
    QCOMPARE(h.fake.memoryFiles.Exists("/floppy/D0000001.dbk"), !diskFull);
    if (!diskFull)
        QCOMPARE(h.fake.memoryFiles.Get("/floppy/D0000001.dbk"),
                 h.fake.memoryFiles.Get(uitest::kDataFile));
    // Backing up, whether it works or not, does not close the diary.
    QVERIFY(h.ctx.entry != nullptr);
}

// The drive list says where each drive leads, and "Folder..." opens the
// directory chooser; the folder chosen joins the list and takes the copy.
void AdminDialogsTest::backupShowsTheDriveAndTakesAnyFolder() {
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Ann", {{"12-01-2026", "first"}}));
    QVERIFY(h.Open(1));
    h.fake.memoryFiles.AddDirectory("/stick/");
    h.fake.drives.Insert("A:", "/stick/");
    // The chooser is Qt's file dialog and browses the real disk, while the copy goes to the files
    // in memory. The chosen folder therefore has to exist in both places under the same path.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString chosen = QDir(folder.path()).absolutePath();
    // absolutePath() gives no trailing slash, while the directories in memory are named with one,
    // hence the slash added here and again for the copy's path further down.
    h.fake.memoryFiles.AddDirectory(chosen.toStdString() + "/");
    ModalForms forms;
    forms.Expect("frmBackup", [&](QWidget* f) {
        auto* form = static_cast<ui::frmBackup*>(f);
        QCOMPARE(form->lblDriveDir->text(), QString("/stick/"));
        form->cboDrive->setCurrentText("B:");
        // Drive B: holds no disk, so there is no place to show and the label goes blank.
        QCOMPARE(form->lblDriveDir->text(), QString());
        form->cmdBackupFolder->click();
        // The two drives plus the chosen folder make three entries. The folder is also selected,
        // so Backup can be pressed next.
        QCOMPARE(form->cboDrive->count(), 3);
        QCOMPARE(form->cboDrive->currentData().toString(), chosen);
        QCOMPARE(form->lblDriveDir->toolTip(), chosen);
        // The whole folder shows, the dialog grown to hold it.
        QVERIFY(form->lblDriveDir->width() >=
                form->lblDriveDir->fontMetrics().horizontalAdvance(form->lblDriveDir->text()));
        QVERIFY(form->cboDrive->width() >= form->cboDrive->sizeHint().width());
        QCOMPARE(FocusName(f), QString("cmdBackupOK"));
        form->cmdBackupOK->click();
    });
    // This dialog opens during the click on "Folder..." while the first action is still running.
    // It is the second form to appear, so it is expected second, and both are laid before the
    // command starts.
    forms.Expect("dlgBackupFolder", [&](QWidget* f) {
        auto* chooser = static_cast<QFileDialog*>(f);
        QCOMPARE(chooser->windowTitle(), QString("Backup To Folder"));
        QCOMPARE(chooser->fileMode(), QFileDialog::Directory);
        chooser->setDirectory(chosen);
        // accept() is protected in QFileDialog but public in QDialog. The call through the base
        // class is virtual, so the file dialog's own handling still runs.
        static_cast<QDialog*>(chooser)->accept();
    });
    h.Entry()->mnuBackUp->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    QCOMPARE(TitlesSince(h.fake.messages, 0), QStringList{"Backed-Up"});
    const std::string copy = chosen.toStdString() + "/D0000001.dbk";
    QVERIFY(h.fake.memoryFiles.Exists(copy));
    QCOMPARE(h.fake.memoryFiles.Get(copy), h.fake.memoryFiles.Get(uitest::kDataFile));
    // Drive A: was ready the whole time, so this shows that the copy went to the folder chosen and
    // not to the first usable drive.
    QVERIFY(!h.fake.memoryFiles.Exists("/stick/D0000001.dbk"));
}

void AdminDialogsTest::moveStorageDirectory() {
    TwoDiaries h;
    QVERIFY(h.ok);
    CloseCounter counter;
    h.main->installEventFilter(&counter);
    h.fake.memoryFiles.AddDirectory("/new/");
    h.fake.memoryFiles.Put("/diaries/D0000001.dbk", "backup");
    // A file that belongs to no diary, put there to show that the move takes the diaries' files
    // and not the whole directory.
    h.fake.memoryFiles.Put("/diaries/notes.txt", "not a diary's");
    h.fake.messages.AnswerUnexpected(false);
    h.fake.messages.WillAnswer(platform::Answer::Yes);  // proceed
    h.fake.messages.WillAnswer(platform::Answer::Yes);  // move the files
    ModalForms forms;
    forms.Expect("frmDirectory", [](QWidget* f) {
        auto* form = static_cast<ui::frmDirectory*>(f);
        QCOMPARE(form->lblDirectory->text(), QString("/diaries/"));
        QCOMPARE(FocusName(f), QString("cmdDirectoriesOK"));
        // Given without its final slash. The setting checked below must read "/new/", so the slash
        // is added before the directory is stored.
        form->SetChosenDirectory("/new");
        form->cmdDirectoriesOK->click();
    });
    h.Entry()->mnuDirectories->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    QCOMPARE(TitlesSince(h.fake.messages, 0), (QStringList{"Proceed?", "Move Files Now?"}));
    QCOMPARE(h.fake.settings.Get("FileAccess", "Directory", ""), std::string("/new/"));
    std::vector<std::string> moved = h.fake.memoryFiles.List("/new/", "");
    // Sorted because the check is about which files arrived, not about the order in which the file
    // system lists them.
    std::sort(moved.begin(), moved.end());
    QCOMPARE(moved, (std::vector<std::string>{"D0000001.dbk", "D0000001.qmd", "D0000002.qmd"}));
    QCOMPARE(h.fake.memoryFiles.List("/diaries/", ""), std::vector<std::string>{"notes.txt"});
    // The diary was closed with its closing work, and the program ends.
    QVERIFY(h.ctx.entry == nullptr);
    QCOMPARE(counter.closes, 1);
}

void AdminDialogsTest::storageDirectoryNamesTaken() {
    TwoDiaries h;
    QVERIFY(h.ok);
    h.fake.memoryFiles.AddDirectory("/new/");
    // One clash, on the second diary's file, is enough to stop the whole move: Ann's file has no
    // namesake in the new directory and must stay where it is all the same.
    h.fake.memoryFiles.Put("/new/D0000002.qmd", "someone else's");
    h.fake.messages.AnswerUnexpected(false);
    h.fake.messages.WillAnswer(platform::Answer::Yes);  // proceed
    h.fake.messages.WillAnswer(platform::Answer::Yes);  // move the files
    h.fake.messages.WillAnswer(platform::Answer::Ok);   // names taken
    ModalForms forms;
    forms.Expect("frmDirectory", [](QWidget* f) {
        auto* form = static_cast<ui::frmDirectory*>(f);
        form->SetChosenDirectory("/new/");
        form->cmdDirectoriesOK->click();
    });
    // After the refusal the dialog comes back, ready to be cancelled.
    forms.Expect("frmDirectory", [&h](QWidget* f) {
        auto* form = static_cast<ui::frmDirectory*>(f);
        QCOMPARE(FocusName(f), QString("cmdDirectoriesCancel"));
        // Counting from 2 passes over the two questions and leaves just the refusal.
        QCOMPARE(TitlesSince(h.fake.messages, 2), QStringList{"Files Already There"});
        QCOMPARE(form->lblDirectory->text(), QString("/new/"));
        form->cmdDirectoriesCancel->click();
    });
    h.Entry()->mnuDirectories->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    QCOMPARE(h.fake.memoryFiles.Get("/new/D0000002.qmd"), std::string("someone else's"));
    QVERIFY(h.fake.memoryFiles.Exists("/diaries/D0000001.qmd"));
    QVERIFY(h.fake.memoryFiles.Exists("/diaries/D0000002.qmd"));
    // The setting must be absent, not merely unchanged: had it been written, the next start would
    // look in "/new/" while the diaries still lie in "/diaries/".
    QVERIFY(!h.fake.settings.Has("FileAccess", "Directory"));
    // The diary was closed before the move was tried, and cancelling afterwards does not open it
    // again.
    QVERIFY(h.ctx.entry == nullptr);
}

// In each row the answers match the titles one for one. The `moved` column is false throughout,
// since these rows cover the ways in which no file ends up in the new directory;
// moveStorageDirectory covers the move that succeeds.
void AdminDialogsTest::storageDirectoryAnswers_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QList<int>>("answers");  // platform::Answer, in order
    QTest::addColumn<bool>("diskFills");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("diaryOpen");
    QTest::addColumn<bool>("dialogStays");
    QTest::addColumn<QString>("setting");  // empty: not written
    QTest::addColumn<bool>("moved");
    QTest::addColumn<int>("closes");
    QTest::addColumn<bool>("settingRefused");  // the settings store cannot be written
    // Answers travel as int because a QList<int> needs no type registration to sit in a test
    // column. They are cast back to platform::Answer where they are queued.
    const int yes = int(platform::Answer::Yes), no = int(platform::Answer::No),
              ok = int(platform::Answer::Ok), cancel = int(platform::Answer::Cancel);
    // "/diaries" and the current "/diaries/" are the same directory, so no question comes, the
    // diary stays open and the dialog just closes.
    QTest::newRow("unchanged directory just closes")
        << "/diaries" << QList<int>{} << false << QStringList{} << true << false << "" << false << 0
        << false;
    QTest::newRow("no to proceed keeps the diary open")
        << "/new/" << QList<int>{no} << false << QStringList{"Proceed?"} << true << true << ""
        << false << 0 << false;
    QTest::newRow("moving declined, note cancelled")
        << "/new/" << QList<int>{yes, no, cancel} << false
        << QStringList{"Proceed?", "Move Files Now?", "NOTE:"} << false << true << "" << false << 0
        << false;
    // The one row that writes the setting. The user takes on moving the files, so they stay in
    // "/diaries/", the new path is stored and the main window closes once.
    QTest::newRow("moving declined, note taken")
        << "/new/" << QList<int>{yes, no, ok} << false
        << QStringList{"Proceed?", "Move Files Now?", "NOTE:"} << false << false << "/new/" << false
        << 1 << false;
    // Unlike a refused setting, a full disk neither ends the program nor brings the dialog back:
    // the diary is closed, the files are where they were and no close is counted.
    QTest::newRow("disk fills while moving")
        << "/new/" << QList<int>{yes, yes, ok} << true
        << QStringList{"Proceed?", "Move Files Now?", "Disk Full"} << false << false << "" << false
        << 0 << false;
    // A setting the store refused is not a success; the
    // files go back where the next start looks, and the program ends.
    QTest::newRow("setting refused after moving")
        << "/new/" << QList<int>{yes, yes, ok} << false
        << QStringList{"Proceed?", "Move Files Now?", "Fatal Disk/File Access Error"} << false
        << false << "" << false << 1 << true;
    QTest::newRow("setting refused, moving declined")
        << "/new/" << QList<int>{yes, no, ok, ok} << false
        << QStringList{"Proceed?", "Move Files Now?", "NOTE:", "Fatal Disk/File Access Error"}
        << false << false << "" << false << 1 << true;
}

void AdminDialogsTest::storageDirectoryAnswers() {
    QFETCH(QString, chosen);
    QFETCH(QList<int>, answers);
    QFETCH(bool, diskFills);
    QFETCH(QStringList, titles);
    QFETCH(bool, diaryOpen);
    QFETCH(bool, dialogStays);
    QFETCH(QString, setting);
    QFETCH(bool, moved);
    QFETCH(int, closes);
    QFETCH(bool, settingRefused);
    TwoDiaries h;
    QVERIFY(h.ok);
    CloseCounter counter;
    h.main->installEventFilter(&counter);
    h.fake.memoryFiles.AddDirectory("/new/");
    if (settingRefused) h.fake.settings.FailWrites();
    h.fake.messages.AnswerUnexpected(false);
    for (int answer : answers) h.fake.messages.WillAnswer(platform::Answer(answer));
    // Only the question whether to go on is asked over the dialog; the rest
    // are asked with it out of sight.
    QStringList askedOverTheDialog;
    // Runs as each box comes up and notes its title if the directory dialog is visible at that
    // moment. The dialog is found by its object name among the top-level windows, because a box
    // may come after the scripted action has returned.
    h.fake.messages.OnShow([&](const platform::Message& message) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmDirectory" && w->isVisible())
                askedOverTheDialog << QString::fromStdString(message.title);
    });
    ModalForms forms;
    forms.Expect("frmDirectory", [&](QWidget* f) {
        auto* form = static_cast<ui::frmDirectory*>(f);
        form->SetChosenDirectory(chosen.toStdString());
        // Only the second diary's file fails. If Ann's file has already been moved by then, it has
        // to be brought back, which the checks at the end confirm.
        if (diskFills) h.fake.memoryFiles.FailPath("/new/D0000002.qmd", FileError::DiskFull);
        form->cmdDirectoriesOK->click();
        // Refused at once, the dialog simply stays.
        if (dialogStays && titles.size() == 1) {
            QVERIFY(form->isVisible());
            QCOMPARE(FocusName(f), QString("cmdDirectoriesCancel"));
            form->cmdDirectoriesCancel->click();
        }
    });
    // Later answers that keep the change unsaved bring the dialog back.
    if (dialogStays && titles.size() > 1)
        forms.Expect("frmDirectory", [&](QWidget* f) {
            QCOMPARE(FocusName(f), QString("cmdDirectoriesCancel"));
            static_cast<ui::frmDirectory*>(f)->cmdDirectoriesCancel->click();
        });
    h.Entry()->mnuDirectories->trigger();
    // The made-up failure is lifted before the checks below look at the files, so that they report
    // what is stored and not the failure.
    h.fake.memoryFiles.ClearFailures();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    QCOMPARE(TitlesSince(h.fake.messages, 0), titles);
    // mid(0, 1) yields the first title, or an empty list for the row without any box, so every row
    // can use the same comparison.
    QCOMPARE(askedOverTheDialog, titles.mid(0, 1));
    // The callback holds references to locals of this test. The harness was built before the list
    // of titles and so outlives it; taking the callback away keeps a late box from writing to a
    // list that is gone.
    h.fake.messages.OnShow({});
    QCOMPARE(h.ctx.entry != nullptr, diaryOpen);
    QCOMPARE(QString::fromStdString(h.fake.settings.Get("FileAccess", "Directory", "")), setting);
    QCOMPARE(h.fake.memoryFiles.Exists("/new/D0000001.qmd"), moved);
    // True for every row: whatever was answered or failed, both diaries are still complete in the
    // old directory, and the new one holds nothing, not even a partial file.
    QVERIFY(h.fake.memoryFiles.Exists("/diaries/D0000001.qmd"));
    QVERIFY(h.fake.memoryFiles.Exists("/diaries/D0000002.qmd"));
    QVERIFY(h.fake.memoryFiles.List("/new/", "").empty());
    QCOMPARE(counter.closes, closes);
}

void AdminDialogsTest::removeDiaryWithoutPassword() {
    TwoDiaries h;
    QVERIFY(h.ok);
    h.fake.messages.AnswerUnexpected(false);
    h.fake.messages.WillAnswer(platform::Answer::Yes);
    ModalForms forms;
    forms.Expect("frmRemoveDiary", [](QWidget* f) {
        auto* form = static_cast<ui::frmRemoveDiary*>(f);
        QCOMPARE(form->lblRemove->text(),
                 QString("Click 'Remove' to permanently remove your diary file from your hard "
                         "drive."));
        // isVisibleTo asks whether the box would show along with its form, so this tests that the
        // box itself was hidden.
        QVERIFY(!form->txtRemovePassword->isVisibleTo(form));
        // With no password to verify, the question is the only thing between this press and the
        // removal, so a single queued answer is enough.
        form->cmdRemoveOK->click();
    });
    h.Entry()->mnuRemoveDiary->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    QCOMPARE(TitlesSince(h.fake.messages, 0), QStringList{"Are You Sure?"});
    QCOMPARE(h.catalog.count, 1);
    QVERIFY(!h.fake.memoryFiles.Exists("/diaries/D0000001.qmd"));
}

void AdminDialogsTest::folderBrowser() {
    QTemporaryDir root;
    QTemporaryDir floppy;
    // The browser reads the real disk, so real folders are used: "one" to start in, "two" to go on
    // to, and an empty diary file for the file list to show.
    QVERIFY(QDir(root.path()).mkpath("one/two"));
    QFile file(root.filePath("one/D0000001.qmd"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    testsupport::FakeSession s;
    s.fake.messages.AnswerUnexpected();
    // The session's paths end in a slash and the tree's do not, so the start is given with one,
    // TreePath() is compared without, and the slash must be back in Chosen().
    const std::string start = root.filePath("one").toStdString() + "/";
    ui::frmNewDir browser(s.ctx, start);
    QCOMPARE(browser.TreePath(), root.filePath("one"));
    // Polled rather than compared once, because the file list may be filled a little after the
    // browser is built.
    QTRY_COMPARE(browser.filSelectDir->model()->rowCount(browser.filSelectDir->rootIndex()), 1);

    // A drive that cannot be read: the tree stays as it was.
    browser.drvSelectDir->setCurrentText("A:");
    QCOMPARE(s.fake.messages.Shown().size(), std::size_t{1});
    QCOMPARE(s.fake.messages.Shown()[0].text, std::string("Disk not ready."));
    QCOMPARE(s.fake.messages.Shown()[0].title, std::string("Error"));
    // The drive box must fall back to what it showed before. Otherwise it would name a drive that
    // the tree does not show, and choosing A: again further down would be no change.
    QVERIFY(browser.drvSelectDir->currentText() != "A:");
    QCOMPARE(browser.TreePath(), root.filePath("one"));

    // With a disk now in the drive, the same choice that failed above has to lead into its folder.
    s.fake.drives.Insert("A:", floppy.path().toStdString() + "/");
    browser.drvSelectDir->setCurrentText("A:");
    QCOMPARE(browser.TreePath(), floppy.path());
    browser.ShowDirectory(root.filePath("one/two"));
    browser.cmdSelectDirOK->click();
    QVERIFY(browser.Chosen().has_value());
    QCOMPARE(QString::fromStdString(*browser.Chosen()), root.filePath("one/two") + "/");

    // Each button answers to its own Alt key: "Change" and "Cancel" both
    // on Alt+C let the key press the wrong one.
    QMap<QChar, QString> keys;
    for (QAbstractButton* b : browser.findChildren<QAbstractButton*>()) {
        const qsizetype amp = b->text().indexOf('&');
        // Passes over buttons without a marked letter, and those whose '&' is the last character,
        // where reading the next one would run past the end.
        if (amp < 0 || amp + 1 >= b->text().size()) continue;
        // Alt keys make no difference between capitals and small letters, so "&Change" and
        // "&cancel" would clash and must share one map key.
        const QChar key = b->text().at(amp + 1).toLower();
        QVERIFY2(!keys.contains(key), qPrintable(keys.value(key) + " and " + b->text()));
        keys.insert(key, b->text());
    }
    // text() returns a copy, so taking out the '&' leaves the button itself as it is.
    QCOMPARE(browser.cmdSelectDirOK->text().remove('&'), QString("Change"));
}

void AdminDialogsTest::storageDirectoryNotThere() {
    EntryWindowHarness h;
    // The harness comes with a storage directory already set. Clearing it makes Load() look up the
    // stored setting, which is what this test is about.
    h.state.StorageDir.clear();
    // This directory is never added to the files in memory, which is what makes it a directory
    // that is gone.
    h.fake.settings.Set("FileAccess", "Directory", "/media/usb/diaries/");
    // This run falls back to the user's data directory.
    h.fake.memoryFiles.AddDirectory(platform::UserDataDirectory());
    h.main = std::make_unique<ui::mdiQMMain>(h.ctx);
    // The context needs its pointer to the new window before Load() runs. The harness owns the
    // window; the context only refers to it.
    h.ctx.main = h.main.get();
    QVERIFY(h.main->Load());
    QCOMPARE(h.state.StorageDir, platform::UserDataDirectory());
    QCOMPARE(TitlesSince(h.fake.messages, 0), QStringList{"Storage Directory Not Found"});
    // The fallback holds for this run only. Writing it to the settings would lose the user's own
    // choice, and the drive would not be found again once it is back.
    QCOMPARE(h.fake.settings.Get("FileAccess", "Directory", ""),
             std::string("/media/usb/diaries/"));
}

void AdminDialogsTest::sealBoxFollowsThePassword() {
    TwoDiaries h;
    QVERIFY(h.ok);
    // The third argument asks for the seal box. Ann has no password here, so there is nothing to
    // seal under and the box starts out disabled.
    ui::frmNamePassword dialog(h.ctx, h.main.get(), true);
    QVERIFY(!dialog.chkSeal->isEnabled());
    QTest::keyClicks(dialog.txtNewPassword, "pw");
    QVERIFY(dialog.chkSeal->isEnabled());
    dialog.chkSeal->setChecked(true);
    dialog.txtNewPassword->clear();
    QVERIFY(!dialog.chkSeal->isEnabled());
    // Clearing the password must also take the tick away, not just disable the box: a tick left
    // behind could ask for a seal without a password.
    QVERIFY(!dialog.chkSeal->isChecked());
    QCOMPARE(dialog.lblSealWarning->text(),
             QString("A sealed diary opens only with its password: if you forget it, nobody can "
                     "recover it. Earlier versions of the program cannot open a sealed diary. "
                     "Capitals in the password do not matter."));
    // The preferences' dialog has no seal box.
    ui::frmNamePassword plain(h.ctx, h.main.get());
    // In a dialog built without the seal box the member is null, so code that reads it has to
    // check first.
    QVERIFY(plain.chkSeal == nullptr);
    QVERIFY(plain.findChild<QCheckBox*>() == nullptr);
}

void AdminDialogsTest::sealThroughTheDialogThenWriteCloseAndReopen() {
    AnnToSeal h;
    QVERIFY(h.ok);
    // Establishes that a plain diary's text can be read in the file. Without this, not finding
    // "first" after the sealing would prove nothing.
    QVERIFY(h.File().find("first") != std::string::npos);
    // Today's entry, typed before Change Password, is saved before the seal.
    QTest::keyClicks(h.Entry()->txtEntry, "Before");
    SealThroughDialog(h);
    // The helper's failed checks do not stop this function, and the steps below make sense only
    // for a sealed diary.
    if (QTest::currentTestFailed()) return;
    QCOMPARE(TitlesSince(h.fake.messages, 0), (QStringList{"Seal Diary?"}));
    const platform::Message& question = h.fake.messages.Shown()[0];
    QCOMPARE(question.title, std::string("Seal Diary?"));
    QCOMPARE(question.text,
             std::string("Seal this diary now?\n\nIf you forget the password, nobody can open the "
                         "diary again: a forgotten password cannot be recovered.\n\nEarlier "
                         "versions of the program cannot open a sealed diary."));
    QCOMPARE(question.buttons, platform::Buttons::YesNo);
    QVERIFY(h.Sealed());
    QVERIFY(h.state.Seal != nullptr);
    QVERIFY(h.File().find("first") == std::string::npos);
    // This companion file appears with the sealing; a diary whose sealing was answered No has
    // none.
    QVERIFY(h.fake.memoryFiles.Exists("/diaries/D0000001.qmv"));

    QVERIFY(h.File().find("Before") == std::string::npos);
    // Record 3 is today's entry, after "first" in record 2. Reading it through the session's seal
    // shows that the text was saved and can be recovered, whereas its absence from the raw file
    // would also fit a text that was lost.
    auto today = core::ReadEntry(h.platform.files, core::DiaryRefOf(h.session), 3);
    QVERIFY(today.Ok() && today->decipher.Ok());
    QCOMPARE(today->entry.text, std::string("Before"));
    // The open diary goes on: today's entry is written, sealed at closing.
    QPlainTextEdit* edit = h.Entry()->txtEntry;
    // Typing goes in at the cursor, so it is moved to the end first; the text expected after
    // reopening is "Before" followed by the new words.
    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, " written after sealing");
    // The closing asks about the change to the saved text, and saves it.
    h.fake.messages.WillAnswer(platform::Answer::Yes);
    h.Entry()->CloseDiary();
    // Closing must drop the session's seal, so that reopening has to get it again from the
    // password typed.
    QVERIFY(h.state.Seal == nullptr);
    // The password was set as "Secret" and is typed here as "secret", as the dialog's warning says
    // capitals do not matter.
    QVERIFY(OpenThroughList(h, "secret", true));
    QVERIFY(h.File().find("written") == std::string::npos);
    // The password itself must not be left readable in the file either, now that the header shows
    // asterisks in its place.
    QVERIFY(h.File().find("Secret") == std::string::npos);
    QVERIFY(h.state.Seal != nullptr);
    QCOMPARE(h.Entry()->txtEntry->toPlainText(), QString("Before written after sealing"));
    // The entry written before the sealing must still be readable, not just the one added since.
    h.Entry()->ShowRecord(2);
    QCOMPARE(h.Entry()->txtEntry->toPlainText(), QString("first"));
    QCOMPARE(TitlesSince(h.fake.messages, 1), QStringList{"Save?"});
}

// The first two rows succeed and the last two are refused. For the refused ones `opensWith` is the
// old password and `refusedWith` something that must not work, such as "lock" in the third row,
// where the attempted change must have left no trace.
void AdminDialogsTest::sealedDiaryChanges_data() {
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("keepSealed");
    QTest::addColumn<bool>("sealedAfter");
    QTest::addColumn<QString>("opensWith");
    QTest::addColumn<QString>("refusedWith");
    QTest::addColumn<QString>("shown");  // the title of the box after Save
    QTest::newRow("a new password") << "SECRET"
                                    << "Lock" << true << true << "lock"
                                    << "secret"
                                    << "";
    QTest::newRow("unsealed, with a password") << "secret"
                                               << "Plain" << false << false << "plain"
                                               << "secret"
                                               << "";
    QTest::newRow("a wrong current password") << "Secrets"
                                              << "Lock" << true << true << "secret"
                                              << "lock"
                                              << "Invalid Password";
    QTest::newRow("no current password") << ""
                                         << "" << false << true << "secret"
                                         << "Secrets"
                                         << "Current Password Needed";
}

void AdminDialogsTest::sealedDiaryChanges() {
    QFETCH(QString, current);
    QFETCH(QString, password);
    QFETCH(bool, keepSealed);
    QFETCH(bool, sealedAfter);
    QFETCH(QString, opensWith);
    QFETCH(QString, refusedWith);
    QFETCH(QString, shown);
    AnnToSeal h;
    QVERIFY(h.ok);
    SealThroughDialog(h);
    if (QTest::currentTestFailed()) return;
    // Sealing has already shown its question, so the boxes are counted from here on.
    const std::size_t before = h.fake.messages.Shown().size();
    if (!shown.isEmpty()) h.fake.messages.WillAnswer(platform::Answer::Ok);
    ChangeThroughDialog(h, [&](QWidget* f) {
        auto* dialog = static_cast<ui::frmNamePassword*>(f);
        QVERIFY(dialog->chkSeal->isChecked());
        QVERIFY(dialog->txtCurrentPassword != nullptr);
        // Tab goes down the boxes to the seal box before it reaches Save.
        QCOMPARE(TabChain(dialog->txtNewName, 5),
                 (QStringList{"txtCurrentPassword", "txtNewPassword", "txtNewPassword2", "chkSeal",
                              "cmdNewOK"}));
        dialog->chkSeal->setChecked(keepSealed);
        QVERIFY(ModalForms::Type(f, "txtCurrentPassword", current));
        QVERIFY(ModalForms::Type(f, "txtNewPassword", password));
        QVERIFY(ModalForms::Type(f, "txtNewPassword2", password));
        dialog->cmdNewOK->click();
        // In the rows that succeed, Save has closed the dialog and there is nothing left to check
        // or cancel in it.
        if (shown.isEmpty()) return;
        // Refused: the dialog stays, the current password to type again.
        QVERIFY(dialog->isVisible());
        QCOMPARE(FocusName(dialog), QString("txtCurrentPassword"));
        dialog->cmdNewCancel->click();
    });
    if (QTest::currentTestFailed()) return;
    // For the rows that succeed this list is empty: neither a new password nor unsealing asks the
    // seal question again.
    QCOMPARE(TitlesSince(h.fake.messages, before),
             shown.isEmpty() ? QStringList{} : QStringList{shown});
    QCOMPARE(h.Sealed(), sealedAfter);
    QCOMPARE(h.state.Seal != nullptr, sealedAfter);
    if (!sealedAfter)
        QCOMPARE(h.HeaderField(core::field::Password), core::FitRight(password.toStdString(), 15));
    // The diary goes on being written, then opens with its password only.
    QTest::keyClicks(h.Entry()->txtEntry, "More");
    h.Entry()->CloseDiary();
    h.fake.messages.WillAnswer(platform::Answer::Ok);
    // The refusal is tried first, while the diary is closed. After a successful opening the check
    // that nothing is open could not hold.
    QVERIFY(OpenThroughList(h, refusedWith, false));
    QCOMPARE(h.fake.messages.Shown().back().text,
             std::string("Incorrect Password. Access Denied."));
    QVERIFY(OpenThroughList(h, opensWith, true));
    QCOMPARE(h.Entry()->txtEntry->toPlainText(), QString("More"));
    // One comparison for both kinds: in a sealed diary "More" must not be found in the file, and
    // in an unsealed one it must be.
    QCOMPARE(h.File().find("More") == std::string::npos, sealedAfter);
}

void AdminDialogsTest::noAtTheSealQuestionChangesNothing() {
    AnnToSeal h;
    QVERIFY(h.ok);
    // Both the file and the catalogue's copy of the header are kept for comparison, because a
    // change could reach one without the other.
    const std::string file = h.File();
    const std::string header = h.catalog.Slot(1).header;
    h.fake.messages.WillAnswer(platform::Answer::No);
    ChangeThroughDialog(h, [](QWidget* f) {
        auto* dialog = static_cast<ui::frmNamePassword*>(f);
        // The name is changed along with the seal so that the test also catches a half-done save:
        // a No must hold back the new name too, not just the sealing.
        QVERIFY(ModalForms::Type(f, "txtNewName", "Ann Smith"));
        dialog->chkSeal->setChecked(true);
        dialog->cmdNewOK->click();
        // Back in the dialog, which Cancel leaves.
        QVERIFY(dialog->isVisible());
        QCOMPARE(FocusName(dialog), QString("chkSeal"));
        dialog->cmdNewCancel->click();
    });
    QCOMPARE(TitlesSince(h.fake.messages, 0), QStringList{"Seal Diary?"});
    QCOMPARE(h.File(), file);
    QCOMPARE(h.catalog.Slot(1).header, header);
    QVERIFY(!h.fake.memoryFiles.Exists("/diaries/D0000001.qmv"));
    QVERIFY(h.state.Seal == nullptr);
    QCOMPARE(h.Entry()->windowTitle(), QString("Ann's Diary"));
}

// The operation numbers follow the order in which sealing goes through its file operations. If
// that order changes, the failure lands on another step and the rows need new numbers.
void AdminDialogsTest::aFailedSealingLeavesTheDiaryAsItWas_data() {
    QTest::addColumn<int>("operation");  // counted from Save
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("the diary cannot be read")
        << 1 << static_cast<int>(FileError::DeviceIo) << "Error  57"
        << "An unexpected error has occured while trying to access your diary. Your diary may be "
           "corrupted.";
    QTest::newRow("the disk fills while the sealed copy is written")
        << 6 << static_cast<int>(FileError::DiskFull) << "Cannot Adjust Diary"
        << "You are out of disk space. Make room on your disk and reattempt this procedure.";
}

void AdminDialogsTest::aFailedSealingLeavesTheDiaryAsItWas() {
    QFETCH(int, operation);
    QFETCH(int, error);
    QFETCH(QString, title);
    QFETCH(QString, text);
    AnnToSeal h;
    QVERIFY(h.ok);
    const std::string file = h.File();
    h.fake.messages.WillAnswer(platform::Answer::Yes);
    // The Yes is for the seal question and the Ok for the box that reports the failure; no third
    // box is expected.
    h.fake.messages.WillAnswer(platform::Answer::Ok);
    ChangeThroughDialog(h, [&](QWidget* f) {
        auto* dialog = static_cast<ui::frmNamePassword*>(f);
        QVERIFY(ModalForms::Type(f, "txtNewName", "Ann Smith"));
        dialog->chkSeal->setChecked(true);
        // Set right before the press because the operations are counted from this moment; set any
        // earlier, others could be counted in. The script does not cancel afterwards, since the
        // dialog is already done when the failure is reported.
        h.fake.memoryFiles.FailOperation(operation, static_cast<FileError>(error));
        dialog->cmdNewOK->click();
    });
    QCOMPARE(TitlesSince(h.fake.messages, 0), (QStringList{"Seal Diary?", title}));
    QCOMPARE(QString::fromStdString(h.fake.messages.Shown()[1].text), text);
    // Compared byte for byte: neither a partly sealed copy nor the new name may have reached the
    // file.
    QCOMPARE(h.File(), file);
    QVERIFY(!h.Sealed());
    QVERIFY(h.state.Seal == nullptr);
    QCOMPARE(h.Entry()->windowTitle(), QString("Ann's Diary"));
    // The diary opens as before, with its password, and goes on.
    QTest::keyClicks(h.Entry()->txtEntry, "Still classic");
    h.Entry()->CloseDiary();
    // The entry can be read in the record as it stands, so the diary is still written as a plain
    // one after the failure.
    QVERIFY(h.Record(3).find("Still classic") != std::string::npos);
    QVERIFY(OpenThroughList(h, "secret", true));
    QCOMPARE(h.Entry()->txtEntry->toPlainText(), QString("Still classic"));
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(AdminDialogsTest)
#include "AdminDialogsTest.moc"
