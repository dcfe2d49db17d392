/*
 * Drives the preferences dialog through scripted modal forms and checks what it shows, what it
 * stores in the diary's header and what the entry window then displays. A test makes a diary,
 * often with header fields preset, opens it, lists the forms it expects in the order they will
 * appear, and then triggers the command that opens the dialog. The handlers do the clicking, and
 * each must lead on to the next listed form or close the dialog. Once the command returns, the
 * test asks the script for problems and then reads the header or the raw data file.
 */
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include "core/common/text.h"
#include "ui/prefs/frmPreferences.h"
#include "ui/prefs/frmSelectGraphic.h"
#include "ui/support/modal_forms.h"
#include "ui/windows/entry_window_harness.h"

using testsupport::ModalForms;
using uitest::EntryWindowHarness;
using uitest::PastEntry;
namespace field = core::field;

namespace {

// Both dates lie before 16 December 2026, the day the main window shows as today in these tests,
// so they count as past entries.
const std::vector<PastEntry> kTwoPast = {{"12-10-2026", "First entry"},
                                         {"12-12-2026", "Second entry"}};

// Gives null when the form is of another class; the first test checks for that before it uses the
// pointer.
ui::frmPreferences* Prefs(QWidget* form) { return qobject_cast<ui::frmPreferences*>(form); }

// The whole data file, to see that nothing was written.
std::string DataFile(EntryWindowHarness& h) { return h.fake.memoryFiles.Get(uitest::kDataFile); }

QString Joined(const QStringList& list) { return list.join("; "); }

}  // namespace

// Each test builds its own harness, so no diary or setting carries over from one to the next, and
// restoreDefaults starts afresh for each of its rows.
class frmPreferencesTest : public QObject {
    Q_OBJECT
  private slots:
    void opensOnSettingsWithTheDiarysValues();
    void saveStoresTheDialogAndTheEntryWindowShowsIt();
    void restoreDefaults_data();
    void restoreDefaults();
    void cancelledColourAndFontDialogsChangeNothing();
    void nonsenseHeaderFieldsShowTheDefaults();
    void graphicIsChosenWithItsPreview();
};

// Checks the dialog as it opens, then changes a few things and cancels. The values set here differ
// from a plain new diary's, so the widgets must have read them from the header.
void frmPreferencesTest::opensOnSettingsWithTheDiarysValues() {
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kTwoPast, [](core::DiaryHeader& header) {
        header.Set(field::Password, "secret");
        // Shows up as the tick at index 4 in the list of switches below.
        header.Set(field::ChangeableEntries, "1");
        header.SetDateFormat("m-d-yyyy");
    }));
    QVERIFY(h.Open());
    // Taken after opening, since opening a diary may itself write to it; the comparison at the end
    // then covers the dialog alone.
    const std::string before = DataFile(h);
    ModalForms forms;
    // A failing check inside a handler normally returns from the lambda only, so the click at its
    // end is skipped and the form stays unanswered. The script's problems then come on top of the
    // failed check.
    forms.Expect("frmPreferences", [&](QWidget* form) {
        ui::frmPreferences* p = Prefs(form);
        QVERIFY(p != nullptr);
        QCOMPARE(p->windowTitle(), QString("Preferences"));
        QCOMPARE(p->tabPreferences->count(), 4);
        QCOMPARE(p->tabPreferences->tabText(0), QString("C&olors"));
        QCOMPARE(p->tabPreferences->tabText(1), QString("&Fonts"));
        QCOMPARE(p->tabPreferences->tabText(2), QString("Se&ttings"));
        QCOMPARE(p->tabPreferences->tabText(3), QString("Diar&y"));
        // Index 2 is the Settings tab, so the dialog doesn't open on its first tab.
        QCOMPARE(p->tabPreferences->currentIndex(), 2);
        QCOMPARE(p->cmdSavePrefs->text(), QString("        &Save"));
        QCOMPARE(p->cmdCancelPrefs->text(), QString("       &Cancel"));
        QCOMPARE(p->cmdDefaults->text(), QString("&Restore Defaults"));
        // A new diary: 1 0 1 0 0 1 1 0, with changeable entries switched on here.
        const bool ticked[] = {true, false, true, false, true, true, true, false};
        for (int i = 0; i < 8; ++i)
            QCOMPARE(p->chkSettings[std::size_t(i)]->isChecked(), ticked[i]);
        QCOMPARE(p->chkSettings[4]->text(), QString("Allo&w Changable Entries"));
        QCOMPARE(p->lblName->text(), QString("Mary"));
        // One star for each character: "secret" has six. The restore test has "pw" and expects
        // two.
        QCOMPARE(p->lblPassword->text(), QString("******"));
        QCOMPARE(p->cboDate->count(), 9);
        // The list offers sample dates, not patterns: "m-d-yyyy" from the header selects index 5,
        // which reads "1-1-2000".
        QCOMPARE(p->cboDate->currentIndex(), 5);
        QCOMPARE(p->cboDate->currentText(), QString("1-1-2000"));
        QVERIFY(p->optcolors[0]->isChecked());
        QVERIFY(p->optFont[0]->isChecked());
        QCOMPARE(p->lblFont->text(), QString("Arial"));
        QCOMPARE(p->lblFontSize->text(), QString("10"));
        // A style that is off shows as one space, not as an empty text; one that is on shows as
        // "X".
        QCOMPARE(p->lblFontBold->text(), QString(" "));
        QCOMPARE(p->lblFontItalic->text(), QString(" "));
        QCOMPARE(p->pnlSample->palette().color(QPalette::Window), QColor(Qt::white));
        QVERIFY(!p->picSelectGraphic->pixmap().isNull());  // Swirl.bmp
        // The date item: grey paper, black text; the date font bold.
        p->optcolors[2]->click();
        QCOMPARE(p->pnlSample->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(p->shpColorBox[1]->palette().color(QPalette::Window), QColor(Qt::black));
        p->optFont[1]->click();
        QCOMPARE(p->lblFontBold->text(), QString("X"));
        QVERIFY(p->pnlFontSample->font().bold());
        // Leaves a changed switch behind, so that Cancel has something to drop. Without it the
        // file would stay the same even if Cancel saved.
        p->chkSettings[0]->click();
        QVERIFY(ModalForms::Click(form, "cmdCancelPrefs"));
    });
    // The script has to be complete before this call, because the dialog opens and is answered
    // within it.
    h.Entry()->mnuPrefs->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    QCOMPARE(DataFile(h), before);
    QVERIFY(h.fake.messages.Shown().empty());
}

// Follows one visit to the dialog through both the colour and the font chooser to Save. The
// preferences form is listed three times because it needs a new answer whenever a chooser closes
// and control comes back to it.
void frmPreferencesTest::saveStoresTheDialogAndTheEntryWindowShowsIt() {
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kTwoPast));
    QVERIFY(h.Open());
    ModalForms forms;
    forms.Expect("frmPreferences", [](QWidget* form) {
        ui::frmPreferences* p = Prefs(form);
        p->chkSettings[4]->click();  // changeable entries on
        p->chkSettings[3]->click();  // notes at start on
        p->cboDate->setCurrentIndex(0);
        // Picks the item that the change buttons work on. Button 0 then changes its background and
        // button 1 its text colour, matching the two colour boxes.
        p->optcolors[0]->click();
        QVERIFY(ModalForms::Click(form, "cmdChange(0)"));
    });
    forms.Expect("dlgColor", [](QWidget* form) {
        auto* dialog = qobject_cast<QColorDialog*>(form);
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->currentColor(), QColor(Qt::white));  // preselected
        // This grey comes back in the header as a decimal number: 192 * 65536 + 192 * 256 + 192 =
        // 12632256.
        dialog->setCurrentColor(QColor(0xC0, 0xC0, 0xC0));
        dialog->accept();
    });
    forms.Expect("frmPreferences", [](QWidget* form) {
        ui::frmPreferences* p = Prefs(form);
        // The colour box and the sample panel must both follow the accepted colour while the
        // dialog is still open, before anything is saved.
        QCOMPARE(p->shpColorBox[0]->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(p->pnlSample->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
        p->optFont[0]->click();
        QVERIFY(ModalForms::Click(form, "cmdFontChange"));
    });
    forms.Expect("dlgFont", [](QWidget* form) {
        auto* dialog = qobject_cast<QFontDialog*>(form);
        QVERIFY(dialog != nullptr);
        QFont chosen("Liberation Serif");
        chosen.setPointSize(14);
        chosen.setBold(true);
        chosen.setItalic(true);
        dialog->setCurrentFont(chosen);
        dialog->accept();
    });
    forms.Expect("frmPreferences", [](QWidget* form) {
        ui::frmPreferences* p = Prefs(form);
        QCOMPARE(p->lblFont->text(), QString("Liberation Serif"));
        QCOMPARE(p->lblFontSize->text(), QString("14"));
        QCOMPARE(p->lblFontBold->text(), QString("X"));
        QCOMPARE(p->lblFontItalic->text(), QString("X"));
        QCOMPARE(p->pnlFontSample->font().family(), QString("Liberation Serif"));
        QVERIFY(ModalForms::Click(form, "cmdSavePrefs"));
    });
    h.Entry()->mnuPrefs->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));

    // A header field and the text it should hold once its padding is trimmed.
    struct Expected {
        core::FieldPos field;
        const char* value;
    };
    // The switches are stored as "1" and "0" but the font styles as the word "True". Date choice 0
    // is stored as its pattern, "mmmm d, yyyy". The graphic was not touched and must survive the
    // save.
    const Expected stored[] = {
        {field::ChangeableEntries, "1"},    {field::ShowNotesAtStart, "1"},
        {field::MainWindowState, "0"},      {field::EntryBackColor, "12632256"},
        {field::EntryTextColor, "0"},       {field::EntryFontName, "Liberation Serif"},
        {field::EntryFontSize, "14"},       {field::EntryFontBold, "True"},
        {field::EntryFontItalic, "True"},   {field::DateFormat, "mmmm d, yyyy"},
        {field::EntryGraphic, "Swirl.bmp"},
    };
    // Header fields have a fixed width and are padded, hence the trim. The failure text gives both
    // the found and the wanted value, as the line alone wouldn't tell which row failed.
    for (const Expected& e : stored) {
        QVERIFY2(core::Trim(h.HeaderField(e.field)) == e.value,
                 (core::Trim(h.HeaderField(e.field)) + " instead of " + e.value).c_str());
    }
    // The entry window shows it at once.
    ui::frmTemplate* w = h.Entry();
    QCOMPARE(w->txtEntry->font().family(), QString("Liberation Serif"));
    QCOMPARE(w->txtEntry->font().pointSize(), 14);
    QVERIFY(w->txtEntry->font().bold());
    QCOMPARE(w->txtEntry->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    // Today's date in the pattern just saved: "mmmm d, yyyy" turns 12-16-2026 into "December 16,
    // 2026" without the diary being opened again.
    QCOMPARE(h.main->lblDate->text(), QString("December 16, 2026"));
    QVERIFY(h.fake.messages.Shown().empty());
}

// Both rows run the same steps and differ in the button that ends the dialog, which shows that
// restoring changes the widgets and that Save is what writes them.
void frmPreferencesTest::restoreDefaults_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("then Cancel stores nothing") << "cmdCancelPrefs";
    QTest::newRow("then Save stores the defaults") << "cmdSavePrefs";
}

// Fills the diary with settings unlike the defaults, restores them in the dialog, and checks the
// widgets before the row's button is clicked and the header after it.
void frmPreferencesTest::restoreDefaults() {
    QFETCH(QString, button);
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kTwoPast, [](core::DiaryHeader& header) {
        header.Set(field::Password, "pw");
        header.Set(field::AutoBackupOnExit, "0");
        header.Set(field::VerifyDateAtStart, "1");
        header.Set(field::BookmarkBackColor, "255");
        header.Set(field::EntryFontName, "Courier");
        // No graphic at first, so the picture box starts empty and a picture appearing later must
        // come from the restore.
        header.Set(field::EntryGraphic, "");
        header.SetDateFormat("d-m-yyyy");
    }));
    QVERIFY(h.Open());
    const std::string before = DataFile(h);
    ModalForms forms;
    forms.Expect("frmPreferences", [button](QWidget* form) {
        ui::frmPreferences* p = Prefs(form);
        QVERIFY(p->picSelectGraphic->pixmap().isNull());
        // Moves both selections off the first item, so that the later checks prove that restoring
        // puts them back on it.
        p->optcolors[3]->click();
        p->optFont[2]->click();
        QVERIFY(ModalForms::Click(form, "cmdDefaults"));
        // Not quite a new diary's switches: index 1 is ticked here, while the opening test finds
        // it unticked.
        const bool ticked[] = {true, true, true, false, false, true, true, false};
        for (int i = 0; i < 8; ++i)
            QCOMPARE(p->chkSettings[std::size_t(i)]->isChecked(), ticked[i]);
        QCOMPARE(p->cboDate->currentIndex(), 1);
        QVERIFY(p->optcolors[0]->isChecked());
        QVERIFY(p->optFont[0]->isChecked());
        QCOMPARE(p->lblFont->text(), QString("Arial"));
        QCOMPARE(p->lblFontSize->text(), QString("10"));
        QCOMPARE(p->pnlSample->palette().color(QPalette::Window), QColor(Qt::white));
        QVERIFY(!p->picSelectGraphic->pixmap().isNull());
        // Name and password stay.
        QCOMPARE(p->lblName->text(), QString("Mary"));
        QCOMPARE(p->lblPassword->text(), QString("**"));
        QVERIFY(ModalForms::Click(form, button));
    });
    h.Entry()->mnuPrefs->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    // With Cancel the whole file must match, byte for byte, so the header checks below are for the
    // Save row alone.
    if (button == "cmdCancelPrefs") {
        QCOMPARE(DataFile(h), before);
        return;
    }
    QCOMPARE(h.HeaderField(field::AutoBackupOnExit), std::string("1"));
    QCOMPARE(h.HeaderField(field::VerifyDateAtStart), std::string("0"));
    // These compare the whole field with its padding. The colour's 11 characters are fitted to a
    // width of 20, and the font size "10" takes a field of three.
    QCOMPARE(h.HeaderField(field::BookmarkBackColor), core::FitRight("&H00800080&", 20));
    QCOMPARE(h.HeaderField(field::EntryFontName), core::FitRight("Arial", 65));
    QCOMPARE(h.HeaderField(field::EntryFontSize), std::string("10 "));
    QCOMPARE(h.HeaderField(field::EntryGraphic), core::FitRight("Swirl.bmp", 12));
    QCOMPARE(core::Trim(h.HeaderField(field::DateFormat)), std::string("dddd, mmmm d, yyyy"));
    // Restoring the defaults must not touch the password, which is no preference.
    QCOMPARE(core::Trim(h.HeaderField(field::Password)), std::string("pw"));
}

// Picks a new value in each chooser and then rejects it. The visit ends with Save, not Cancel, so
// a value that had leaked out of a rejected chooser would reach the header and be noticed.
void frmPreferencesTest::cancelledColourAndFontDialogsChangeNothing() {
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kTwoPast));
    QVERIFY(h.Open());
    const std::string before = DataFile(h);
    ModalForms forms;
    forms.Expect("frmPreferences", [](QWidget* form) {
        Prefs(form)->optcolors[3]->click();
        QVERIFY(ModalForms::Click(form, "cmdChange(1)"));
    });
    forms.Expect("dlgColor", [](QWidget* form) {
        auto* dialog = qobject_cast<QColorDialog*>(form);
        QCOMPARE(dialog->currentColor(), QColor(Qt::white));  // the bookmark's text colour
        // Sets a colour unlike the white it opened with; rejecting an unchanged dialog would prove
        // nothing.
        dialog->setCurrentColor(Qt::red);
        dialog->reject();
    });
    forms.Expect("frmPreferences",
                 [](QWidget* form) { QVERIFY(ModalForms::Click(form, "cmdFontChange")); });
    forms.Expect("dlgFont", [](QWidget* form) {
        auto* dialog = qobject_cast<QFontDialog*>(form);
        dialog->setCurrentFont(QFont("Liberation Mono", 20));
        dialog->reject();
    });
    forms.Expect("frmPreferences", [](QWidget* form) {
        ui::frmPreferences* p = Prefs(form);
        // The bookmark is still the chosen item when the form comes back, so box 1 shows its text
        // colour.
        QCOMPARE(p->shpColorBox[1]->palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(p->lblFont->text(), QString("Arial"));
        QVERIFY(ModalForms::Click(form, "cmdSavePrefs"));
    });
    h.Entry()->mnuPrefs->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    QCOMPARE(h.HeaderField(field::BookmarkTextColor), core::FitRight("&H00FFFFFF&", 20));
    QCOMPARE(h.HeaderField(field::EntryFontName), core::FitRight("Arial", 65));
    // Proves that Save did write, so the unchanged fields above aren't just the result of a save
    // that never happened.
    QVERIFY(DataFile(h) != before);  // saved: MainWindowState and the number forms
}

// Unreadable header values must neither stop the dialog from opening nor bring up an error: it
// shows usable values instead, and Save writes those back.
void frmPreferencesTest::nonsenseHeaderFieldsShowTheDefaults() {
    EntryWindowHarness h;
    QVERIFY(h.MakeDiary("Mary", kTwoPast, [](core::DiaryHeader& header) {
        header.Set(field::EntryBackColor, "banana");
        // Has the prefix of a hexadecimal colour but no hexadecimal digits, so it reaches further
        // into the parsing than "banana" does.
        header.Set(field::EntryTextColor, "&HXYZ");
        header.Set(field::EntryFontSize, "abc");
        header.Set(field::EntryFontName, "");
        header.Set(field::DateFontBold, "maybe");
    }));
    QVERIFY(h.Open());
    ModalForms forms;
    forms.Expect("frmPreferences", [](QWidget* form) {
        ui::frmPreferences* p = Prefs(form);
        QCOMPARE(p->shpColorBox[0]->palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(p->shpColorBox[1]->palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(p->lblFont->text(), QString("Arial"));
        QCOMPARE(p->lblFontSize->text(), QString("10"));
        p->optFont[1]->click();
        // "maybe" counts as not bold. That is not the date font's usual value: the opening test
        // finds it bold when the field is left alone.
        QCOMPARE(p->lblFontBold->text(), QString(" "));
        QVERIFY(ModalForms::Click(form, "cmdSavePrefs"));
    });
    h.Entry()->mnuPrefs->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    // Saving repaired the fields.
    QCOMPARE(core::Trim(h.HeaderField(field::EntryBackColor)), std::string("16777215"));
    // Black is 0; the white above is 16777215, or 0xFFFFFF. Both are stored as decimal numbers,
    // whatever form the field had before.
    QCOMPARE(core::Trim(h.HeaderField(field::EntryTextColor)), std::string("0"));
    QCOMPARE(core::Trim(h.HeaderField(field::EntryFontSize)), std::string("10"));
    QCOMPARE(core::Trim(h.HeaderField(field::EntryFontName)), std::string("Arial"));
    QCOMPARE(h.HeaderField(field::DateFontBold), std::string("False"));
}

// Goes through the graphic chooser twice in one visit and a third time in a second visit: choosing
// a picture, cancelling, and choosing none.
void frmPreferencesTest::graphicIsChosenWithItsPreview() {
    EntryWindowHarness h;
    // Two more files beside the program: a real picture of 30 by 60, and a text that merely has
    // the right ending. Swirl.bmp is there already, as the list below shows.
    h.fake.memoryFiles.Put(std::string(uitest::kProgram) + "Leaf.bmp", uitest::BmpPicture(30, 60));
    h.fake.memoryFiles.Put(std::string(uitest::kProgram) + "Broken.bmp", "not a picture");
    QVERIFY(h.MakeDiary("Mary", kTwoPast, [](core::DiaryHeader& header) {
        header.Set(field::EntryGraphic, "Swirl.bmp");
    }));
    QVERIFY(h.Open());
    {
        // The block ends this script before the second one is made further down.
        ModalForms forms;
        forms.Expect("frmPreferences",
                     [](QWidget* form) { QVERIFY(ModalForms::Click(form, "cmdSelectGraphic")); });
        forms.Expect("frmSelectGraphic", [&h](QWidget* form) {
            auto* g = qobject_cast<ui::frmSelectGraphic*>(form);
            QVERIFY(g != nullptr);
            QCOMPARE(g->windowTitle(), QString("Select Entry Graphic"));
            QCOMPARE(
                g->lblSelectGraphic->text(),
                QString("Select a graphic from the list to appear on your entry screen.  Click "
                        "'OK' to keep the one you like."));
            QStringList items;
            for (int i = 0; i < g->lstGraphicList->count(); ++i)
                items << g->lstGraphicList->item(i)->text();
            // "None" comes first and the files follow in alphabetical order, so the stored
            // Swirl.bmp is row 3.
            QCOMPARE(items, (QStringList{"None", "Broken.bmp", "Leaf.bmp", "Swirl.bmp"}));
            // Opened on the stored name.
            QCOMPARE(g->lstGraphicList->currentRow(), 3);
            QVERIFY(!g->picPreview->pixmap().isNull());
            g->lstGraphicList->setCurrentRow(0);
            QVERIFY(g->picPreview->pixmap().isNull());
            // Selecting the broken file is enough to bring up the message and drop the row; no
            // button is needed. The list shrinks from four rows to three, and Leaf.bmp moves from
            // row 2 to row 1.
            g->lstGraphicList->setCurrentRow(1);  // Broken.bmp
            QCOMPARE(h.fake.messages.Shown().size(), std::size_t{1});
            const platform::Message& shown = h.fake.messages.Shown()[0];
            QCOMPARE(shown.title, std::string("Invalid File"));
            QCOMPARE(shown.icon, platform::Icon::Critical);
            QCOMPARE(
                shown.text,
                std::string("The file you've selected to view is not a valid '.bmp' file or is "
                            "corrupted. This file will be removed from your 'preview' list."));
            QCOMPARE(g->lstGraphicList->count(), 3);
            QCOMPARE(g->lstGraphicList->item(1)->text(), QString("Leaf.bmp"));
            g->lstGraphicList->setCurrentRow(1);
            QVERIFY(!g->picPreview->pixmap().isNull());
            QVERIFY(ModalForms::Click(form, "cmdGraphicOK"));
        });
        forms.Expect("frmPreferences", [](QWidget* form) {
            QVERIFY(!Prefs(form)->picSelectGraphic->pixmap().isNull());
            QVERIFY(ModalForms::Click(form, "cmdSelectGraphic"));
        });
        forms.Expect("frmSelectGraphic", [](QWidget* form) {
            auto* g = qobject_cast<ui::frmSelectGraphic*>(form);
            // Offered again at the next opening; opened on the choice so far.
            QCOMPARE(g->lstGraphicList->count(), 4);
            QCOMPARE(g->lstGraphicList->currentItem()->text(), QString("Leaf.bmp"));
            // Cancelling the second time must keep the earlier choice, so Leaf.bmp is what Save
            // stores.
            QVERIFY(ModalForms::Click(form, "cmdGraphicCancel"));
        });
        forms.Expect("frmPreferences",
                     [](QWidget* form) { QVERIFY(ModalForms::Click(form, "cmdSavePrefs")); });
        h.Entry()->mnuPrefs->trigger();
        QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
        QCOMPARE(h.HeaderField(field::EntryGraphic), core::FitRight("Leaf.bmp", 12));
        // The broken file went from the list only; it must still be on the disk.
        QVERIFY(h.fake.memoryFiles.Exists(std::string(uitest::kProgram) + "Broken.bmp"));
    }
    QVERIFY(!h.Entry()->imgEntry->pixmap().isNull());

    // "None" clears the choice.
    ModalForms none;
    none.Expect("frmPreferences",
                [](QWidget* form) { QVERIFY(ModalForms::Click(form, "cmdSelectGraphic")); });
    none.Expect("frmSelectGraphic", [](QWidget* form) {
        auto* g = qobject_cast<ui::frmSelectGraphic*>(form);
        g->lstGraphicList->setCurrentRow(0);
        // The Return key in the list accepts the choice, just as the OK button did above.
        QTest::keyClick(g->lstGraphicList, Qt::Key_Return);
    });
    none.Expect("frmPreferences", [](QWidget* form) {
        QVERIFY(Prefs(form)->picSelectGraphic->pixmap().isNull());
        QVERIFY(ModalForms::Click(form, "cmdSavePrefs"));
    });
    // Opens the dialog from the toolbar this time, so both ways in are covered.
    h.main->ToolbarClick(ui::ToolbarKey::Prefs);
    QVERIFY2(none.Problems().isEmpty(),
             qPrintable(Joined(none.Problems()) + " seen: " + Joined(none.Seen())));
    // No graphic is stored as a blank field: twelve spaces, its full width.
    QCOMPARE(h.HeaderField(field::EntryGraphic), std::string(12, ' '));
}

QTEST_MAIN(frmPreferencesTest)
#include "frmPreferencesTest.moc"
