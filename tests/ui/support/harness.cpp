// Linked into every window test binary and started with its application:
// the fakes' broken expectations fail the running Qt Test function (Qt Test
// never reads GoogleTest's results), and a modal window that nothing is
// there to answer fails the test and is closed within seconds, instead of
// holding the binary until the time-out.

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <string>

#include "platform/fake/fakes.h"
#include "ui/support/modal_forms.h"

namespace testsupport {
namespace {

// Long enough for a test that shows a modal form on purpose and looks at it.
constexpr int kPatienceMs = 3000;

void FailQtTest(const std::string& what, const char* file, int line) {
    QTest::qFail(what.c_str(), file, line);
}

// A modal window met while no ModalForms lives, inside the event loop of a
// modal run (exec), is one nobody answers: the test fails, naming it.
class UndrivenWindowWatch : public QObject {
  public:
    explicit UndrivenWindowWatch(QObject* parent) : QObject(parent) {
        timer_.setInterval(50);
        connect(&timer_, &QTimer::timeout, this, &UndrivenWindowWatch::Poll);
        timer_.start();
    }

  private:
    void Poll() {
        QWidget* window = QApplication::activeModalWidget();
        if (window == nullptr || ModalForms::Living() > 0 ||
            QThread::currentThread()->loopLevel() == 0) {
            window_ = nullptr;
            return;
        }
        if (window != window_) {
            window_ = window;
            since_.start();
            return;
        }
        if (since_.elapsed() < kPatienceMs) return;
        window_ = nullptr;
        platform::ReportFailure("unexpected window, waiting for an answer nobody gives: " +
                                    ModalForms::Describe(window).toStdString(),
                                __FILE__, __LINE__);
        ModalForms::Dismiss(window);
    }

    QTimer timer_;
    QPointer<QWidget> window_;
    QElapsedTimer since_;
};

}  // namespace
}  // namespace testsupport

namespace {

void InstallHarness() {
    platform::SetFailureReporter(&testsupport::FailQtTest);
    new testsupport::UndrivenWindowWatch(QCoreApplication::instance());
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallHarness)
