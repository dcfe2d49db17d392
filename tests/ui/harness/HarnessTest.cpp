// The window test harness fails a Qt Test when it should: each case of the
// probe breaks one rule and must end the probe with a failure that names
// what went wrong, without waiting for the test's time-out.

#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

class HarnessTest : public QObject {
    Q_OBJECT

  private slots:
    void eachBreachFailsTheTest_data();
    void eachBreachFailsTheTest();
};

void HarnessTest::eachBreachFailsTheTest_data() {
    QTest::addColumn<QString>("probeCase");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("named");
    QTest::newRow("kept rules") << "scriptedBoxAnswered" << false << "";
    QTest::newRow("unexpected box") << "unexpectedMessageBox" << true
                                    << "unexpected message box: \"Probe Box\": "
                                       "Nobody scripted this.";
    QTest::newRow("answer never used")
        << "scriptedAnswerNeverUsed" << true << "1 scripted answer(s) never used";
    QTest::newRow("window nobody answers")
        << "modalWindowNobodyAnswers" << true
        << "unexpected window, waiting for an answer nobody gives: dlgLeftAlone (QDialog, "
           "\"Left Alone\")";
    QTest::newRow("form not listed") << "formTheFlowDidNotList" << true
                                     << "unexpected: dlgUnlisted (QDialog, \"Not In The List\")";
    QTest::newRow("listed form never shown")
        << "listedFormNeverShown" << true << "never shown: frmNeverComes";
}

void HarnessTest::eachBreachFailsTheTest() {
    QFETCH(QString, probeCase);
    QFETCH(bool, fails);
    QFETCH(QString, named);
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(QM_HARNESS_PROBE, {probeCase});
    // Far below the test's time-out: a window nobody answers is closed
    // within seconds.
    QVERIFY(probe.waitForFinished(30000));
    const QString output = QString::fromUtf8(probe.readAll());
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QVERIFY2((probe.exitCode() != 0) == fails, qPrintable(output));
    QVERIFY2(output.contains(fails ? "FAIL!  : HarnessProbe::" + probeCase
                                   : "PASS   : HarnessProbe::" + probeCase),
             qPrintable(output));
    QVERIFY2(output.contains(named), qPrintable(output));
}

QTEST_MAIN(HarnessTest)
#include "HarnessTest.moc"
