// What the user sees of the shell's dialogs: password boxes masked with "*",
// the pictures beside the principal buttons doing what the buttons do,
// names of the longest length shown whole, the password box its fixed gap
// below the caption, every dialog centred on the screen.

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "platform/qt/twips.h"
#include "ui/shell/frmCreateNewDiary.h"
#include "ui/shell/frmInfo.h"
#include "ui/shell/frmOpenDiary.h"
#include "ui/shell/frmPassword.h"
#include "ui/shell/frmWelcome.h"
#include "ui/shell/shell_world.h"

namespace {

// Names of the longest length a diary can have: one as people have them,
// one in wide letters only, which no screen need hold whole.
const std::string kLongName = "Carol Cartwright-Longname Of The Very Long Family Names";
// Both names are 55 characters long. The parentheses matter here: braces would build a string of
// two characters, the one with code 55 and a 'W'.
const std::string kWideName(55, 'W');

// The dialog fits on the screen.
void VerifyOnScreen(QWidget* dialog) {
    // The available geometry leaves out taskbars and docks, and the frame geometry takes in the
    // title bar and borders. The frame is known only once the window is up, so callers show the
    // dialog and wait for its exposure first.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(screen.contains(dialog->frameGeometry()),
             qPrintable(dialog->objectName() + " does not fit the screen"));
}

// Compares the centre of the framed dialog with the centre of the usable screen. QRect::center()
// rounds to whole pixels, so one pixel either way is let through: a screen 1920 wide has its
// centre at 959, and so has a dialog spanning 810 to 1109.
void VerifyCentred(QWidget* dialog) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint offset = dialog->frameGeometry().center() - screen.center();
    QVERIFY2(std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1,
             qPrintable(QString("%1 is off centre by %2,%3")
                            .arg(dialog->objectName())
                            .arg(offset.x())
                            .arg(offset.y())));
}

// Every item of `list` fits the visible width of the list.
void VerifyItemsWhole(QListWidget* list) {
    for (int row = 0; row < list->count(); ++row) {
        const QString text = list->item(row)->text();
        // Measures in the list's own font against the viewport, which leaves out the frame and any
        // scroll bar. A failed check returns from this helper only; the test that called it runs
        // on with the failure recorded.
        QVERIFY2(list->fontMetrics().horizontalAdvance(text) <= list->viewport()->width(),
                 qPrintable(text + " is clipped"));
    }
}

}  // namespace

// Qt Test runs these private slots in the order declared, and a slot ending in _data supplies the
// rows for the test of the same name. Each test builds its own ShellWorld, so diaries made in one
// don't turn up in another.
class DialogLookTest : public QObject {
    Q_OBJECT

  private slots:
    void passwordBoxesShowStars_data();
    void passwordBoxesShowStars();
    void welcomePicturesActLikeTheirButtons_data();
    void welcomePicturesActLikeTheirButtons();
    void longestNamesShownWhole();
    void passwordPromptFitsItsCaption_data();
    void passwordPromptFitsItsCaption();
};

void DialogLookTest::passwordBoxesShowStars_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("box");
    QTest::newRow("new diary, first box") << "frmCreateNewDiary"
                                          << "txtPassword(0)";
    QTest::newRow("new diary, second box") << "frmCreateNewDiary"
                                           << "txtPassword(1)";
    QTest::newRow("password prompt") << "frmPassword"
                                     << "txtPassword";
}

// Builds the form named by the row and finds the box by its object name, so "txtPassword(0)" must
// match the name the form gives that box. The dialog is not shown, because keyClicks sends the
// keys straight to the widget.
void DialogLookTest::passwordBoxesShowStars() {
    QFETCH(QString, form);
    QFETCH(QString, box);
    ShellWorld w;
    std::unique_ptr<QDialog> dialog;
    if (form == "frmPassword")
        dialog = std::make_unique<ui::frmPassword>(w.ctx);
    else
        dialog = std::make_unique<ui::frmCreateNewDiary>(w.ctx);
    auto* edit = dialog->findChild<QLineEdit*>(box);
    QVERIFY(edit != nullptr);
    QCOMPARE(edit->maxLength(), 15);
    QTest::keyClicks(edit, "secret");
    QCOMPARE(edit->text(), QString("secret"));
    // text() returns what was typed and displayText() what is painted, here six stars for six
    // letters. The mask character otherwise comes from the style, usually a bullet, so this holds
    // only while the form chooses "*" itself.
    QCOMPARE(edit->displayText(), QString("******"));
}

void DialogLookTest::welcomePicturesActLikeTheirButtons_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("result");
    QTest::newRow("create") << "imgNew"
                            << "cmdNew"
                            << "New" << int(QDialog::Accepted);
    QTest::newRow("convert") << "imgConvert"
                             << "cmdConvert"
                             << "Convert" << int(QDialog::Accepted);
    QTest::newRow("cancel") << "imgCancel"
                            << "cmdCancel"
                            << "Cancel" << int(QDialog::Rejected);
}

// Runs the same checks twice, clicking first the picture and then the button. The click closes the
// dialog, so the second pass needs a new one, and a new ShellWorld keeps the first answer out of
// it.
void DialogLookTest::welcomePicturesActLikeTheirButtons() {
    QFETCH(QString, picture);
    QFETCH(QString, button);
    QFETCH(QString, answer);
    QFETCH(int, result);
    for (const QString& clicked : {picture, button}) {
        ShellWorld w;
        ui::frmWelcome welcome(w.ctx);
        welcome.show();
        QVERIFY(QTest::qWaitForWindowExposed(&welcome));
        VerifyCentred(&welcome);
        // The picture stands beside its button, on the same row.
        auto* img = welcome.findChild<QToolButton*>(picture);
        auto* cmd = welcome.findChild<QPushButton*>(button);
        QVERIFY(img != nullptr && cmd != nullptr);
        QVERIFY(!img->icon().isNull());
        // QRect::right() is the last pixel inside the picture, so a strict "less than" means the
        // two don't share a column. The next check lets their centres differ by two pixels in
        // height, which rounding of unequal heights can cause.
        QVERIFY(img->geometry().right() < cmd->geometry().left());
        QVERIFY(std::abs(img->geometry().center().y() - cmd->geometry().center().y()) <= 2);

        // QAbstractButton is the common base of QToolButton and QPushButton, so one lookup serves
        // both the picture and the button.
        QTest::mouseClick(welcome.findChild<QAbstractButton*>(clicked), Qt::LeftButton);
        const ui::WelcomeChoice choice = welcome.Choice();
        QCOMPARE(QString(choice == ui::WelcomeChoice::New       ? "New"
                         : choice == ui::WelcomeChoice::Convert ? "Convert"
                                                                : "Cancel"),
                 answer);
        QCOMPARE(welcome.result(), result);
        QVERIFY(!welcome.isVisible());
    }
}

// No main window is loaded here, so the test calls ScanDiaries itself to bring the new diaries
// into the session before a dialog reads them. Each dialog is rejected before the next one opens.
void DialogLookTest::longestNamesShownWhole() {
    ShellWorld w;
    QVERIFY(w.MakeDiaries({{"Ann", ""}, {kLongName, ""}}));
    QVERIFY(core::ScanDiaries(w.session));

    ui::frmOpenDiary open(w.ctx);
    open.show();
    QVERIFY(QTest::qWaitForWindowExposed(&open));
    VerifyCentred(&open);
    QCOMPARE(open.lstOpenDiary->count(), 2);
    QCOMPARE(open.lstOpenDiary->item(1)->text(), QString::fromStdString(kLongName));
    VerifyItemsWhole(open.lstOpenDiary);
    open.reject();

    ui::frmInfo info(w.ctx);
    info.show();
    QVERIFY(QTest::qWaitForWindowExposed(&info));
    VerifyCentred(&info);
    auto* users = info.findChild<QListWidget*>("lstUsers");
    QCOMPARE(users->count(), 2);
    VerifyItemsWhole(users);
    info.reject();

    // A name wider than the screen allows keeps the dialogs on the screen.
    QVERIFY(w.MakeDiaries({{kWideName, ""}}));
    QVERIFY(core::ScanDiaries(w.session));
    ui::frmOpenDiary wideOpen(w.ctx);
    wideOpen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wideOpen));
    // Only the position is checked for the wide name. Its item may well be wider than the list, so
    // VerifyItemsWhole has no place here.
    VerifyOnScreen(&wideOpen);
    wideOpen.reject();
    ui::frmInfo wideInfo(w.ctx);
    wideInfo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wideInfo));
    VerifyOnScreen(&wideInfo);
}

void DialogLookTest::passwordPromptFitsItsCaption_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("short name") << "Ann";
    QTest::newRow("longest name") << QString::fromStdString(kLongName);
    QTest::newRow("widest name") << QString::fromStdString(kWideName);
}

// Opens the prompt for slot 1, the only diary, and checks the layout from top to bottom.
// QRect::bottom() is top plus height minus one, hence the extra -1 in the gap: a label at 10 with
// height 20 ends at 29, and a box at 39 leaves 9 pixels. At 96 dots an inch 135 twips are those 9
// pixels.
void DialogLookTest::passwordPromptFitsItsCaption() {
    QFETCH(QString, name);
    ShellWorld w;
    QVERIFY(w.MakeDiaries({{name.toStdString(), "pw"}}));
    QVERIFY(core::ScanDiaries(w.session));
    ui::frmPassword prompt(w.ctx);
    prompt.AskFor(core::PasswordFor::Diary, 1);
    prompt.show();
    QVERIFY(QTest::qWaitForWindowExposed(&prompt));
    QCOMPARE(prompt.lblPassword->text(),
             name + "'s Diary is Password Protected. Please enter your password now:");
    // The caption wraps, so the height it needs depends on the width it was given. A long name
    // that takes one more line must have made the label taller, or its last line would be cut.
    QVERIFY2(prompt.lblPassword->heightForWidth(prompt.lblPassword->width()) <=
                 prompt.lblPassword->height(),
             "the caption is clipped");
    // The box stands 135 twips below the caption label's bottom edge.
    QCOMPARE(prompt.txtPassword->geometry().top() - prompt.lblPassword->geometry().bottom() - 1,
             platform::TwipsToPixelsY(135));
    QVERIFY(prompt.txtPassword->geometry().bottom() < prompt.cmdOK->geometry().top());
    QVERIFY(prompt.cmdOK->geometry().bottom() <= prompt.height());
    VerifyCentred(&prompt);
    // Equal minimum and maximum sizes mean the user cannot resize the prompt, so the layout
    // checked above is the one that stays.
    QCOMPARE(prompt.minimumSize(), prompt.maximumSize());
}

// Supplies main() with the application object that widgets need. The .moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(DialogLookTest)
#include "DialogLookTest.moc"
