// The keyboard after the program's own dialogs close, with the focus
// return the program runs with: the window that opened them is active
// again and typing reaches the field that had the focus, also when a
// dialog hid itself before opening the next one.

#include <QLineEdit>
#include <QMainWindow>
#include <QtTest>

#include "platform/qt/window_focus.h"
#include "ui/shell/frmAbout.h"
#include "ui/shell/shell_world.h"
#include "ui/support/modal_forms.h"

using testsupport::ModalForms;

class WindowFocusTest : public QObject {
    Q_OBJECT

  private slots:
    void keyboardReturnsToTheOpenerAfterTheDialogsClose_data();
    void keyboardReturnsToTheOpenerAfterTheDialogsClose();
};

void WindowFocusTest::keyboardReturnsToTheOpenerAfterTheDialogsClose_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("forms");
    QTest::newRow("About, OK") << QStringList{"cmdOK"} << QStringList{"frmAbout"};
    // About hides itself, then shows the diary list over the main window.
    QTest::newRow("About, Info, OK")
        << QStringList{"cmdInfo", "cmdOK"} << QStringList{"frmAbout", "frmInfo"};
}

void WindowFocusTest::keyboardReturnsToTheOpenerAfterTheDialogsClose() {
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, forms);
    ShellWorld w;
    QVERIFY(w.MakeDiaries({{"Anne Smith", ""}}));
    QVERIFY(core::ScanDiaries(w.session));
    platform::FocusReturn focusReturn;
    QMainWindow main;
    auto* field = new QLineEdit(&main);
    main.setCentralWidget(field);
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    field->setFocus();

    ModalForms modal;
    for (qsizetype i = 0; i < forms.size(); ++i) {
        const QString button = clicks[i];
        modal.Expect(forms[i], [button](QWidget* form) {
            QVERIFY(QTest::qWaitForWindowActive(form));
            QVERIFY(ModalForms::Click(form, button));
        });
    }
    ui::frmAbout about(w.ctx, &main);
    about.exec();
    QTRY_COMPARE(modal.Seen(), forms);
    QCOMPARE(modal.Problems(), QStringList());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&main));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
    QTest::keyClicks(QApplication::focusWidget(), "typed");
    QCOMPARE(field->text(), QString("typed"));
}

QTEST_MAIN(WindowFocusTest)
#include "WindowFocusTest.moc"
