// The F1 key in the program's windows: each dialog opens its own topic of
// the help file, whatever control has the focus; the main window keeps F1
// for its Contents command; every form of the program has a topic, and
// each topic exists in the help file the program ships.

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>
#include <functional>
#include <map>
#include <memory>

#include "platform/qtcore/help_file.h"
#include "ui/admin/frmBackup.h"
#include "ui/admin/frmRemoveDiary.h"
#include "ui/common/help_key.h"
#include "ui/shell/frmAbout.h"
#include "ui/shell/frmCreateNewDiary.h"
#include "ui/shell/frmInfo.h"
#include "ui/shell/frmPassword.h"
#include "ui/shell/frmWelcome.h"
#include "ui/shell/shell_world.h"

namespace {

using MakeForm = std::function<std::unique_ptr<QWidget>(ui::UiContext&)>;

// The lambda captures nothing, so one MakeForm fits each form class; the class only has to derive
// from QWidget and be constructible from the context alone, with no parent. The caller owns the
// result.
template <class Form>
MakeForm Make() {
    return [](ui::UiContext& ctx) { return std::make_unique<Form>(ctx); };
}

// The keys are the names used in the "form" column of the test data. A row naming a form that
// isn't here makes at() throw, so a new row needs an entry here too.
const std::map<QString, MakeForm>& Forms() {
    static const std::map<QString, MakeForm> forms = {
        {"frmWelcome", Make<ui::frmWelcome>()},
        {"frmCreateNewDiary", Make<ui::frmCreateNewDiary>()},
        {"frmPassword", Make<ui::frmPassword>()},
        {"frmBackup", Make<ui::frmBackup>()},
        {"frmRemoveDiary", Make<ui::frmRemoveDiary>()},
        {"frmAbout", Make<ui::frmAbout>()},
        {"frmInfo", Make<ui::frmInfo>()},
    };
    return forms;
}

}  // namespace

class HelpKeyTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test pairs this slot with the next one by its "_data" suffix and runs the test once for
    // each row it adds.
    void f1OpensTheTopicOfTheDialogInFocus_data();
    void f1OpensTheTopicOfTheDialogInFocus();
    void f1InTheMainWindowIsItsContentsCommand();
    void f1OverAWindowWithoutTopicOfItsOwnShowsTheContents();
    void everyFormOfTheProgramHasATopicInTheHelpFile();
};

// The first column serves twice, as key into Forms() and as the object name the dialog must carry;
// the second is the topic name expected at the end of the recorded help call.
void HelpKeyTest::f1OpensTheTopicOfTheDialogInFocus_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("topic");
    QTest::newRow("welcome") << "frmWelcome"
                             << "welcome";
    QTest::newRow("new diary") << "frmCreateNewDiary"
                               << "first-diary";
    QTest::newRow("password prompt") << "frmPassword"
                                     << "password-prompt";
    QTest::newRow("backup") << "frmBackup"
                            << "backup-floppy";
    QTest::newRow("remove diary") << "frmRemoveDiary"
                                  << "remove-diary";
    QTest::newRow("about") << "frmAbout"
                           << "about";
    QTest::newRow("diary list") << "frmInfo"
                                << "diary-info";
}

void HelpKeyTest::f1OpensTheTopicOfTheDialogInFocus() {
    QFETCH(QString, form);
    QFETCH(QString, topic);
    ShellWorld w;
    // The diary is made, scanned and opened before the dialog is built, so that a form reading the
    // open diary in its constructor finds slot 1 filled.
    QVERIFY(w.MakeDiaries({{"Anne Smith", ""}}));
    QVERIFY(core::ScanDiaries(w.session));
    w.state.OpenSlot = 1;
    // Nothing calls this object again: being alive while the key is pressed is its whole part.
    // Declared before the dialog, it also outlives it.
    ui::HelpKey helpKey(w.ctx);
    std::unique_ptr<QWidget> dialog = Forms().at(form)(w.ctx);
    QCOMPARE(dialog->objectName(), form);
    dialog->show();
    // Qt has no focus widget until one of its windows is active, so the wait has to come before
    // the focus is read.
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    // The key goes to whatever has the focus, as the user's key would.
    QWidget* focus = QApplication::focusWidget();
    // With the focus in another window the key would never reach this dialog, and the result would
    // say nothing about it.
    QVERIFY2(focus != nullptr && focus->window() == dialog.get(), qPrintable(form));
    QTest::keyClick(focus, Qt::Key_F1);
    const std::string file = w.state.ProgramDir + "QMarker2.hlp";
    // Comparing the whole list proves one call and no second one. For the "backup" row it is
    // "topic:", the help file's path, then ":backup-floppy".
    QCOMPARE(w.fake.help.Calls(),
             std::vector<std::string>{"topic:" + file + ":" + topic.toStdString()});
    QVERIFY(dialog->isVisible());
    QVERIFY(w.fake.messages.Shown().empty());
}

void HelpKeyTest::f1InTheMainWindowIsItsContentsCommand() {
    ShellWorld w;
    ui::HelpKey helpKey(w.ctx);
    QMainWindow main;
    // The object name is all this window shares with the program's main window; a plain
    // QMainWindow is enough to show which side gets the key.
    main.setObjectName("mdiQMMain");
    auto* text = new QLineEdit(&main);
    main.setCentralWidget(text);
    auto* contents = new QAction("&Contents", &main);
    contents->setShortcut(QKeySequence("F1"));
    // Being the window's child doesn't make a shortcut work; the action has to be added to a
    // widget. Its default context is the window, so it fires although the line edit has the focus.
    main.addAction(contents);
    QSignalSpy triggered(contents, &QAction::triggered);
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    text->setFocus();
    QTest::keyClick(text, Qt::Key_F1);
    QCOMPARE(triggered.count(), 1);
    // The action isn't connected to the help here, so a recorded call could only come from helpKey
    // taking the key as well.
    QVERIFY(w.fake.help.Calls().empty());
}

void HelpKeyTest::f1OverAWindowWithoutTopicOfItsOwnShowsTheContents() {
    // A common dialog (or a message) opened by the main window: its menus
    // are out of reach while it is up, so F1 opens the contents.
    ShellWorld w;
    ui::HelpKey helpKey(w.ctx);
    QMainWindow main;
    main.setObjectName("mdiQMMain");
    main.show();
    // This dialog gets no object name, so no topic can be found for it by name.
    QDialog common(&main);
    common.setModal(true);
    auto* field = new QLineEdit(&common);
    common.show();
    QVERIFY(QTest::qWaitForWindowActive(&common));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_F1);
    QCOMPARE(w.fake.help.Calls(),
             std::vector<std::string>{"contents:" + w.state.ProgramDir + "QMarker2.hlp"});
    // Inside a dialog of the program, the dialog's topic.
    common.hide();
    // The parents form a chain: panel, backup, main. The panel has no name of its own, and the
    // answer must come from the backup dialog that owns it, not from the main window further up.
    ui::frmBackup backup(w.ctx, &main);
    QDialog panel(&backup);
    panel.setModal(true);
    auto* name = new QLineEdit(&panel);
    backup.show();
    panel.show();
    QVERIFY(QTest::qWaitForWindowActive(&panel));
    name->setFocus();
    QTest::keyClick(name, Qt::Key_F1);
    // The contents call of the first half is still in the list, so only the last entry is
    // compared.
    QCOMPARE(w.fake.help.Calls().back(),
             "topic:" + w.state.ProgramDir + "QMarker2.hlp:backup-floppy");
}

void HelpKeyTest::everyFormOfTheProgramHasATopicInTheHelpFile() {
    // The forms are found where they name themselves, so that a new dialog
    // without a topic fails here.
    QStringList forms;
    // Group 1 is the full name and group 2 just its prefix: setObjectName("frmBackup") yields
    // "frmBackup". Only letters may stand between the prefix and the closing quote.
    const QRegularExpression named(QStringLiteral("setObjectName\\(\"((frm|mdi)[A-Za-z]+)\"\\)"));
    QDirIterator it(QStringLiteral(QM_SOURCE_DIR "/src/ui"), {QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile source(it.next());
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(source.readAll());
        for (const QRegularExpressionMatch& m : named.globalMatch(text)) forms << m.captured(1);
    }
    forms.removeDuplicates();
    // If the directory or the pattern found nothing, the loop below would have nothing to check
    // and pass; the lower bound, counted after duplicates are dropped, rules that out.
    QVERIFY2(forms.size() >= 25, qPrintable(forms.join(' ')));

    platform::HelpFile help;
    QString error;
    QVERIFY2(platform::HelpFile::Load(qEnvironmentVariable("QM_PROGRAM_DIR") + "/QMarker2.hlp",
                                      help, &error),
             qPrintable(error));
    for (const QString& form : forms) {
        // A null pointer fails the test. An empty topic is accepted for a form, but there is then
        // nothing to look up in the help file.
        const char* topic = ui::HelpTopicOf(form.toStdString());
        QVERIFY2(topic != nullptr, qPrintable(form + " has no help topic"));
        if (*topic == '\0') continue;
        QVERIFY2(help.Find(QString::fromLatin1(topic)) != nullptr,
                 qPrintable(form + ": the help file has no topic " + topic));
    }
    // The other direction: a row left in the table after its form was renamed or removed fails
    // too.
    int rows = 0;
    const ui::HelpTopicRow* table = ui::HelpTopicRows(&rows);
    for (int i = 0; i < rows; ++i)
        QVERIFY2(forms.contains(QString::fromLatin1(table[i].form)),
                 qPrintable(QString::fromLatin1(table[i].form) + " is no form of the program"));
}

QTEST_MAIN(HelpKeyTest)
#include "HelpKeyTest.moc"
