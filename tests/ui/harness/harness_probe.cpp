// A window test binary whose cases break the harness's rules on purpose;
// HarnessTest runs it case by case and checks that each breach fails it.

#include <QDialog>
#include <QtTest>

#include "platform/fake/fakes.h"
#include "ui/support/modal_forms.h"

class HarnessProbe : public QObject {
    Q_OBJECT

  private slots:
    // The one case that keeps the rules: it must pass.
    void scriptedBoxAnswered() {
        platform::FakeMessageBoxes boxes;
        boxes.WillAnswer(platform::Answer::Yes);
        QCOMPARE(int(boxes.Show({"Save changes?", "Probe", platform::Icon::Question,
                                 platform::Buttons::YesNo})),
                 int(platform::Answer::Yes));
    }
    void unexpectedMessageBox() {
        platform::FakeMessageBoxes boxes;
        (void)boxes.Show({"Nobody scripted this.", "Probe Box"});
    }
    void scriptedAnswerNeverUsed() {
        platform::FakeMessageBoxes boxes;
        boxes.WillAnswer(platform::Answer::Ok);
    }
    void modalWindowNobodyAnswers() {
        QDialog dialog;
        dialog.setObjectName("dlgLeftAlone");
        dialog.setWindowTitle("Left Alone");
        (void)dialog.exec();
    }
    void formTheFlowDidNotList() {
        testsupport::ModalForms forms;
        QDialog dialog;
        dialog.setObjectName("dlgUnlisted");
        dialog.setWindowTitle("Not In The List");
        (void)dialog.exec();
    }
    void listedFormNeverShown() {
        testsupport::ModalForms forms;
        forms.Expect("frmNeverComes", [](QWidget*) {});
    }
};

QTEST_MAIN(HarnessProbe)
#include "harness_probe.moc"
