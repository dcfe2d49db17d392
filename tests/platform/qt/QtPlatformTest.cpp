// The Qt side of the platform: text conversion, twips, the settings store,
// the clipboard, message boxes, the dialog background and the help viewer.

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>

#include "platform/qt/dialog_background.h"
#include "platform/qt/help_window.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/twips.h"
#include "platform/qt/window_focus.h"
#include "platform/qtcore/help_file.h"
#include "platform/qtcore/qstring_convert.h"

using platform::Answer;
using platform::Buttons;
using platform::HelpFile;
using platform::Icon;
using platform::Message;

// Exercises the Qt side of the platform through QtTest, calling the public entry points and then
// looking at the result from outside: converted strings, the ini file, the system clipboard, or
// live widgets found by object name. A slot ending in _data fills a table of rows, and the slot of
// the same name without the suffix runs once per row, fetching columns by name with QFETCH. Types
// used as columns need a metatype, hence the declarations here. Calls that block in a modal loop
// are answered by a timer armed beforehand. Files go into one temporary directory shared by the
// tests, apart from a few tests that make their own.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(platform::Buttons)
Q_DECLARE_METATYPE(platform::Icon)
Q_DECLARE_METATYPE(platform::Answer)
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

namespace {

// Several tests count on this text: it has three topics and five distinct keywords, with
// "Password" and "password" differing only in case and standing in two topics. One link has no
// label and the other has one, and the welcome line holds characters that HTML must escape. A
// change here means changing the expected counts and titles further down.
const char* const kSampleHelp = R"(# a sample
@topic contents
@title Sample Contents
@keywords contents
Welcome & <hello>.
* [[writing]]
* [[passwords|About passwords]]

@topic writing
@title Writing an entry
@keywords typing; entry; Password
Just type.
See [[contents]].

@topic passwords
@title Passwords
@keywords password; privacy
Keep it safe.
)";

// Returns the full path, or an empty string if the file cannot be opened. WriteOnly truncates, so
// writing the same name again replaces the old content, and the QFile closes when it goes out of
// scope, which puts the bytes on disk before the caller opens the path.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return QString();
    f.write(bytes);
    return path;
}

}  // namespace

class QtPlatformTest : public QObject {
    Q_OBJECT

  private slots:
    void toQStringConvertsCodePageAndLineBreaks_data();
    void toQStringConvertsCodePageAndLineBreaks();
    void fromQStringGivesCrLfForEveryLineBreak_data();
    void fromQStringGivesCrLfForEveryLineBreak();
    void fromQStringNamesTheFirstCharacterTheCodePageLacks_data();
    void fromQStringNamesTheFirstCharacterTheCodePageLacks();
    void everyByteSurvivesTheRoundTrip();

    void twipsBecomePixelsByResolution_data();
    void twipsBecomePixelsByResolution();

    void settingsAreWrittenThroughToTheIniFile();
    void settingsWithoutAFileLiveInTheUserConfigDirectory();

    void clipboardCarriesTextsBothWays();

    void messageBoxShowsWhatWasAskedAndReturnsTheButton_data();
    void messageBoxShowsWhatWasAskedAndReturnsTheButton();
    void messageBoxIsWideEnoughForItsTitle();
    void keyboardReturnsToTheOpenerWhenADialogOrMessageCloses_data();
    void keyboardReturnsToTheOpenerWhenADialogOrMessageCloses();

    void dialogBackgroundIsTiledFromTheProgramDirectory();
    void dialogBackgroundMissingOrDamagedLeavesTheDialogPlain();
    void centredWidgetSitsInTheMiddleOfTheScreen();

    void helpFileProblemsAreListed_data();
    void helpFileProblemsAreListed();
    void helpFileThatCannotBeReadIsRefusedWhole();
    void helpFileKeywordsAreSortedAndLeadToTheirTopics();
    void helpTopicBecomesEscapedHtmlWithLinks();
    void shippedHelpFileHasNoProblems();
    void helpViewerShowsContentsFollowsLinksAndGoesBack();
    void helpViewerSearchWithEmptyKeywordOpensTheSearchPane();
    void helpViewerSearchForAKeywordOfOneTopicShowsIt();
    void helpViewerHelpOnHelpShowsItsOwnPages();
    void helpViewerReportsAMissingHelpFile();
    void helpViewerShowsATopicAndBelongsToTheDialogThatAsked();

  private:
    // Lives as long as the test object, so files left by one test are still there for the next and
    // the directory is removed at the end. Tests that need an absent file ask for a name below a
    // subdirectory that is not created here.
    QTemporaryDir dir_;
};

// ---- text conversion

void QtPlatformTest::toQStringConvertsCodePageAndLineBreaks_data() {
    QTest::addColumn<std::string>("cp1252");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << std::string("Dear diary") << QStringLiteral("Dear diary");
    // A hex escape in a C++ literal runs on for as long as hex digits follow. Here a space and a
    // "v" end the two escapes; a letter from a to f in their place would be swallowed.
    QTest::newRow("accents") << std::string("Caf\xE9 na\xEFve") << QStringLiteral("Café naïve");
    // Bytes 0x80 to 0x9F are where cp1252 parts from Latin-1, which has control characters there.
    // A plain Latin-1 conversion would pass the accents row and fail this one.
    QTest::newRow("high range") << std::string("\x80 \x93quoted\x94 \x85")
                                << QStringLiteral("€ “quoted” …");
    QTest::newRow("crlf") << std::string("one\r\ntwo\r\n") << QStringLiteral("one\ntwo\n");
    QTest::newRow("empty") << std::string() << QString();
}

void QtPlatformTest::toQStringConvertsCodePageAndLineBreaks() {
    QFETCH(std::string, cp1252);
    QFETCH(QString, expected);
    QCOMPARE(platform::ToQString(cp1252), expected);
}

void QtPlatformTest::fromQStringGivesCrLfForEveryLineBreak_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::string>("expected");
    QTest::newRow("lf") << QStringLiteral("a\nb") << std::string("a\r\nb");
    // The pair has to be taken as a unit. Turning the carriage return and the line feed into CRLF
    // separately would give "a\r\n\r\nb".
    QTest::newRow("crlf stays one break") << QStringLiteral("a\r\nb") << std::string("a\r\nb");
    QTest::newRow("lone cr") << QStringLiteral("a\rb") << std::string("a\r\nb");
    // U+2029 is what Qt's text documents put between paragraphs in selected text, so it has to
    // count as a line break and not as a character the code page lacks.
    QTest::newRow("paragraph separator")
        << (QStringLiteral("a") + QChar(QChar::ParagraphSeparator) + QStringLiteral("b"))
        << std::string("a\r\nb");
    // Three line feeds give three CRLF pairs: leading, adjacent and trailing breaks are neither
    // merged nor trimmed.
    QTest::newRow("blank lines") << QStringLiteral("\n\nx\n") << std::string("\r\n\r\nx\r\n");
    QTest::newRow("euro") << QStringLiteral("5 €") << std::string("5 \x80");
}

void QtPlatformTest::fromQStringGivesCrLfForEveryLineBreak() {
    QFETCH(QString, text);
    QFETCH(std::string, expected);
    std::optional<std::string> converted = platform::FromQString(text);
    // A failed QVERIFY returns from the test, so the dereference below is not reached with an
    // empty optional.
    QVERIFY(converted.has_value());
    QCOMPARE(*converted, expected);
}

void QtPlatformTest::fromQStringNamesTheFirstCharacterTheCodePageLacks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("bad");
    // Two characters here are missing from the code page, and only the first is reported; the "ok
    // " before them converts and is passed over.
    QTest::newRow("cjk") << QStringLiteral("ok 日本") << QStringLiteral("日");
    // The emoji takes two QChars, a surrogate pair. The reported text must hold both halves, or it
    // would not compare equal to the whole character.
    QTest::newRow("emoji") << QStringLiteral("smile 😀 here") << QStringLiteral("😀");
    QTest::newRow("greek") << QStringLiteral("αβ") << QStringLiteral("α");
}

void QtPlatformTest::fromQStringNamesTheFirstCharacterTheCodePageLacks() {
    QFETCH(QString, text);
    QFETCH(QString, bad);
    QString found;
    QVERIFY(!platform::FromQString(text, &found).has_value());
    QCOMPARE(found, bad);
    // The second argument is optional: without it the text is refused just the same, only the
    // offending character is not reported.
    QVERIFY(!platform::FromQString(text).has_value());
}

void QtPlatformTest::everyByteSurvivesTheRoundTrip() {
    std::string all;
    // Gathers 253 bytes, 1 to 255 without CR and LF, because a lone one of those would come back
    // as a CRLF pair; the proper pair is added afterwards. The loop also takes in the bytes cp1252
    // leaves unassigned, such as 0x81, so ToQString must map them to something FromQString
    // accepts.
    for (int b = 1; b < 256; ++b) {
        if (b != '\r' && b != '\n') all += static_cast<char>(b);
    }
    all += "\r\nend";
    std::optional<std::string> back = platform::FromQString(platform::ToQString(all));
    QVERIFY(back.has_value());
    QCOMPARE(*back, all);
}

// ---- twips

void QtPlatformTest::twipsBecomePixelsByResolution_data() {
    QTest::addColumn<int>("twips");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("pixels");
    // There are 1440 twips to the inch, so the pixels are twips * dpi / 1440, rounded. For example
    // 7380 * 96 / 1440 is exactly 492.
    QTest::newRow("inch at 96") << 1440 << 96.0 << 96;
    QTest::newRow("one pixel at 96") << 15 << 96.0 << 1;
    QTest::newRow("main window width") << 7380 << 96.0 << 492;
    // 8 twips at 96 dpi are 8 / 15, about 0.53 of a pixel, and 7 are about 0.47, so these two rows
    // lie on either side of the rounding point.
    QTest::newRow("half rounds up") << 8 << 96.0 << 1;
    QTest::newRow("below half rounds down") << 7 << 96.0 << 0;
    QTest::newRow("inch at 120") << 1440 << 120.0 << 120;
    // An exact half: 465 * 144 / 1440 is 46.5, which must go up to 47.
    QTest::newRow("status bar at 144") << 465 << 144.0 << 47;
    QTest::newRow("negative position") << -1440 << 96.0 << -96;
}

void QtPlatformTest::twipsBecomePixelsByResolution() {
    QFETCH(int, twips);
    QFETCH(double, dpi);
    QFETCH(int, pixels);
    QCOMPARE(platform::TwipsToPixels(twips, dpi), pixels);
    // Whole pixels come back as the twips they were made of, give or take
    // the rounding of one pixel.
    const int back = platform::PixelsToTwips(pixels, dpi);
    // One pixel is 1440 / dpi twips, so rounding to whole pixels can lose half of that, and the
    // extra 1 allows for rounding back to whole twips. At 96 dpi the limit is 8.5: 7 twips become
    // 0 pixels and return as 0, which is 7 off and still passes.
    QVERIFY2(std::abs(back - twips) <= 1440 / dpi / 2 + 1, qPrintable(QString::number(back)));
}

// ---- settings store

void QtPlatformTest::settingsAreWrittenThroughToTheIniFile() {
    const QString ini = dir_.filePath(QStringLiteral("settings.ini"));
    {
        // The braces end the life of both stores before the file is edited by hand below, so no
        // open store stands between that edit and the later reads.
        platform::QtSettingsStore store(ini.toStdString());
        // The file does not exist yet, so this shows that a missing value yields the caller's
        // default.
        QCOMPARE(store.Get("Form", "Top", "Default"), std::string("Default"));
        store.Set("Form", "Top", "1200");
        store.Set("Form", "WindowState", "2");
        // The non-ASCII letter in this value and the colon in the next key are there on purpose:
        // both have to come back unchanged through the ini encoding.
        store.Set("FileAccess", "Directory", "/home/anne/Tagebücher/");
        store.Set("Drives", "A:", "/media/floppy");
        // Read by a second store while the first is still alive: nothing
        // waits for an event loop or a destructor.
        platform::QtSettingsStore other(ini.toStdString());
        QCOMPARE(other.Get("Form", "Top", "Default"), std::string("1200"));
        QCOMPARE(other.Get("FileAccess", "Directory", ""), std::string("/home/anne/Tagebücher/"));
        QCOMPARE(other.Get("Drives", "A:", ""), std::string("/media/floppy"));
        // "Top" was stored under "Form" only, so finding it here would mean that sections are not
        // kept apart.
        QCOMPARE(other.Get("FileAccess", "Top", "none"), std::string("none"));
        QCOMPARE(store.FileName(), ini.toStdString());
    }
    {
        // Edited by hand: an unquoted comma.
        QFile f(ini);
        QVERIFY(f.open(QIODevice::Append));
        // QSettings reads an unquoted comma as a list separator and hands back a string list,
        // whose plain conversion to a string is empty when there are two entries. The store has to
        // put the entries together again as "one, two".
        f.write("\n[Notes]\nList=one, two\n");
    }
    QCOMPARE(platform::QtSettingsStore(ini.toStdString()).Get("Notes", "List", ""),
             std::string("one, two"));
    // Reads the file through QSettings directly, past the store, to pin down the layout on disk:
    // sections are plain groups and keys are plain names inside them.
    QSettings raw(ini, QSettings::IniFormat);
    QCOMPARE(raw.childGroups(), (QStringList{"Drives", "FileAccess", "Form", "Notes"}));
    QCOMPARE(raw.value(QStringLiteral("Form/WindowState")).toString(), QStringLiteral("2"));
}

void QtPlatformTest::settingsWithoutAFileLiveInTheUserConfigDirectory() {
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // QSKIP leaves the test and reports it as skipped. Without the variable there is no known
    // directory to build the expected path from.
    if (config.isEmpty()) QSKIP("the test environment sets no XDG_CONFIG_HOME");
    platform::QtSettingsStore store;
    QCOMPARE(QString::fromStdString(store.FileName()),
             config + QStringLiteral("/LarkspireQuillmark/LarkspireQuillmark.ini"));
}

// ---- clipboard

void QtPlatformTest::clipboardCarriesTextsBothWays() {
    platform::QtClipboard clipboard;
    clipboard.SetText("one\r\ntwo \x80");
    // What other programs see on the clipboard is Unicode with bare line feeds, while callers of
    // this class deal in cp1252 with CRLF.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one\ntwo €"));
    // Unlike FromQString, which refuses such text as a whole, reading the clipboard puts a
    // question mark in place of a character the code page lacks and keeps the rest.
    QGuiApplication::clipboard()->setText(QStringLiteral("x\ny 日 z"));
    QCOMPARE(clipboard.Text(), std::string("x\r\ny ? z"));
    // A lone half of a surrogate pair is one unknown character too.
    QGuiApplication::clipboard()->setText(QStringLiteral("a") + QChar(0xD800) +
                                          QStringLiteral("b\u00E9\U0001F600"));
    QCOMPARE(clipboard.Text(), std::string("a?b\xE9?"));
    clipboard.Clear();
    QCOMPARE(clipboard.Text(), std::string());
}

// ---- message boxes

void QtPlatformTest::messageBoxShowsWhatWasAskedAndReturnsTheButton_data() {
    QTest::addColumn<Icon>("icon");
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<QMessageBox::Icon>("qtIcon");
    // The button set travels as an int, cast from the combined flags, and is compared with the
    // box's own buttons cast the same way.
    QTest::addColumn<int>("qtButtons");
    QTest::addColumn<QMessageBox::StandardButton>("press");
    QTest::addColumn<Answer>("answer");
    QTest::newRow("critical ok") << Icon::Critical << Buttons::Ok << QMessageBox::Critical
                                 << int(QMessageBox::Ok) << QMessageBox::Ok << Answer::Ok;
    // Pressing something other than OK shows that the answer comes from the button clicked and is
    // not a fixed value.
    QTest::newRow("exclamation okcancel")
        << Icon::Exclamation << Buttons::OkCancel << QMessageBox::Warning
        << int(QMessageBox::Ok | QMessageBox::Cancel) << QMessageBox::Cancel << Answer::Cancel;
    QTest::newRow("information ok") << Icon::Information << Buttons::Ok << QMessageBox::Information
                                    << int(QMessageBox::Ok) << QMessageBox::Ok << Answer::Ok;
    QTest::newRow("question yesno")
        << Icon::Question << Buttons::YesNo << QMessageBox::Question
        << int(QMessageBox::Yes | QMessageBox::No) << QMessageBox::No << Answer::No;
    QTest::newRow("question yesnocancel yes")
        << Icon::Question << Buttons::YesNoCancel << QMessageBox::Question
        << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) << QMessageBox::Yes
        << Answer::Yes;
    QTest::newRow("question yesnocancel cancel")
        << Icon::Question << Buttons::YesNoCancel << QMessageBox::Question
        << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) << QMessageBox::Cancel
        << Answer::Cancel;
}

void QtPlatformTest::messageBoxShowsWhatWasAskedAndReturnsTheButton() {
    QFETCH(Icon, icon);
    QFETCH(Buttons, buttons);
    QFETCH(QMessageBox::Icon, qtIcon);
    QFETCH(int, qtButtons);
    QFETCH(QMessageBox::StandardButton, press);
    QFETCH(Answer, answer);

    // The real box is modal; it is read and answered from inside its own
    // event loop.
    QString seenTitle, seenText;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    int seenButtons = 0;
    // Has to be armed before Show, which does not return until the box is answered. The shot waits
    // in the event queue and fires once the box's own loop is running, so capturing locals by
    // reference is fine: they outlive that loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenIcon = box->icon();
        seenButtons = int(box->standardButtons());
        // Comes last in the handler because the click ends the box, so its title, text, icon and
        // buttons must have been read by then.
        box->button(press)->click();
    });
    platform::QtMessageBoxes boxes;
    const Answer got =
        boxes.Show(Message{"Error  53 \x96 file\r\nnot found", "Error  53", icon, buttons});
    QCOMPARE(got, answer);
    QCOMPARE(seenTitle, QStringLiteral("Error  53"));
    QCOMPARE(seenText, QStringLiteral("Error  53 – file\nnot found"));
    QCOMPARE(seenIcon, qtIcon);
    QCOMPARE(seenButtons, qtButtons);
}

// A short text under a longer title: the box is wide enough for the title
// and the frame's buttons, so no window manager has to cut the title.
void QtPlatformTest::messageBoxIsWideEnoughForItsTitle() {
    int width = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        width = box->width();
        box->button(QMessageBox::Ok)->click();
    });
    platform::QtMessageBoxes boxes;
    const std::string title = "A Title Much Longer Than The Text Of Its Box";
    (void)boxes.Show(Message{"No.", title, Icon::Exclamation, Buttons::Ok});
    // The yardstick is the title set in the bold application font plus 100 pixels. The text "No."
    // is far too short to fill that, so the width has to come from the title.
    QFont bold = QApplication::font();
    bold.setBold(true);
    QVERIFY2(width >= QFontMetrics(bold).horizontalAdvance(QString::fromStdString(title)) + 100,
             qPrintable(QString::number(width)));
}

// ---- the keyboard after a dialog or message

namespace {

// Presses `press` in the message box as soon as one is the modal window on
// top, noting the window it was shown over.
void AnswerTheBox(QMessageBox::StandardButton press, QPointer<QWidget>* parent) {
    // Polls every 5 milliseconds where the tests above use a single shot, so the box may appear at
    // any time after this call. The timer has no parent and frees itself once it has found a box.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, press, parent] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) return;
        *parent = box->parentWidget();
        // Deferred, because this code runs inside the timer's own timeout signal, and deleting the
        // sender there would pull it away from under the running handler.
        timer->deleteLater();
        box->button(press)->click();
    });
    timer->start(5);
}

}  // namespace

void QtPlatformTest::keyboardReturnsToTheOpenerWhenADialogOrMessageCloses_data() {
    QTest::addColumn<bool>("hideBeforeMessage");
    QTest::newRow("message over its dialog") << false;
    QTest::newRow("dialog hidden before its message") << true;
}

void QtPlatformTest::keyboardReturnsToTheOpenerWhenADialogOrMessageCloses() {
    QFETCH(bool, hideBeforeMessage);
    // Declared before the windows, so it exists before either of them is shown and is destroyed
    // after both.
    platform::FocusReturn focusReturn;
    platform::QtMessageBoxes boxes;
    QMainWindow main;
    auto* mainField = new QLineEdit(&main);
    main.setCentralWidget(mainField);
    main.show();
    // Keyboard focus belongs to the active window. Without this wait focusWidget() could still be
    // null when it is compared.
    QVERIFY(QTest::qWaitForWindowActive(&main));
    mainField->setFocus();

    QDialog dialog(&main);
    dialog.setModal(true);
    // Two fields: a fresh activation would focus the first.
    new QLineEdit(&dialog);
    QWidget* second = new QLineEdit(&dialog);
    second->move(0, 30);
    QPointer<QWidget> boxParent;
    bool checkedInside = false;
    // Whatever the checks inside find, the dialog closes in the end.
    QTimer::singleShot(0, &dialog, [&] {
        // QVERIFY inside a lambda returns from the lambda only, not from the test. Without the
        // guard an early return would leave exec() below waiting for ever.
        const auto close = qScopeGuard([&] { dialog.reject(); });
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        second->setFocus();
        // Hiding a dialog also ends its exec() loop, but exec() cannot return before this handler
        // does, so the message box still runs nested inside it.
        if (hideBeforeMessage) dialog.hide();
        // Armed before Show for the same reason as above: Show blocks until the box is answered.
        AnswerTheBox(QMessageBox::Ok, &boxParent);
        (void)boxes.Show(Message{"Backed up.", "Backed-Up", Icon::Information, Buttons::Ok});
        if (!hideBeforeMessage) {
            QCOMPARE(boxParent.data(), static_cast<QWidget*>(&dialog));
            // The dialog has the keyboard again, where it was.
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&dialog));
            QCOMPARE(QApplication::focusWidget(), second);
        } else {
            // A hidden dialog is no use as a parent, so the box has to fall back to the main
            // window, which is still visible.
            QCOMPARE(boxParent.data(), static_cast<QWidget*>(&main));
        }
        // Reached only if no check above has returned early, which is how the outer test can tell
        // that the handler ran to its end.
        checkedInside = true;
    });
    dialog.exec();
    QVERIFY(checkedInside);
    // Whatever closed last, the window that opened the dialog has the
    // keyboard, and typing reaches its field.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&main));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(mainField));
    // The keys go to whatever widget has the focus and not to mainField by name, so the text
    // arriving there shows where real typing would end up.
    QTest::keyClicks(QApplication::focusWidget(), "typed");
    QCOMPARE(mainField->text(), QStringLiteral("typed"));
}

// ---- dialog background

void QtPlatformTest::dialogBackgroundIsTiledFromTheProgramDirectory() {
    const QString progdir = qEnvironmentVariable("QM_PROGRAM_DIR");
    if (progdir.isEmpty()) QSKIP("the test environment names no program directory");
    QWidget dialog;
    // The directory is handed over with its trailing slash, as in the calls with a missing or
    // damaged picture.
    QVERIFY(platform::ApplyDialogBackground(&dialog, (progdir + QLatin1Char('/')).toStdString()));
    QVERIFY(dialog.autoFillBackground());
    const QBrush brush = dialog.palette().brush(QPalette::Window);
    QCOMPARE(brush.style(), Qt::TexturePattern);
    QVERIFY(brush.texture().width() > 0);
}

void QtPlatformTest::dialogBackgroundMissingOrDamagedLeavesTheDialogPlain() {
    QWidget dialog;
    // Kept for comparison after the failed calls: a refusal must leave both the palette and the
    // fill flag as they were.
    const QBrush before = dialog.palette().brush(QPalette::Window);
    const std::string missing = dir_.filePath(QStringLiteral("nowhere/")).toStdString();
    QVERIFY(!platform::ApplyDialogBackground(&dialog, missing));
    QTemporaryDir damaged;
    QVERIFY(
        !WriteFile(damaged, QStringLiteral("Backgrnd.dbp"), "BM not really a picture").isEmpty());
    QVERIFY(!platform::ApplyDialogBackground(&dialog, (damaged.path() + "/").toStdString()));
    QVERIFY(!dialog.autoFillBackground());
    QCOMPARE(dialog.palette().brush(QPalette::Window), before);
    QVERIFY(!platform::ApplyDialogBackground(nullptr, missing));
}

void QtPlatformTest::centredWidgetSitsInTheMiddleOfTheScreen() {
    QWidget widget;
    widget.resize(300, 200);
    platform::CentreOnScreen(&widget);
    // The available area leaves out panels and task bars. QRect::center() works in whole pixels,
    // so a 300 pixel width starting at 0 has its centre at 149 and not 150; hence the tolerance of
    // one pixel.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint centre = widget.frameGeometry().center();
    QVERIFY(std::abs(centre.x() - area.center().x()) <= 1);
    QVERIFY(std::abs(centre.y() - area.center().y()) <= 1);
}

// ---- help file

void QtPlatformTest::helpFileProblemsAreListed_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<int>("topics");
    // An empty problem column means that no problem at all is expected. In the other rows it is a
    // fragment to look for, and the last column counts the topics that were still accepted.
    QTest::newRow("clean") << QString::fromUtf8(kSampleHelp) << QString() << 3;
    QTest::newRow("empty") << QString() << QStringLiteral("no topic") << 0;
    QTest::newRow("text before topic") << QStringLiteral("hello\n@topic a\n")
                                       << QStringLiteral("line 1: text outside a topic") << 1;
    QTest::newRow("directive before topic")
        << QStringLiteral("@title X\n@topic a\n") << QStringLiteral("line 1: @title outside") << 1;
    // The identifier with a space is rejected together with its topic, but parsing goes on, so "c"
    // is still counted.
    QTest::newRow("bad id") << QStringLiteral("@topic a b\n@topic c\n")
                            << QStringLiteral("line 1: bad topic id") << 1;
    // The second definition is reported and not added, which leaves one topic.
    QTest::newRow("twice") << QStringLiteral("@topic a\n@topic a\n")
                           << QStringLiteral("line 2: topic \"a\" defined twice") << 1;
    QTest::newRow("second title") << QStringLiteral("@topic a\n@title X\n@title Y\n")
                                  << QStringLiteral("line 3: second @title") << 1;
    QTest::newRow("unknown directive") << QStringLiteral("@topic a\n@colour red\n")
                                       << QStringLiteral("line 2: unknown directive @colour") << 1;
    QTest::newRow("broken link") << QStringLiteral("@topic a\n\nsee [[b|there]]\n")
                                 << QStringLiteral("links to unknown \"b\"") << 1;
}

void QtPlatformTest::helpFileProblemsAreListed() {
    QFETCH(QString, text);
    QFETCH(QString, problem);
    QFETCH(int, topics);
    const HelpFile file = HelpFile::Parse(text);
    QCOMPARE(file.Topics().size(), topics);
    if (problem.isEmpty()) {
        QCOMPARE(file.Problems(), QStringList());
    } else {
        // Exactly one: a single mistake in the text must not set off further complaints about the
        // lines after it.
        QCOMPARE(file.Problems().size(), 1);
        QVERIFY2(file.Problems().first().contains(problem), qPrintable(file.Problems().first()));
    }
}

void QtPlatformTest::helpFileThatCannotBeReadIsRefusedWhole() {
    QTemporaryDir dir;
    // Starts out with three good topics, so that a refused load which cleared or half filled the
    // object would show up below.
    HelpFile file = HelpFile::Parse(QString::fromUtf8(kSampleHelp));
    QString error;
    QVERIFY(!HelpFile::Load(dir.filePath(QStringLiteral("absent.hlp")), file, &error));
    QVERIFY(!error.isEmpty());
    // 0xE9 opens a three-byte sequence in UTF-8, and the line feed after it is no continuation
    // byte, so the file cannot be decoded.
    const QString latin1 =
        WriteFile(dir, QStringLiteral("latin1.hlp"), "@topic a\n@title Caf\xE9\n");
    QVERIFY(!HelpFile::Load(latin1, file, &error));
    QCOMPARE(error, QStringLiteral("the file is not UTF-8 text"));
    // One byte over the limit, the smallest size that must be refused.
    const QString huge = WriteFile(dir, QStringLiteral("huge.hlp"),
                                   QByteArray(platform::kMaxHelpFileBytes + 1, 'x'));
    QVERIFY(!HelpFile::Load(huge, file, &error));
    QCOMPARE(error, QStringLiteral("the file is too large"));
    // What was there before a refused load stays as it was.
    QCOMPARE(file.Topics().size(), 3);
    // Binary rubbish that happens to be UTF-8 is read as text with problems.
    QByteArray rubbish;
    // 37 is odd and so shares no factor with 128, which makes each run of 128 steps visit every
    // value from 0 to 127 once: 11, 48, 85 and so on. Bytes below 128 are valid UTF-8, control
    // characters included.
    for (int i = 0; i < 4096; ++i) rubbish += char((i * 37 + 11) % 128);
    const QString noise = WriteFile(dir, QStringLiteral("noise.hlp"), rubbish);
    QVERIFY(HelpFile::Load(noise, file, &error));
    QVERIFY(!file.Problems().isEmpty());
}

void QtPlatformTest::helpFileKeywordsAreSortedAndLeadToTheirTopics() {
    const HelpFile file = HelpFile::Parse(QString::fromUtf8(kSampleHelp));
    QCOMPARE(file.Contents()->id, QStringLiteral("contents"));
    // "Password" and "password" are one keyword, listed as first met.
    QCOMPARE(file.Keywords(), (QStringList{"contents", "entry", "Password", "privacy", "typing"}));
    // The lookup ignores case as well, and the topics come in the order of the file.
    const auto topics = file.TopicsFor(QStringLiteral("PASSWORD"));
    QCOMPARE(topics.size(), 2);
    QCOMPARE(topics[0]->id, QStringLiteral("writing"));
    QCOMPARE(topics[1]->id, QStringLiteral("passwords"));
    QVERIFY(file.TopicsFor(QStringLiteral("nothing")).isEmpty());
    QCOMPARE(file.Find(QStringLiteral("writing"))->title, QStringLiteral("Writing an entry"));
    QCOMPARE(file.Find(QStringLiteral("missing")), nullptr);
}

void QtPlatformTest::helpTopicBecomesEscapedHtmlWithLinks() {
    const HelpFile file = HelpFile::Parse(QString::fromUtf8(kSampleHelp));
    const QString html = file.ToHtml(*file.Contents());
    QVERIFY2(html.contains(QStringLiteral("<h2>Sample Contents</h2>")), qPrintable(html));
    QVERIFY2(html.contains(QStringLiteral("<p>Welcome &amp; &lt;hello&gt;.</p>")),
             qPrintable(html));
    // A link without a label takes the title of its target, so "[[writing]]" reads "Writing an
    // entry"; text after the bar replaces that title.
    QVERIFY2(
        html.contains(QStringLiteral("<li><a href=\"topic:writing\">Writing an entry</a></li>")),
        qPrintable(html));
    QVERIFY2(html.contains(QStringLiteral("<a href=\"topic:passwords\">About passwords</a>")),
             qPrintable(html));
}

void QtPlatformTest::shippedHelpFileHasNoProblems() {
    const QString progdir = qEnvironmentVariable("QM_PROGRAM_DIR");
    if (progdir.isEmpty()) QSKIP("the test environment names no program directory");
    HelpFile file;
    QString error;
    QVERIFY2(HelpFile::Load(progdir + QStringLiteral("/QMarker2.hlp"), file, &error),
             qPrintable(error));
    QCOMPARE(file.Problems(), QStringList());
    QVERIFY(file.Topics().size() >= 10);
    // Each of these words has to stay a keyword of at least one topic in the shipped file.
    for (const char* keyword : {"password", "backup", "calendar", "permanent", "spelling"}) {
        QVERIFY2(!file.TopicsFor(QString::fromLatin1(keyword)).isEmpty(), keyword);
    }
}

// ---- help viewer

void QtPlatformTest::helpViewerShowsContentsFollowsLinksAndGoesBack() {
    const QString path = WriteFile(dir_, QStringLiteral("QMarker2.hlp"), kSampleHelp);
    platform::QtHelpViewer viewer;
    // No window exists until the first request for help creates it.
    QCOMPARE(viewer.Window(), nullptr);
    viewer.ShowContents(path.toStdString());
    platform::HelpWindow* window = viewer.Window();
    QVERIFY(window != nullptr);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Quillmark Help"));
    QCOMPARE(window->CurrentTopic(), QStringLiteral("contents"));
    auto* browser = window->findChild<QTextBrowser*>(QStringLiteral("txtTopic"));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Sample Contents")));

    // Emitting the signal stands in for a mouse click. The "topic:" scheme is the one ToHtml
    // writes into its links.
    emit browser->anchorClicked(QUrl(QStringLiteral("topic:writing")));
    QCOMPARE(window->CurrentTopic(), QStringLiteral("writing"));
    emit browser->anchorClicked(QUrl(QStringLiteral("topic:passwords")));
    QCOMPARE(window->CurrentTopic(), QStringLiteral("passwords"));
    emit browser->anchorClicked(QUrl(QStringLiteral("https://example.org/")));
    QCOMPARE(window->CurrentTopic(), QStringLiteral("passwords"));

    // The history now holds contents and writing. The web address must not have added a step, or
    // the first click would stay on "passwords".
    auto* back = window->findChild<QPushButton*>(QStringLiteral("cmdBack"));
    QVERIFY(back->isEnabled());
    back->click();
    QCOMPARE(window->CurrentTopic(), QStringLiteral("writing"));
    back->click();
    QCOMPARE(window->CurrentTopic(), QStringLiteral("contents"));
    QVERIFY(!back->isEnabled());

    // The viewer never keeps the program running, and Escape closes it.
    QVERIFY(!window->testAttribute(Qt::WA_QuitOnClose));
    QApplication::setActiveWindow(window);
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    // The old pointer is used again on purpose: Escape only hides the window, and the next request
    // shows the same object.
    viewer.ShowContents(path.toStdString());
    QVERIFY(window->isVisible());
}

void QtPlatformTest::helpViewerSearchWithEmptyKeywordOpensTheSearchPane() {
    const QString path = WriteFile(dir_, QStringLiteral("QMarker2.hlp"), kSampleHelp);
    platform::QtHelpViewer viewer;
    viewer.Search(path.toStdString(), "");
    platform::HelpWindow* window = viewer.Window();
    QVERIFY(window->isVisible());
    QVERIFY(window->ShowingSearch());
    auto* keyword = window->findChild<QLineEdit*>(QStringLiteral("txtKeyword"));
    auto* keywords = window->findChild<QListWidget*>(QStringLiteral("lstKeywords"));
    auto* topics = window->findChild<QListWidget*>(QStringLiteral("lstTopics"));
    QCOMPARE(keyword->text(), QString());
    // The five distinct keywords of the sample, listed before anything has been typed.
    QCOMPARE(keywords->count(), 5);

    // Typing picks the first keyword that begins with the text, whatever its case, and fills the
    // topic list from it: "pa" finds "Password", with "Writing an entry" in row 0 and "Passwords"
    // in row 1.
    QTest::keyClicks(keyword, QStringLiteral("pa"));
    QCOMPARE(keywords->currentItem()->text(), QStringLiteral("Password"));
    QCOMPARE(topics->count(), 2);
    QCOMPARE(topics->item(1)->text(), QStringLiteral("Passwords"));
    topics->setCurrentRow(1);
    window->findChild<QPushButton*>(QStringLiteral("cmdDisplay"))->click();
    QVERIFY(!window->ShowingSearch());
    QCOMPARE(window->CurrentTopic(), QStringLiteral("passwords"));

    // A typed word no keyword begins with chooses nothing.
    window->findChild<QPushButton*>(QStringLiteral("cmdSearch"))->click();
    // Without this the new letters could be added to the "pa" typed earlier.
    keyword->clear();
    QTest::keyClicks(keyword, QStringLiteral("zebra"));
    // The earlier choice of "Password" has to be dropped along with its topics, so that no stale
    // selection remains.
    QCOMPARE(keywords->currentItem(), nullptr);
    QCOMPARE(topics->count(), 0);
}

void QtPlatformTest::helpViewerSearchForAKeywordOfOneTopicShowsIt() {
    const QString path = WriteFile(dir_, QStringLiteral("QMarker2.hlp"), kSampleHelp);
    platform::QtHelpViewer viewer;
    // A keyword with a single topic skips the search pane and goes straight to that topic.
    viewer.Search(path.toStdString(), "typing");
    QCOMPARE(viewer.Window()->CurrentTopic(), QStringLiteral("writing"));
    // Two topics carry "password": the search pane lets the user choose.
    viewer.Search(path.toStdString(), "password");
    QVERIFY(viewer.Window()->ShowingSearch());
    QCOMPARE(viewer.Window()->findChild<QListWidget*>(QStringLiteral("lstTopics"))->count(), 2);
}

void QtPlatformTest::helpViewerHelpOnHelpShowsItsOwnPages() {
    const QString path = WriteFile(dir_, QStringLiteral("QMarker2.hlp"), kSampleHelp);
    platform::QtHelpViewer viewer;
    viewer.HelpOnHelp();
    platform::HelpWindow* window = viewer.Window();
    QVERIFY(window->isVisible());
    QVERIFY(window->ShowingHelpOnHelp());
    auto* browser = window->findChild<QTextBrowser*>(QStringLiteral("txtTopic"));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Using Quillmark Help")));
    // The link is resolved among the built-in pages, since no help file has been given to this
    // viewer yet.
    emit browser->anchorClicked(QUrl(QStringLiteral("topic:searching")));
    QCOMPARE(window->CurrentTopic(), QStringLiteral("searching"));
    QVERIFY(window->ShowingHelpOnHelp());
    viewer.ShowContents(path.toStdString());
    QVERIFY(!window->ShowingHelpOnHelp());
    QCOMPARE(window->CurrentTopic(), QStringLiteral("contents"));
    // Going back crosses from the help file to the built-in pages, so a step in the history has to
    // remember which of the two it belongs to as well as the topic.
    window->findChild<QPushButton*>(QStringLiteral("cmdBack"))->click();
    QVERIFY(window->ShowingHelpOnHelp());
    QCOMPARE(window->CurrentTopic(), QStringLiteral("searching"));
}

void QtPlatformTest::helpViewerReportsAMissingHelpFile() {
    platform::QtHelpViewer viewer;
    const QString path = dir_.filePath(QStringLiteral("absent/QMarker2.hlp"));
    viewer.ShowContents(path.toStdString());
    platform::HelpWindow* window = viewer.Window();
    QVERIFY(window->isVisible());
    // The failure is told in the help window itself, with no current topic.
    QCOMPARE(window->CurrentTopic(), QString());
    auto* browser = window->findChild<QTextBrowser*>(QStringLiteral("txtTopic"));
    QVERIFY2(browser->toPlainText().contains(QStringLiteral("cannot be opened")),
             qPrintable(browser->toPlainText()));
    // With no file there are no keywords to search, so the message stays and the search pane is
    // not opened.
    viewer.Search(path.toStdString(), "");
    QVERIFY(!window->ShowingSearch());
    QVERIFY(browser->toPlainText().contains(QStringLiteral("cannot be opened")));
}

void QtPlatformTest::helpViewerShowsATopicAndBelongsToTheDialogThatAsked() {
    const QString path = WriteFile(dir_, QStringLiteral("QMarker2.hlp"), kSampleHelp);
    platform::QtHelpViewer viewer;
    // Creates the window before there is any dialog, so the request below has to attach an
    // existing window to its new owner.
    viewer.HelpOnHelp();
    // From a modal dialog: the topic asked for, in a window the dialog does
    // not block.
    QDialog dialog;
    dialog.setModal(true);
    QWindow* owner = nullptr;
    QString topic;
    QTimer::singleShot(0, &dialog, [&] {
        const auto close = qScopeGuard([&] { dialog.reject(); });
        viewer.ShowTopic(path.toStdString(), "passwords");
        // Read while the dialog is still open, because ownership is what matters during its modal
        // loop. The window has been shown by then, which is what gives it a window handle.
        owner = viewer.Window()->windowHandle()->transientParent();
        topic = viewer.Window()->CurrentTopic();
    });
    dialog.exec();
    QCOMPARE(topic, QStringLiteral("passwords"));
    QVERIFY(!viewer.Window()->ShowingHelpOnHelp());
    QVERIFY(owner != nullptr);
    QCOMPARE(owner, dialog.windowHandle());
    // Without a dialog it belongs to nobody; an unknown topic shows the
    // contents.
    viewer.ShowTopic(path.toStdString(), "no-such-topic");
    QCOMPARE(viewer.Window()->CurrentTopic(), QStringLiteral("contents"));
    // Ownership has to be cleared as well as set: the window still belonged to the dialog from the
    // request before. The cast gives QCOMPARE two arguments of the same type.
    QCOMPARE(viewer.Window()->windowHandle()->transientParent(), static_cast<QWindow*>(nullptr));
    QVERIFY(viewer.Window()->isVisible());
}

// Supplies main() with an application object and runs the slots. The moc output is included after
// it because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(QtPlatformTest)
#include "QtPlatformTest.moc"
