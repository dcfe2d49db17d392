// Flows through the main window: first run, opening with a password, the
// day's entry, the open list, the fiftieth diary, the placement at exit, the
// diary list of the About box.

#include <QAction>
#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>
#include <functional>
#include <stdexcept>

#include "core/common/date.h"
#include "core/common/text.h"
#include "core/storage/ciphers.h"
#include "core/storage/diary_ref.h"
#include "core/storage/entry_access.h"
#include "platform/qtcore/qstring_convert.h"
#include "ui/common/guarded_application.h"
#include "ui/common/look.h"
#include "ui/shell/frmCreateNewDiary.h"
#include "ui/shell/frmHello.h"
#include "ui/shell/frmOpenDiary.h"
#include "ui/shell/mdiQMMain.h"
#include "ui/shell/shell_world.h"
#include "ui/support/menu_checks.h"
#include "ui/support/modal_forms.h"
#include "ui/support/spelling_support.h"
#include "ui/windows/frmTemplate.h"

using testsupport::ModalForms;

namespace {

QString Joined(const QStringList& problems) { return problems.join("; "); }

// An empty string counts as blank too, since nothing is found in it. Only the space character is
// accepted; a tab or a line break makes the answer false.
bool OnlyBlanks(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

// Takes the header by value, so DiaryHeader works on a copy and the catalogue's own string stays
// as it was.
std::string OwnerOf(std::string header) { return core::DiaryHeader(header).OwnerName(); }

// A missing label gives "<no lblName>" and the like instead of a null access, so the comparison in
// the test fails and its message names the absent control.
QString LabelText(QWidget* form, const char* name) {
    auto* label = ModalForms::Child<QLabel>(form, name);
    return label != nullptr ? label->text() : QString("<no %1>").arg(name);
}

QString ButtonText(QWidget* form, const char* name) {
    auto* button = ModalForms::Child<QPushButton>(form, name);
    return button != nullptr ? button->text() : QString("<no %1>").arg(name);
}

// These two are ready-made handlers for ModalForms::Expect: each gets the form that came up and
// closes the matter with one click.
void ClickOpen(QWidget* form) { QVERIFY(ModalForms::Click(form, "cmdOpen")); }
void ClickCancel(QWidget* form) { QVERIFY(ModalForms::Click(form, "cmdCancel")); }

// The first activation of a loaded main window with diaries present:
// frmOpenDiary comes up and its preselected diary is opened. `more` expects
// the forms that follow the list. Callers return on QTest::currentTestFailed().
void OpenFromList(ui::mdiQMMain& main, const std::function<void(ModalForms&)>& more = {}) {
    ModalForms forms;
    // The expectations must stand before FirstActivation is called. The modal form holds up that
    // call until it is answered, so nothing after it could supply the click.
    forms.Expect("frmOpenDiary", ClickOpen);
    // Added after frmOpenDiary, because the forms that `more` expects come up once a diary has
    // been chosen from the list.
    if (more) more(forms);
    main.FirstActivation();
    // A failure here leaves only this helper. That is why callers look at
    // QTest::currentTestFailed() before they touch the entry window, which may not exist then.
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
}

// The main window's bars with no diary in use, for `diaryCount` diaries.
void VerifyNoDiaryState(ui::mdiQMMain& main, int diaryCount) {
    QCOMPARE(main.lblDate->text(), QString("No Diary In Use"));
    // No owner's name stays in the title once the diary is closed.
    QCOMPARE(main.windowTitle(), QString("Quillmark"));
    QCOMPARE(main.lblDate->font().family(), QString("Arial"));
    QCOMPARE(main.lblDate->font().pointSize(), 8);
    // isVisibleTo asks whether the label would show if the main window did. Some callers haven't
    // shown the window, and plain isVisible() would be false there whatever the label's own state.
    QVERIFY(!main.lblBookmark->isVisibleTo(&main));
    QVERIFY(!main.scrEntries->isEnabled());
    // Toolbar positions count from 1. Open, at 2, needs at least one diary; 3 to 10, Print to
    // Spelling, need one in use; Exit, at 11, works regardless. New, at 1, is left to the callers
    // because it depends on the limit of fifty diaries.
    QCOMPARE(main.ToolbarButtonEnabled(2), diaryCount > 0);
    QCOMPARE(main.mnuMDIOpen->isEnabled(), diaryCount > 0);
    for (int position = 3; position <= 10; ++position)
        QVERIFY(!main.ToolbarButtonEnabled(position));
    QVERIFY(main.ToolbarButtonEnabled(11));
}

}  // namespace

// The tests that touch diaries each build a ShellWorld with its own storage, clock, settings and
// message box, so they don't depend on their order. Two kinds of answer are prepared before the
// step that needs them: ModalForms::Expect for the program's own forms and messages.WillAnswer for
// message boxes. An answer supplied afterwards would come too late, as the call under test waits
// for it.
class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void anExceptionOutOfAnEventIsStoppedAndTold();
    void programBitmapsAreReadAsQtReadsThem();
    void splashLoadsMainWindowAndGoes_data();
    void splashLoadsMainWindowAndGoes();
    void firstRunWelcomesCreatesAndWritesTodaysEntry();
    void menusAndToolbarWhileNoDiary();
    void passwordPrompt_data();
    void passwordPrompt();
    void newestEntryAgainstToday_data();
    void newestEntryAgainstToday();
    void openListPreselectsDiaryClosedLast_data();
    void openListPreselectsDiaryClosedLast();
    void openListRefusesTheDiaryInUse();
    void fiftiethDiaryDisablesNew();
    void exitStoresPlacement_data();
    void exitStoresPlacement();
    void createDialogRefusals_data();
    void createDialogRefusals();
    void createDialogEnterMovesOn();
    void issue7CreateDialogNamesTheWholeCharacter_data();
    void issue7CreateDialogNamesTheWholeCharacter();
    void aboutListsEveryDiary();
    void scrollBarDragShowsDateAndReleaseLoads();
    void findNeedsMoreThanOneEntry();
    void issue6FailedScrollReadNeverSavesIntoAnotherRecord();
    void spellingButtonReturnsFocus_data();
    void spellingButtonReturnsFocus();
    void spellingButtonAsksTheSaveQuestionOnce();
    void verifyDateAtStartSetsTheClock_data();
    void verifyDateAtStartSetsTheClock();
    void fatalStartUp();
};

// DeliverGuarded passes on the handler's result when nothing is thrown. When something is, it
// returns false and hands the report a text: what() for a standard exception, a fixed sentence for
// a thrown value such as 42.
void MainWindowTest::anExceptionOutOfAnEventIsStoppedAndTold() {
    std::vector<std::string> told;
    const ui::ExceptionReport report = [&told](const std::string& what) { told.push_back(what); };
    QVERIFY(ui::DeliverGuarded([] { return true; }, report));
    QVERIFY(told.empty());
    QVERIFY(!ui::DeliverGuarded([]() -> bool { throw std::out_of_range("position 7"); }, report));
    QVERIFY(!ui::DeliverGuarded([]() -> bool { throw 42; }, report));
    // Two reports for three calls: the one that returned normally must not add to the list.
    QCOMPARE(told.size(), std::size_t{2});
    QCOMPARE(QString::fromStdString(told[0]), QString("position 7"));
    QCOMPARE(QString::fromStdString(told[1]), QString("an exception of unknown type"));
}

// Compares the program's own bitmap reader with Qt's on a file that Qt wrote, then tries a
// hand-made file with the rows in the other order, and last some input the reader must turn down
// with a null image.
void MainWindowTest::programBitmapsAreReadAsQtReadsThem() {
    // Odd width: rows are padded to four bytes in the file.
    QImage original(7, 5, QImage::Format_RGB32);
    // The three factors give neighbouring pixels different colours, so a shifted row or swapped
    // channels would show. The largest values are 180, 200 and 200, all within a byte.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) original.setPixel(x, y, qRgb(x * 30, y * 50, (x + y) * 20));
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(original.save(&buffer, "BMP"));
    const QImage ours = ui::DecodePlainBitmap(file);
    QCOMPARE(ours.size(), original.size());
    // The two readers may choose different image formats, and QImage compares the format as well
    // as the pixels. Converting both sides leaves only the colours to differ.
    QCOMPARE(ours.convertToFormat(QImage::Format_RGB32),
             QImage::fromData(file, "BMP").convertToFormat(QImage::Format_RGB32));

    // 32 bits a pixel, stored top down (a negative height).
    QByteArray topDown = file.left(54);
    // Writes a 32-bit number low byte first, as the bitmap header stores it. The height -2 becomes
    // FE FF FF FF.
    auto put = [&topDown](int at, std::int32_t v) {
        for (int i = 0; i < 4; ++i) topDown[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // The 54 bytes kept are the file header of 14 and the information header of 40. The height is
    // at byte 22, the bits per pixel at 28, the width at 18 and the start of the pixels at 10, so
    // the result describes a 2 by 2 picture whose pixels follow the headers directly.
    put(22, -2);
    topDown[28] = 32;
    put(18, 2);
    put(10, 54);
    // Pixels are stored as blue, green, red and a filler byte. Two of them make a row of 8 bytes,
    // already a multiple of four, so no padding is added.
    for (QRgb c : {qRgb(1, 2, 3), qRgb(4, 5, 6), qRgb(7, 8, 9), qRgb(10, 11, 12)}) {
        topDown.append(static_cast<char>(qBlue(c))).append(static_cast<char>(qGreen(c)));
        topDown.append(static_cast<char>(qRed(c))).append('\0');
    }
    const QImage small = ui::DecodePlainBitmap(topDown);
    QCOMPARE(small.size(), QSize(2, 2));
    // The first pixel stored must be the top left one. Read bottom up, as bitmaps with a positive
    // height are, this place would hold 7, 8, 9 from the second row.
    QCOMPARE(small.pixel(0, 0), qRgb(1, 2, 3));
    QCOMPARE(small.pixel(1, 1), qRgb(10, 11, 12));

    // What this reader does not take is left to Qt: cut short, compressed.
    QVERIFY(ui::DecodePlainBitmap(file.left(file.size() - 1)).isNull());
    QByteArray compressed = file;
    // Byte 30 is the low byte of the compression field, where 0 means plain pixels. Any other
    // value must be left to Qt, even though the rest of the file is unchanged.
    compressed[30] = 1;
    QVERIFY(ui::DecodePlainBitmap(compressed).isNull());
    QVERIFY(ui::DecodePlainBitmap(QByteArray("GIF89a")).isNull());
}

void MainWindowTest::splashLoadsMainWindowAndGoes_data() {
    QTest::addColumn<bool>("storageThere");
    QTest::newRow("main window shown, welcome on first activation") << true;
    QTest::newRow("fatal start-up ends the program") << false;
}

// Shows the splash form and lets the event loop do the rest. With storage in place the main window
// appears and the splash goes; with a missing directory the splash goes as well, but reports
// StartFailed once and leaves the main window hidden.
void MainWindowTest::splashLoadsMainWindowAndGoes() {
    QFETCH(bool, storageThere);
    ShellWorld w;
    if (!storageThere) {
        w.state.StorageDir += "missing/";
        // The fatal error puts up a message box during loading, so its answer is prepared before
        // the splash is shown.
        w.fake.messages.WillAnswer(platform::Answer::Ok);
    }
    ui::mdiQMMain main(w.ctx);
    ui::frmHello hello(w.ctx, &main);
    // The spy is connected before show(), as a signal sent earlier than that would not be counted.
    QSignalSpy failed(&hello, &ui::frmHello::StartFailed);
    ModalForms forms;
    if (storageThere) forms.Expect("frmWelcome", ClickCancel);
    hello.show();
    // QTRY_VERIFY keeps the event loop running while it waits. A plain check would look before the
    // splash had a chance to load anything.
    QTRY_VERIFY(!hello.isVisible());
    QCOMPARE(hello.Loaded(), storageThere);
    QCOMPARE(failed.count(), storageThere ? 0 : 1);
    QCOMPARE(main.isVisible(), storageThere);
    if (storageThere) {
        // The welcome form belongs to the main window's first activation, which arrives as an
        // event of its own, so this too has to wait.
        QTRY_COMPARE(forms.Seen(), QStringList{"frmWelcome"});
        VerifyNoDiaryState(main, 0);
    }
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
}

// Follows one user from the first start to the first saved entry: placement settings, welcome
// form, new diary, entry window, closing, and reading the entry back from the file. Each stage
// uses what the one before it left behind, so the order is fixed.
void MainWindowTest::firstRunWelcomesCreatesAndWritesTodaysEntry() {
    ShellWorld w;
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());

    // A first run: centred with the design size, maximised, and all five
    // placement keys written.
    const auto& settings = w.fake.settings;
    // "?" is the value returned for a key that isn't there, so a setting that was not written
    // fails the comparison instead of passing as empty.
    QCOMPARE(settings.Get("Form", "WindowState", "?"), std::string("2"));
    QCOMPARE(settings.Get("Form", "Height", "?"), std::string("4140"));
    QCOMPARE(settings.Get("Form", "Width", "?"), std::string("7290"));
    // Where the window lands depends on the size of the screen the test runs on, so Top and Left
    // are only checked for being written.
    QVERIFY(settings.Has("Form", "Top"));
    QVERIFY(settings.Has("Form", "Left"));
    QVERIFY(main.isMaximized());
    QCOMPARE(main.windowTitle(), QString("Quillmark"));
    VerifyNoDiaryState(main, 0);
    QVERIFY(main.ToolbarButtonEnabled(1));

    ModalForms forms;
    // A failed comparison in a handler returns from the lambda before the click, so the form is
    // then not answered by it. The click stands last because it closes the form that the checks
    // read from.
    forms.Expect("frmWelcome", [](QWidget* f) {
        QCOMPARE(f->windowTitle(), QString("Welcome to Quillmark!"));
        QCOMPARE(LabelText(f, "lblWelcome"), QString("Welcome to Quillmark 2.0"));
        QCOMPARE(LabelText(f, "lblFor"), QString("for Windows95"));
        QCOMPARE(LabelText(f, "lblBody"),
                 QString("Because this is your first time using Quillmark, or because you "
                         "haven't yet created a diary, you will automatically be prompted to "
                         "enter the required information to setup your first diary."));
        QCOMPARE(LabelText(f, "lblHelp"),
                 QString("Detailed on-line help is provided if you need assistance, simply "
                         "press the F1 key on your keyboard."));
        QCOMPARE(LabelText(f, "lblEnjoy"), QString("Enjoy!"));
        QCOMPARE(LabelText(f, "lblClickOne"), QString("Click one -->"));
        QCOMPARE(ButtonText(f, "cmdNew"), QString("&Create New Diary"));
        QCOMPARE(ButtonText(f, "cmdConvert"), QString("Con&vert QM1.0 Diary"));
        QCOMPARE(ButtonText(f, "cmdCancel"), QString("Cance&l"));
        QVERIFY(ModalForms::Click(f, "cmdNew"));
    });
    forms.Expect("frmCreateNewDiary", [](QWidget* f) {
        QVERIFY(ModalForms::Type(f, "txtName", "  mary jones "));
        // Leaving the name box the first time puts it into proper case.
        QVERIFY(ModalForms::Type(f, "txtPassword(0)", "Secret"));
        // "  mary jones " has lost its outer blanks and gained its capitals by now. Reading the
        // box any earlier, while it still had the focus, would give the text as typed.
        QCOMPARE(ModalForms::Child<QLineEdit>(f, "txtName")->text(), QString("Mary Jones"));
        QVERIFY(ModalForms::Type(f, "txtPassword(1)", "Secret"));
        QVERIFY(ModalForms::Click(f, "cmdCreateNew"));
    });
    main.show();
    main.FirstActivation();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    // No answer was prepared for a message box, and none may have appeared: a first run is not an
    // error.
    QVERIFY(w.fake.messages.Shown().empty());

    // The new diary is open on its first entry, dated today, empty.
    QCOMPARE(w.catalog.count, 1);
    QCOMPARE(w.catalog.Slot(1).fileName, std::string("D0000001.qmd"));
    QCOMPARE(OwnerOf(w.catalog.Slot(1).header), std::string("Mary Jones"));
    QCOMPARE(w.state.OpenSlot, 1);
    // A diary's entries begin at record 2, so a last record of 2 means exactly one entry.
    QCOMPARE(core::DiaryRefOf(w.session).lastRecord, 2L);
    QVERIFY(w.ctx.entry != nullptr);
    const std::string record = w.Record("D0000001.qmd", 2);
    // The record starts with ten characters of date and a one-character mark, so the text begins
    // at offset 11. For an entry not yet written, everything from there on is blank.
    QCOMPARE(record.substr(0, 11), std::string("12-16-20261"));
    QVERIFY(OnlyBlanks(record.substr(11)));
    std::string onDisk = w.HeaderOnDisk("D0000001.qmd");
    // The count in memory was checked above. The header in the file has to agree, or the next
    // start would not know of the new entry.
    QCOMPARE(core::DiaryHeader(onDisk).LastRecord(), 2L);
    // All eleven buttons are on, New included, since one diary is far from the limit of fifty.
    for (int position = 1; position <= 11; ++position) QVERIFY(main.ToolbarButtonEnabled(position));
    QVERIFY(main.scrEntries->isEnabled());
    // The entry window's menus stand in the menu bar.
    QVERIFY(!main.menuBar()->actions().contains(main.mnuMDIFile->menuAction()));

    // The first entry is typed and kept when the diary closes: a new day's
    // entry was empty when shown, so it is saved without the question.
    QTest::keyClicks(w.ctx.entry->txtEntry, "Dear diary");
    w.ctx.entry->CloseDiary();
    QVERIFY(w.fake.messages.Shown().empty());
    QCOMPARE(w.state.OpenSlot, 0);
    // Closing has set OpenSlot back to 0, and DiaryRefOf works from the diary in use. Slot 1 is
    // put back by hand for the read and cleared again at the end.
    w.state.OpenSlot = 1;
    auto read = core::ReadEntry(w.platform.files, core::DiaryRefOf(w.session), 2);
    QVERIFY(read.Ok());
    QCOMPARE(read->entry.head.date, std::string("12-16-2026"));
    // The raw record would not show the typed words, as the entry is stored enciphered. ReadEntry
    // undoes that, so this checks writing and reading together.
    QVERIFY(read->entry.head.enciphered);
    QCOMPARE(read->entry.text, std::string("Dear diary"));
    w.state.OpenSlot = 0;
}

// Walks through the menus, the toolbar and the help commands of a main window that was built but
// not loaded, so what it sees is set up in the constructor.
void MainWindowTest::menusAndToolbarWhileNoDiary() {
    ShellWorld w;
    ui::mdiQMMain main(w.ctx);
    // A few rows of the menu table, the separators between the groups, and
    // no access key or shortcut used twice.
    auto row = [](QAction* a) { return a->text() + "|" + a->shortcut().toString(); };
    QCOMPARE(main.menuBar()->actions().size(), 2);
    QCOMPARE(main.mnuMDIFile->title(), QString("&File"));
    QCOMPARE(main.mnuMDIHelp->title(), QString("&Help"));
    QCOMPARE(row(main.mnuMDINew), QString("&New diary|"));
    QCOMPARE(row(main.mnuMDIOpen), QString("&Open Diary|Ctrl+O"));
    QCOMPARE(row(main.mnuMDIConvert), QString("Convert...|"));
    QCOMPARE(row(main.mnuMDIExit), QString("E&xit|Ctrl+Q"));
    QCOMPARE(row(main.mnuMDIContents), QString("&Contents|F1"));
    const QList<QAction*> file = main.mnuMDIFile->actions();
    // The count takes in the separators: nine actions with three separators are six commands. The
    // Help menu below has five actions, one of them a separator.
    QCOMPARE(file.size(), 9);
    for (int at : {2, 4, 7}) QVERIFY(file.at(at)->isSeparator());
    QCOMPARE(main.mnuMDIHelp->actions().size(), 5);
    QVERIFY(main.mnuMDIHelp->actions().at(3)->isSeparator());
    QCOMPARE(testsupport::MenuClashes({main.mnuMDIFile, main.mnuMDIHelp}), QStringList());

    // Each text is the button's data, a bar, and its tooltip. The list counts from 0 and the
    // toolbar from 1, hence position - 1 in the comparison.
    const QStringList buttons{
        "New|Create A New Diary",  "Open|Open A Diary",    "Print|Print Entries",
        "Find|Search Entries",     "Detail|Entry Details", "Export|Export Entries",
        "Import|Import Entries",   "Pad|Scratchpad",       "Prefs|Preferences",
        "Spelling|Check Spelling", "Exit|Exit Quillmark"};
    for (int position = 1; position <= 11; ++position) {
        QAction* button = main.ToolbarButton(position);
        QCOMPARE(button->data().toString() + "|" + button->toolTip(), buttons[position - 1]);
        QVERIFY(!button->icon().isNull());
    }

    // The help commands name the help file of the program directory.
    main.mnuMDIContents->trigger();
    main.mnuMDISearch->trigger();
    main.mnuMDIHelpHelp->trigger();
    const std::string helpFile = w.state.ProgramDir + "QMarker2.hlp";
    // The fake help keeps the calls in the order they came, so this one comparison covers which
    // command ran, with which file, and that none ran twice.
    QCOMPARE(w.fake.help.Calls(),
             (std::vector<std::string>{"contents:" + helpFile, "search:" + helpFile + ":",
                                       "helponhelp"}));
}

// The stored password is "Secret". The rows show three outcomes: the capitals don't matter, one
// letter too many is refused with a message, and a blank box goes back to the list without one.
void MainWindowTest::passwordPrompt_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("refused");
    QTest::newRow("other capitals open it") << "sEcReT" << true << false;
    QTest::newRow("wrong password refused") << "secrets" << false << true;
    QTest::newRow("blank counts as cancel") << "" << false << false;
}

void MainWindowTest::passwordPrompt() {
    QFETCH(QString, typed);
    QFETCH(bool, opens);
    QFETCH(bool, refused);
    ShellWorld w;
    QVERIFY(w.MakeDiaries({{"Mary Jones", "Secret"}}));
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());
    // An answer is prepared only where a message is due. The blank row has no message at all,
    // which the check on Shown() at the end confirms.
    if (refused) w.fake.messages.WillAnswer(platform::Answer::Ok);

    ModalForms forms;
    // The list comes first and the prompt after it, because the prompt belongs to the diary chosen
    // in the list. Forms are expected in that order.
    forms.Expect("frmOpenDiary", ClickOpen);
    forms.Expect("frmPassword", [typed](QWidget* f) {
        QCOMPARE(f->windowTitle(), QString("Password Protected"));
        QCOMPARE(ButtonText(f, "cmdOK"), QString("OK"));
        QCOMPARE(ButtonText(f, "cmdCancel"), QString("Cancel"));
        QCOMPARE(ModalForms::Child<QLabel>(f, "lblPassword")->text(),
                 QString("Mary Jones's Diary is Password Protected. Please enter your password "
                         "now:"));
        QCOMPARE(ModalForms::Child<QLineEdit>(f, "txtPassword")->echoMode(), QLineEdit::Password);
        QCOMPARE(ModalForms::Child<QLineEdit>(f, "txtPassword")->maxLength(), 15);
        QVERIFY(ModalForms::Type(f, "txtPassword", typed));
        QVERIFY(ModalForms::Click(f, "cmdOK"));
    });
    // A refusal leaves the open dialog up for another choice.
    if (!opens) forms.Expect("frmOpenDiary", ClickCancel);
    main.FirstActivation();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));

    // The entry window and the open slot must agree: both set after the right password, both clear
    // otherwise. A slot without a window would leave the program believing a diary is in use.
    QCOMPARE(w.ctx.entry != nullptr, opens);
    QCOMPARE(w.state.OpenSlot, opens ? 1 : 0);
    if (refused) {
        QCOMPARE(w.fake.messages.Shown().size(), std::size_t{1});
        const platform::Message& shown = w.fake.messages.Shown()[0];
        QCOMPARE(shown.text, std::string("Incorrect Password. Access Denied."));
        QCOMPARE(shown.title, std::string("Invalid Password"));
        QVERIFY(shown.icon == platform::Icon::Critical);
    } else {
        QVERIFY(w.fake.messages.Shown().empty());
    }
    // One diary still exists, so Open stays enabled although nothing is open.
    if (!opens) VerifyNoDiaryState(main, 1);
}

// The diary's only entry is dated 12-16-2026. One day on, opening adds record 3 for 12-17; on the
// same day record 2 is reused; with the clock a day back, at 12-15, nothing is added and the user
// is warned.
void MainWindowTest::newestEntryAgainstToday_data() {
    QTest::addColumn<int>("daysLater");
    QTest::addColumn<long>("lastRecord");
    QTest::addColumn<QString>("shownDate");
    QTest::addColumn<bool>("clockMessage");
    QTest::newRow("yesterday gets today's entry") << 1 << 3L << "12-17-2026" << false;
    QTest::newRow("same day adds nothing") << 0 << 2L << "12-16-2026" << false;
    QTest::newRow("tomorrow warns about the clock") << -1 << 2L << "12-16-2026" << true;
}

void MainWindowTest::newestEntryAgainstToday() {
    QFETCH(int, daysLater);
    QFETCH(long, lastRecord);
    QFETCH(QString, shownDate);
    QFETCH(bool, clockMessage);
    ShellWorld w;
    QVERIFY(w.MakeDiaries({{"Ann", ""}}));
    QVERIFY(w.OpenOnce("Ann"));  // record 2 dated 12-16-2026
    // The clock moves after the first entry was made and before Load, so the opening below is the
    // first to see the new day.
    w.fake.clock.Advance(daysLater);
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());
    if (clockMessage) w.fake.messages.WillAnswer(platform::Answer::Ok);

    OpenFromList(main);
    if (QTest::currentTestFailed()) return;

    QVERIFY(w.ctx.entry != nullptr);
    QCOMPARE(core::DiaryRefOf(w.session).lastRecord, lastRecord);
    QCOMPARE(w.state.Shown.ShownRecord, lastRecord);
    // The date is checked in the program's state and in the record on disk, and the last record in
    // memory, in the header on disk and on the scroll bar. An entry added in only some of these
    // places would be lost or shown wrongly later.
    QCOMPARE(QString::fromStdString(w.state.Shown.EntryDate), shownDate);
    QCOMPARE(QString::fromStdString(w.Record("D0000001.qmd", lastRecord).substr(0, 10)), shownDate);
    std::string onDisk = w.HeaderOnDisk("D0000001.qmd");
    QCOMPARE(core::DiaryHeader(onDisk).LastRecord(), lastRecord);
    // The scroll bar counts in record numbers, so its largest value is the last record and its
    // value is the record on show.
    QCOMPARE(main.scrEntries->maximum(), static_cast<int>(lastRecord));
    QCOMPARE(main.scrEntries->value(), static_cast<int>(lastRecord));
    if (clockMessage) {
        QCOMPARE(w.fake.messages.Shown().size(), std::size_t{1});
        const platform::Message& shown = w.fake.messages.Shown()[0];
        QCOMPARE(shown.text,
                 std::string("Your computer's system date is 12-15-2026. The last date in your "
                             "diary is 12-16-2026.\r\n\r\nBecause the last date in your diary is "
                             "later than today's date, (according to your computer), Quillmark "
                             "will not create a new entry date in your diary."));
        QCOMPARE(shown.title, std::string("Computer's Clock Incorrect"));
        QVERIFY(shown.icon == platform::Icon::Exclamation);
    } else {
        QVERIFY(w.fake.messages.Shown().empty());
    }
}

// The list sorts without regard to case: Alice, bob, Carol. By character codes 'C' (67) would come
// before 'b' (98) and "bob" would be last, so the middle row catches that. With no diary marked
// the first row is chosen.
void MainWindowTest::openListPreselectsDiaryClosedLast_data() {
    QTest::addColumn<QString>("closedLast");
    QTest::addColumn<int>("row");
    QTest::newRow("first in order") << "Alice" << 0;
    QTest::newRow("middle") << "bob" << 1;
    QTest::newRow("last in order") << "Carol" << 2;
    QTest::newRow("none marked") << "" << 0;
}

void MainWindowTest::openListPreselectsDiaryClosedLast() {
    QFETCH(QString, closedLast);
    QFETCH(int, row);
    ShellWorld w;
    // Slot order differs from the alphabetical order of the list.
    QVERIFY(w.MakeDiaries({{"Carol", ""}, {"bob", ""}, {"Alice", ""}}));
    // The mark goes in before Load, since it is Load that fills the catalogue the dialog is built
    // from.
    if (!closedLast.isEmpty()) QVERIFY(w.MarkLastUsed(closedLast.toStdString()));
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());

    ui::frmOpenDiary dialog(w.ctx, &main);
    // A preselected row is not yet a choice: ChosenSlot stays empty until the user opens
    // something.
    QVERIFY(!dialog.ChosenSlot());
    QCOMPARE(dialog.windowTitle(), QString("Open A Diary"));
    QCOMPARE(dialog.lblOpenDiary->text(), QString("Choose your name from the list:"));
    QCOMPARE(dialog.cmdOpen->text(), QString("Open"));
    QCOMPARE(dialog.cmdCancel->text(), QString("Cancel"));
    QCOMPARE(dialog.lstOpenDiary->count(), 3);
    QCOMPARE(dialog.lstOpenDiary->item(0)->text(), QString("Alice"));
    QCOMPARE(dialog.lstOpenDiary->item(1)->text(), QString("bob"));
    QCOMPARE(dialog.lstOpenDiary->item(2)->text(), QString("Carol"));
    QCOMPARE(dialog.lstOpenDiary->currentRow(), row);
}

// Sets OpenSlot by hand, which is enough to make the only diary count as in use without bringing
// up an entry window. The dialog is shown and not executed, so the test can click and then look at
// it while it is still open.
void MainWindowTest::openListRefusesTheDiaryInUse() {
    ShellWorld w;
    QVERIFY(w.MakeDiaries({{"Ann", ""}}));
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());
    w.state.OpenSlot = 1;
    w.fake.messages.WillAnswer(platform::Answer::Ok);

    ui::frmOpenDiary dialog(w.ctx, &main);
    dialog.show();
    QTest::mouseClick(dialog.cmdOpen, Qt::LeftButton);
    QCOMPARE(w.fake.messages.Shown().size(), std::size_t{1});
    const platform::Message& shown = w.fake.messages.Shown()[0];
    QCOMPARE(shown.text, std::string("That diary is already open, please choose another."));
    QCOMPARE(shown.title, std::string("Already Open"));
    QVERIFY(shown.icon == platform::Icon::Information);
    QVERIFY(shown.buttons == platform::Buttons::Ok);
    // The refusal must leave no choice behind, or the caller would go on to open the diary a
    // second time.
    QVERIFY(!dialog.ChosenSlot());
    QVERIFY(dialog.isVisible());
}

// Starts one below the limit, where New still works, and makes the last diary through the dialog.
// That way the change from enabled to disabled happens in a running window and not only at a start
// with a full list.
void MainWindowTest::fiftiethDiaryDisablesNew() {
    ShellWorld w;
    std::vector<std::pair<std::string, std::string>> diaries;
    // ZeroPad gives "Writer 01" to "Writer 49", so the names differ and the fiftieth typed below
    // is not yet in use.
    for (int i = 1; i <= 49; ++i) diaries.push_back({"Writer " + core::ZeroPad(i, 2), ""});
    QVERIFY(w.MakeDiaries(diaries));
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());
    QCOMPARE(w.catalog.count, 49);
    QVERIFY(main.ToolbarButtonEnabled(1));
    QVERIFY(main.mnuMDINew->isEnabled());

    ModalForms forms;
    // Both password boxes stay blank, which is accepted as a diary without a password.
    forms.Expect("frmCreateNewDiary", [](QWidget* f) {
        QVERIFY(ModalForms::Type(f, "txtName", "Writer 50"));
        QVERIFY(ModalForms::Click(f, "cmdCreateNew"));
    });
    main.ToolbarButton(1)->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    QVERIFY(w.fake.messages.Shown().empty());

    QCOMPARE(w.catalog.count, 50);
    QCOMPARE(w.state.OpenSlot, 50);
    QVERIFY(w.ctx.entry != nullptr);
    QVERIFY(!main.ToolbarButtonEnabled(1));
    QVERIFY(!main.mnuMDINew->isEnabled());
    // The entry window has a New command of its own, so it has to follow the limit just as the
    // main window's menu and toolbar do.
    QVERIFY(!w.ctx.entry->mnuNewDiary->isEnabled());

    // Closing the diary leaves New disabled; Open stays usable.
    w.ctx.entry->CloseDiary();
    QVERIFY(w.ctx.entry == nullptr);
    QVERIFY(!main.ToolbarButtonEnabled(1));
    QVERIFY(!main.mnuMDINew->isEnabled());
    VerifyNoDiaryState(main, 50);

    // So does the next start with fifty diaries.
    ShellWorld::EarlierRun next(w);
    // A second run over the same files must count all fifty, which shows the last diary is on disk
    // and not just in this run's catalogue.
    QCOMPARE(next.catalog.count, 50);
}

// The stored states are 0 for normal, 1 for minimised and 2 for maximised. A maximised window
// keeps the positions stored before, and a minimised one starts as normal, so a hidden window
// doesn't come back hidden.
void MainWindowTest::exitStoresPlacement_data() {
    QTest::addColumn<QString>("storedState");
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<QString>("savedState");
    QTest::addColumn<bool>("positionsWritten");
    QTest::newRow("maximised stores only the state") << "2" << true << "2" << false;
    QTest::newRow("normal stores all five") << "0" << false << "0" << true;
    QTest::newRow("minimised comes back normal") << "1" << false << "0" << true;
}

void MainWindowTest::exitStoresPlacement() {
    QFETCH(QString, storedState);
    QFETCH(bool, maximised);
    QFETCH(QString, savedState);
    QFETCH(bool, positionsWritten);
    ShellWorld w;
    auto& settings = w.fake.settings;
    // The settings are written before the main window loads, since Load takes the placement from
    // them.
    settings.Set("Form", "WindowState", storedState.toStdString());
    settings.Set("Form", "Top", "1500");
    settings.Set("Form", "Left", "1200");
    settings.Set("Form", "Height", "6000");
    settings.Set("Form", "Width", "9000");
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());
    QCOMPARE(main.isMaximized(), maximised);
    QVERIFY(!main.isMinimized());

    // Moved while open: what a normal window stores at exit.
    // (A maximised window is moved underneath, so storing its positions would
    // show.)
    core::Placement moved{3000, 2400, 6600, 9900, maximised ? 2 : 0};
    // The fields are top, left, height, width and state in that order. All four measures differ
    // from the stored ones, so the end of the test can tell whether exit wrote them or left them
    // alone.
    main.SetPlacement(moved);
    const core::Placement now = main.CurrentPlacement();
    QCOMPARE(now.top, moved.top);
    QCOMPARE(now.left, moved.left);
    QCOMPARE(now.height, moved.height);
    QCOMPARE(now.width, moved.width);
    QCOMPARE(now.state, moved.state);
    ModalForms forms;
    // There are no diaries in this world, so the first activation brings up the welcome form,
    // which is cancelled to get to the exit.
    forms.Expect("frmWelcome", ClickCancel);
    main.FirstActivation();
    main.CloseMainWindow();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));

    QCOMPARE(QString::fromStdString(settings.Get("Form", "WindowState", "?")), savedState);
    // For the maximised row the old values 1500, 1200, 6000 and 9000 must survive, although the
    // window was moved to 3000, 2400, 6600 and 9900 meanwhile. The other two rows expect the new
    // ones.
    const QStringList expected = positionsWritten ? QStringList{"3000", "2400", "6600", "9900"}
                                                  : QStringList{"1500", "1200", "6000", "9000"};
    QCOMPARE(QString::fromStdString(settings.Get("Form", "Top", "?")), expected[0]);
    QCOMPARE(QString::fromStdString(settings.Get("Form", "Left", "?")), expected[1]);
    QCOMPARE(QString::fromStdString(settings.Get("Form", "Height", "?")), expected[2]);
    QCOMPARE(QString::fromStdString(settings.Get("Form", "Width", "?")), expected[3]);
}

// " ANN  " clashes with the stored "Ann", so names are compared without outer blanks and without
// regard to case. The two passwords differ in one capital only and are still refused: typing them
// twice is compared exactly, although opening a diary later accepts other capitals.
void MainWindowTest::createDialogRefusals_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("again");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("passwordsCleared");
    QTest::newRow("blank name") << "   "
                                << ""
                                << ""
                                << "Please enter a valid name."
                                << "Name Invalid" << false;
    QTest::newRow("name in use, other case and blanks")
        << " ANN  "
        << ""
        << ""
        << "That name is already in use. Please enter a different or slighly modified name."
        << "Already In Use" << false;
    QTest::newRow("passwords differ")
        << "Bob"
        << "abc"
        << "abC"
        << "Your password is not entered correctly, please re-enter it now."
        << "Password Incorrect" << true;
}

void MainWindowTest::createDialogRefusals() {
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, again);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(bool, passwordsCleared);
    ShellWorld w;
    QVERIFY(w.MakeDiaries({{"Ann", ""}}));
    // The dialog runs without a main window, so the scan that Load would do is done here. Without
    // it the catalogue would not know "Ann" and the second row could not find the name in use.
    QVERIFY(core::ScanDiaries(w.session));
    w.fake.messages.WillAnswer(platform::Answer::Ok);

    ui::frmCreateNewDiary dialog(w.ctx);
    QCOMPARE(dialog.windowTitle(), QString("Create A New Diary"));
    QCOMPARE(LabelText(&dialog, "lblName"), QString("Please enter your name:"));
    QCOMPARE(LabelText(&dialog, "lblPassword"), QString("Enter a password:"));
    QCOMPARE(LabelText(&dialog, "lblPasswordAgain"), QString("Enter password again:"));
    QCOMPARE(dialog.cmdCreateNew->text(), QString("Ma&ke Diary"));
    QCOMPARE(ButtonText(&dialog, "cmdCreateCancel"), QString("Cancel"));
    dialog.show();
    // The three boxes are filled directly, so the name arrives just as the row gives it, blanks
    // included.
    dialog.txtName->setText(name);
    dialog.txtPassword[0]->setText(password);
    dialog.txtPassword[1]->setText(again);
    QTest::mouseClick(dialog.cmdCreateNew, Qt::LeftButton);

    QCOMPARE(w.fake.messages.Shown().size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(w.fake.messages.Shown()[0].text), text);
    QCOMPARE(QString::fromStdString(w.fake.messages.Shown()[0].title), title);
    QVERIFY(w.fake.messages.Shown()[0].icon == platform::Icon::Information);
    QVERIFY(w.fake.messages.Shown()[0].buttons == platform::Buttons::Ok);
    QVERIFY(dialog.isVisible());
    // A refusal must change nothing: no diary in use, no new slot in the catalogue, and, as the
    // last check shows, no second file in the storage directory.
    QCOMPARE(w.state.OpenSlot, 0);
    QCOMPARE(w.catalog.count, 1);
    // A box is expected empty if the refusal clears it or if the row put nothing in it. For "Bob"
    // both boxes were filled, so their being empty shows the clearing.
    QCOMPARE(dialog.txtPassword[0]->text().isEmpty(), passwordsCleared || password.isEmpty());
    QCOMPARE(dialog.txtPassword[1]->text().isEmpty(), passwordsCleared || again.isEmpty());
    QVERIFY(!w.posix.Exists(w.state.StorageDir + "D0000002.qmd"));
}

// The first character lies outside the 16-bit range, so a QString holds it as two units. The
// message has to name it as the single U+1F600, not as one of its halves. The second is a single
// unit and gets the other message, about its place in the name.
void MainWindowTest::issue7CreateDialogNamesTheWholeCharacter_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::newRow("emoji outside the code page")
        << QString::fromUtf8("Ann \xF0\x9F\x98\x80")
        << "Quillmark cannot store the character U+1F600. Please type it differently."
        << "Invalid Character";
    QTest::newRow("letter the header cannot store")
        << QString::fromUtf8("Ann \xC3\xBF")
        << QString::fromUtf8(
               "The character \"\xC3\xBF\" cannot be stored at its place in a "
               "diary's name. Please spell the name without it.")
        << "Character Cannot Be Stored";
}

void MainWindowTest::issue7CreateDialogNamesTheWholeCharacter() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, title);
    ShellWorld w;
    w.fake.messages.WillAnswer(platform::Answer::Ok);
    ui::frmCreateNewDiary dialog(w.ctx);
    dialog.show();
    dialog.txtName->setText(name);
    QTest::mouseClick(dialog.cmdCreateNew, Qt::LeftButton);
    QCOMPARE(w.fake.messages.Shown().size(), std::size_t{1});
    QCOMPARE(platform::ToQString(w.fake.messages.Shown()[0].text), text);
    QCOMPARE(QString::fromStdString(w.fake.messages.Shown()[0].title), title);
    // These refusals carry the exclamation icon, unlike the information icon of the blank name,
    // the name in use and the differing passwords.
    QVERIFY(w.fake.messages.Shown()[0].icon == platform::Icon::Exclamation);
    QVERIFY(dialog.isVisible());
    QCOMPARE(w.catalog.count, 0);
}

// Takes the keyboard's way through the dialog: Enter goes from the name to the first password, the
// second, and the button, and only Enter on the button makes the diary.
void MainWindowTest::createDialogEnterMovesOn() {
    ShellWorld w;
    ui::frmCreateNewDiary dialog(w.ctx);
    dialog.show();
    dialog.activateWindow();
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // checks below have to wait for this.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.txtName->setFocus();
    // The two blanks between the words are there on purpose: putting the name into proper case
    // changes the letters and must leave the inner spacing alone.
    QTest::keyClicks(dialog.txtName, "zoe  de la cruz");
    QTest::keyClick(dialog.txtName, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), dialog.txtPassword[0]);
    QCOMPARE(dialog.txtName->text(), QString("Zoe  De La Cruz"));
    // Key_Enter is the key on the number pad and Key_Return the main one. Both have to move the
    // focus on.
    QTest::keyClick(dialog.txtPassword[0], Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), dialog.txtPassword[1]);
    QTest::keyClick(dialog.txtPassword[1], Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), dialog.cmdCreateNew);
    // In a QDialog, Enter normally presses the default button. Had that happened in one of the
    // boxes, the dialog would be closed or a diary made by now.
    QVERIFY(dialog.isVisible());
    QCOMPARE(w.catalog.count, 0);

    // Later edits of the name stay as typed.
    dialog.txtName->setFocus();
    dialog.txtName->setText("zoe de la cruz");
    // Moving the focus to the button makes the name box lose it a second time. The correction to
    // proper case belongs to the first time only, so a user who wants small letters can put them
    // back.
    dialog.cmdCreateNew->setFocus();
    QCOMPARE(dialog.txtName->text(), QString("zoe de la cruz"));

    // Enter on the button makes the diary.
    QTest::keyClick(dialog.cmdCreateNew, Qt::Key_Return);
    QCOMPARE(w.catalog.count, 1);
    QCOMPARE(w.state.OpenSlot, 1);
    QCOMPARE(OwnerOf(w.catalog.Slot(1).header), std::string("zoe de la cruz"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(w.fake.messages.Shown().empty());
}

// Opens the Information box from the About box and compares its list with the catalogue. "Bob
// Smith" was opened once and has one entry, shown as 00001; "Ann" was not opened and shows 00000.
void MainWindowTest::aboutListsEveryDiary() {
    ShellWorld w;
    QVERIFY(w.MakeDiaries({{"Ann", ""}, {"Bob Smith", "pw"}}));
    QVERIFY(w.OpenOnce("Bob Smith"));
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());
    const QString storageDir = QString::fromStdString(w.state.StorageDir);
    // Slots follow the directory's order; each item names its own slot.
    QStringList expected;
    // The directory may give the two files in either order, so the expected rows are built from
    // the slots instead of being written down in a fixed order.
    for (int slot = 1; slot <= w.catalog.count; ++slot) {
        const bool ann = w.catalog.Slot(slot).fileName == "D0000001.qmd";
        expected << (ann ? "D0000001.qmd   -   00000   -   Ann"
                         : "D0000002.qmd   -   00001   -   Bob Smith");
    }
    QCOMPARE(expected.size(), 2);

    ModalForms forms;
    forms.Expect("frmAbout", [](QWidget* f) {
        QCOMPARE(f->windowTitle(), QString("About Quillmark"));
        QCOMPARE(ModalForms::Child<QLabel>(f, "pnlAbout")->text(),
                 QString("Quillmark 2.0 for Windows95"));
        QCOMPARE(ButtonText(f, "cmdInfo"), QString("&Info"));
        QCOMPARE(ButtonText(f, "cmdOK"), QString("&OK"));
        QVERIFY(ModalForms::Click(f, "cmdInfo"));
    });
    // The handler has its own copies of the directory and the expected rows. It runs inside the
    // About box's handler, while that one is still waiting for its click on Info to return.
    forms.Expect("frmInfo", [storageDir, expected](QWidget* f) {
        QCOMPARE(f->windowTitle(), QString("Information"));
        QCOMPARE(LabelText(f, "lblInfo"),
                 QString("The following is a list of all diary files and who they belong to:"));
        // The heading's words, each over the start of its column.
        const QString heading = LabelText(f, "lblHeading");
        QCOMPARE(heading.simplified(), QString("File Entries User"));
        const QString item = expected[0];
        // The separator is 7 characters long, so a column begins 7 after the separator does. The
        // file name takes 12, which puts "Entries" at 19; five digits end at 24, where the next
        // separator starts, which puts "User" at 31.
        QCOMPARE(heading.indexOf("Entries"), item.indexOf("   -   ") + 7);
        QCOMPARE(heading.indexOf("User"), item.lastIndexOf("   -   ") + 7);
        QCOMPARE(LabelText(f, "lblDirectoryCaption"),
                 QString("These files are in the following directiory:"));
        QCOMPARE(ButtonText(f, "cmdOK"), QString("&OK"));
        auto* list = ModalForms::Child<QListWidget>(f, "lstUsers");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), expected[0]);
        QCOMPARE(list->item(1)->text(), expected[1]);
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(ModalForms::Child<QLabel>(f, "lblDirectory")->text(), storageDir);
        QVERIFY(ModalForms::Click(f, "cmdOK"));
    });
    main.mnuMDIAbout->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(Joined(forms.Problems())));
    QCOMPARE(forms.Seen(), (QStringList{"frmAbout", "frmInfo"}));
}

// Makes one read fail while the user scrolls and then saves. What the program takes for the record
// on show decides where the text goes, so it must still be record 5 and not the record that could
// not be read.
void MainWindowTest::issue6FailedScrollReadNeverSavesIntoAnotherRecord() {
    ShellWorld w;
    QVERIFY(w.MakeDiaries({{"Ann", ""}}));
    for (int day = 0; day < 3; ++day) {  // records 2 to 4: 12-16 to 12-18-2026
        QVERIFY(w.OpenOnce("Ann"));
        // The clock moves after each of the three openings and so ends on 12-19, a day with no
        // entry yet. That is why opening the diary below adds record 5.
        w.fake.clock.Advance();
    }
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());
    main.show();
    OpenFromList(main);  // today's record 5, 12-19-2026
    if (QTest::currentTestFailed()) return;
    QCOMPARE(w.state.Shown.ShownRecord, 5L);
    // Issue 7: whose diary is open shows in the main window's title.
    QCOMPARE(main.windowTitle(), QString("Quillmark - [Ann's Diary]"));
    // Kept before the failure, to be compared with the file once the later save is done.
    const std::string record3 = w.Record("D0000001.qmd", 3);

    // Reads fail only while the scroll bar is being moved. They must work again before the next
    // step, which has to read the first entry.
    w.files.failReads = platform::FileError::DeviceIo;
    w.fake.messages.WillAnswer(platform::Answer::Ok);
    main.scrEntries->setValue(3);
    w.files.failReads = platform::FileError::None;
    QCOMPARE(w.fake.messages.Shown().size(), std::size_t{1});
    QCOMPARE(w.fake.messages.Shown()[0].title, std::string("Error  57"));
    // The failed move is undone in full: record, date and scroll bar all stand at 5 again. Had the
    // record become 3 while the text of 5 stayed in the window, the next save would overwrite
    // entry 3.
    QCOMPARE(w.state.Shown.ShownRecord, 5L);
    QCOMPARE(w.state.Shown.EntryDate, std::string("12-19-2026"));
    QCOMPARE(main.scrEntries->value(), 5);

    w.ctx.entry->txtEntry->setPlainText("written today");
    // Going to the first entry saves the changed text on the way out. The entry was empty when
    // shown, so no question comes up and no further answer is needed.
    w.ctx.entry->mnuFirstEntry->trigger();
    QCOMPARE(w.Record("D0000001.qmd", 3), record3);
    // The new text went to record 5, which still starts with its own date, and the window then
    // moved on to record 2, the first entry.
    QCOMPARE(core::Trim(w.Record("D0000001.qmd", 5)).substr(0, 11), std::string("12-19-20261"));
    QCOMPARE(w.state.Shown.ShownRecord, 2L);
}

// Separates dragging from letting go: the drag only previews a date, the release loads the entry,
// and a change made while IgnoreScrollChange is set does neither.
void MainWindowTest::scrollBarDragShowsDateAndReleaseLoads() {
    ShellWorld w;
    QVERIFY(w.MakeDiaries({{"Ann", ""}}));
    for (int day = 0; day < 3; ++day) {  // records 2 to 4: 12-16 to 12-18-2026
        QVERIFY(w.OpenOnce("Ann"));
        // The clock does not move after the third opening, so today already has an entry and
        // opening the diary again adds nothing. The last record stays at 4.
        if (day < 2) w.fake.clock.Advance();
    }
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());
    // The window has to be shown, because the checks on pnlScroll below use isVisible(), which is
    // false for a child of a hidden window.
    main.show();
    OpenFromList(main);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(w.state.Shown.ShownRecord, 4L);
    // The range starts at 2 because the first entry is record 2. The thumb's place is thus the
    // record number, with no conversion.
    QCOMPARE(main.scrEntries->minimum(), 2);
    QCOMPARE(main.scrEntries->maximum(), 4);
    QCOMPARE(main.scrEntries->singleStep(), 1);
    QCOMPARE(main.scrEntries->pageStep(), 15);

    // Dragging shows the date under the thumb and loads nothing.
    main.scrEntries->setSliderDown(true);
    // With the slider held down this moves the thumb as a mouse would. The panel gives the date of
    // record 2 while the state still holds record 4 and its date.
    main.scrEntries->setSliderPosition(2);
    QVERIFY(main.pnlScroll->isVisible());
    QCOMPARE(main.pnlScroll->text(), QString("12-16-2026"));
    QCOMPARE(w.state.Shown.ShownRecord, 4L);
    QCOMPARE(w.state.Shown.EntryDate, std::string("12-18-2026"));

    // Letting go loads the entry under the thumb.
    main.scrEntries->setSliderDown(false);
    QVERIFY(!main.pnlScroll->isVisible());
    QCOMPARE(w.state.Shown.ShownRecord, 2L);
    QCOMPARE(w.state.Shown.EntryDate, std::string("12-16-2026"));
    // The loaded entry is shown from its beginning, with the cursor before the first character.
    QCOMPARE(w.ctx.entry->txtEntry->textCursor().position(), 0);

    // A value set while IgnoreScrollChange is on moves nothing.
    main.IgnoreScrollChange = true;
    main.scrEntries->setValue(3);
    main.IgnoreScrollChange = false;
    // The bar now stands at 3 while record 2 stays on show. This lets the program set the bar to
    // match an entry without loading that entry again.
    QCOMPARE(w.state.Shown.ShownRecord, 2L);
    QVERIFY(w.fake.messages.Shown().empty());
}

// Opening the new diary gives it its first entry, for today, so there is one record and nothing to
// search among. Button 4 is Find, and it must answer with a message instead of a form.
void MainWindowTest::findNeedsMoreThanOneEntry() {
    ShellWorld w;
    QVERIFY(w.MakeDiaries({{"Ann", ""}}));
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());
    OpenFromList(main);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(core::DiaryRefOf(w.session).lastRecord, 2L);

    w.fake.messages.WillAnswer(platform::Answer::Ok);
    main.ToolbarButton(4)->trigger();
    QCOMPARE(w.fake.messages.Shown().size(), std::size_t{1});
    const platform::Message& shown = w.fake.messages.Shown()[0];
    QCOMPARE(shown.text,
             std::string("You must have more than one entry in your diary to perform a find."));
    QCOMPARE(shown.title, std::string("Must Have More Than One"));
    QVERIFY(shown.icon == platform::Icon::Information);
}

// An entry needs more than one character to count as complete, and outer blanks don't help: " H "
// has three characters but is refused as one.
void MainWindowTest::spellingButtonReturnsFocus_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::newRow("completed entry goes to spelling") << "Hello world" << false;
    QTest::newRow("one character is refused") << " H " << true;
}

// Checks where the focus goes after the Spelling button: to the scroll bar once the check has run,
// back to the text when the entry is refused.
void MainWindowTest::spellingButtonReturnsFocus() {
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    ShellWorld w;
    QVERIFY(w.MakeDiaries({{"Ann", ""}}));
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());
    OpenFromList(main);
    if (QTest::currentTestFailed()) return;
    main.show();
    main.activateWindow();
    // The focus can be asked about only in an active window, so the test waits for that before it
    // puts the cursor into the text.
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QVERIFY(w.ctx.entry != nullptr);
    QPlainTextEdit* text = w.ctx.entry->txtEntry;
    text->setPlainText(typed);
    text->setFocus();
    QCOMPARE(QApplication::focusWidget(), text);

    if (refused) w.fake.messages.WillAnswer(platform::Answer::Ok);
    // The word list must be in the program directory before the button is pressed. Both typed
    // words are in it, so the checker has nothing to query.
    testsupport::WriteFile(w.state.ProgramDir + "words.qms",
                           testsupport::MainWordList({"hello", "world"}));
    testsupport::ModalForms forms;
    // The spelling form is expected only for the complete entry. In the other row a message takes
    // its place and no form may come up.
    if (!refused) forms.Expect("frmCheckSpelling", testsupport::FinishAndDone);
    main.ToolbarButton(10)->trigger();
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(forms.Problems().join("; ")));
    if (refused) {
        QCOMPARE(w.fake.messages.Shown().size(), std::size_t{1});
        QCOMPARE(w.fake.messages.Shown()[0].text,
                 std::string("You must be viewing a completed entry to spell check it."));
        QCOMPARE(w.fake.messages.Shown()[0].title, std::string("Invalid Entry"));
        QCOMPARE(QApplication::focusWidget(), text);
    } else {
        QVERIFY(w.fake.messages.Shown().empty());
        // The main window is active again once the dialog has gone.
        QTRY_COMPARE(QApplication::focusWidget(), main.scrEntries);
    }
}

// Presses the button twice, with a change to the text before each. The first change is saved
// silently, the second after one question, and the checker runs both times.
void MainWindowTest::spellingButtonAsksTheSaveQuestionOnce() {
    ShellWorld w;
    QVERIFY(w.MakeDiaries({{"Ann", ""}}));
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());
    OpenFromList(main);
    if (QTest::currentTestFailed()) return;
    QVERIFY(w.ctx.entry != nullptr);
    QPlainTextEdit* text = w.ctx.entry->txtEntry;

    testsupport::WriteFile(w.state.ProgramDir + "words.qms",
                           testsupport::MainWordList({"again", "hello", "world"}));
    testsupport::ModalForms forms;
    // Expected once for each press of the button, in turn.
    forms.Expect("frmCheckSpelling", testsupport::FinishAndDone);
    forms.Expect("frmCheckSpelling", testsupport::FinishAndDone);

    // The new day's entry was empty when shown: saved without a question.
    text->setPlainText("Hello world");
    main.ToolbarButton(10)->trigger();
    QVERIFY(w.fake.messages.Shown().empty());
    // LoadedText is what the program compares the window with. The silent save has to move it on
    // to "Hello world"; left empty, it would make the second change pass for a new entry as well
    // and no question would come.
    QCOMPARE(w.state.Shown.LoadedText, std::string("Hello world"));

    text->setPlainText("Hello world again");
    w.fake.messages.WillAnswer(platform::Answer::Yes);
    main.ToolbarButton(10)->trigger();
    // Exactly one message for the whole second press: the entry is saved before the check, and
    // that save must not ask again when the form closes.
    QCOMPARE(w.fake.messages.Shown().size(), std::size_t{1});
    QCOMPARE(w.fake.messages.Shown()[0].text,
             std::string("You've made changes to your current entry. Save those changes?"));
    QCOMPARE(w.state.Shown.LoadedText, std::string("Hello world again"));
    // The question holds for the button's own work only: once it is done, a
    // later closing asks about a later change like any other.
    QVERIFY(w.ctx.entry != nullptr && !w.ctx.entry->SaveAsked());
    QVERIFY2(forms.Problems().isEmpty(), qPrintable(forms.Problems().join("; ")));
}

// The number counts attempts to set the clock, not successes, so the refused row expects 1 as
// well. Cancel makes no attempt.
void MainWindowTest::verifyDateAtStartSetsTheClock_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("clockSettings");
    QTest::addColumn<bool>("refused");  // the system keeps its date
    QTest::newRow("OK sets the date") << "cmdCalOK" << 1 << false;
    QTest::newRow("Cancel leaves the clock") << "cmdCalCancel" << 0 << false;
    // A refusal is told, not dropped.
    QTest::newRow("a refused setting is told") << "cmdCalOK" << 1 << true;
}

void MainWindowTest::verifyDateAtStartSetsTheClock() {
    QFETCH(QString, button);
    QFETCH(int, clockSettings);
    QFETCH(bool, refused);
    ShellWorld w;
    QVERIFY(w.MakeDiaries({{"Ann", ""}}));
    // The wish to verify the date is kept in the diary's header, so it must be written before the
    // main window loads and opens the diary.
    QVERIFY(w.SetHeaderField("Ann", core::field::VerifyDateAtStart, "1"));
    if (refused) {
        // The fake clock turns the setting down, and the program then has to tell the user, hence
        // the prepared answer.
        w.fake.clock.RefuseSetting(platform::DateSetting::NotPermitted);
        w.fake.messages.WillAnswer(platform::Answer::Ok);
    }
    const std::size_t shownBefore = w.fake.messages.Shown().size();
    ui::mdiQMMain main(w.ctx);
    QVERIFY(main.Load());
    // The calendar comes up after the diary was chosen in the list, so it is passed as the extra
    // form to expect. The button's name is copied into both lambdas.
    OpenFromList(main, [button](ModalForms& forms) {
        forms.Expect("frmCalendar",
                     [button](QWidget* f) { QVERIFY(ModalForms::Click(f, button)); });
    });
    if (QTest::currentTestFailed()) return;
    QCOMPARE(w.fake.clock.SetCalls(), clockSettings);
    // The date stays 12-16-2026 in all three rows: OK sets the day already shown, Cancel sets
    // nothing, and the refusal keeps the old date.
    QCOMPARE(core::Date(w.fake.clock.Today()).ToStored(), std::string("12-16-2026"));
    std::vector<platform::Message> told;
    // Starts at the count taken before the main window existed and picks by title, so messages on
    // other matters don't upset the count.
    for (std::size_t i = shownBefore; i < w.fake.messages.Shown().size(); ++i)
        if (w.fake.messages.Shown()[i].title == "Date Not Set")
            told.push_back(w.fake.messages.Shown()[i]);
    // The values are unsigned because the braces don't allow a signed number, unknown until run
    // time, to become a size_t.
    QCOMPARE(told.size(), std::size_t{refused ? 1u : 0u});
    if (refused)
        QCOMPARE(told[0].text,
                 std::string("Your computer's date was not changed: the system did not allow it. "
                             "Changing the date needs an administrator's permission."));
    // The diary opens either way.
    QVERIFY(w.ctx.entry != nullptr);
    QCOMPARE(w.state.Shown.EntryDate, std::string("12-16-2026"));
}

// Load returns false when the storage directory isn't there and has told the user by then, with a
// single message. The caller has only to stop, as the splash form does in the test above.
void MainWindowTest::fatalStartUp() {
    ShellWorld w;
    w.state.StorageDir = w.state.StorageDir + "missing/";
    w.fake.messages.WillAnswer(platform::Answer::Ok);
    ui::mdiQMMain main(w.ctx);
    QVERIFY(!main.Load());
    QCOMPARE(w.fake.messages.Shown().size(), std::size_t{1});
    const platform::Message& shown = w.fake.messages.Shown()[0];
    QCOMPARE(shown.text, std::string("An expected error has occured while trying to initialize "
                                     "Quillmark.  Please correct this problem then restart "
                                     "Quillmark."));
    QCOMPARE(shown.title, std::string("Fatal Disk/File Access Error"));
    QVERIFY(shown.icon == platform::Icon::Critical);
}

// Builds the application object before the first test runs, since no widget may exist without one,
// and returns the number of failures as the exit code.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
