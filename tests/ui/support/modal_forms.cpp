#include "ui/support/modal_forms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include "platform/fake/fakes.h"

namespace testsupport {

namespace {
int living = 0;
}  // namespace

ModalForms::ModalForms() {
    ++living;
    timer_.setInterval(2);
    connect(&timer_, &QTimer::timeout, this, &ModalForms::Poll);
    timer_.start();
}

ModalForms::~ModalForms() {
    --living;
    const QStringList seenByTest = shownToTest_;
    const QStringList problems = Problems();
    if (!problems.isEmpty() && problems != seenByTest)
        platform::ReportFailure(problems.join("; ").toStdString(), __FILE__, __LINE__);
}

int ModalForms::Living() { return living; }

QString ModalForms::Describe(const QWidget* window) {
    return QStringLiteral("%1 (%2, \"%3\")")
        .arg(window->objectName(), QString::fromLatin1(window->metaObject()->className()),
             window->windowTitle());
}

void ModalForms::Expect(const QString& objectName, Action action) {
    steps_.push_back(Step{objectName, std::move(action)});
}

QStringList ModalForms::Problems() const {
    QStringList problems = unexpected_;
    for (const Step& step : steps_) problems << QStringLiteral("never shown: ") + step.objectName;
    shownToTest_ = problems;
    return problems;
}

void ModalForms::Dismiss(QWidget* form) {
    if (auto* dialog = qobject_cast<QDialog*>(form)) {
        dialog->reject();
    } else {
        form->close();
    }
}

void ModalForms::Poll() {
    QWidget* form = QApplication::activeModalWidget();
    if (form == nullptr) {
        last_ = nullptr;
        return;
    }
    const bool expected = !steps_.empty() && steps_.front().objectName == form->objectName();
    // A form acted on and not hidden since may be the active one again for a
    // moment, while the form it opened closes and before its own handler
    // closes it. That is no new appearance unless the next step asks for it,
    // or it stays up (then it is unexpected, and closed so nothing hangs).
    if (!expected && handled_.contains(QPointer<QWidget>(form))) {
        if (form != last_) {
            last_ = form;
            lingering_.start();
            return;
        }
        if (lingering_.elapsed() < 2000) return;
        handled_.removeAll(QPointer<QWidget>(form));
        last_ = nullptr;
    }
    // A form is acted on once each time it becomes the active one.
    if (form == last_) return;
    last_ = form;
    if (!handled_.contains(QPointer<QWidget>(form))) {
        handled_.append(QPointer<QWidget>(form));
        form->installEventFilter(this);
    }
    seen_ << form->objectName();
    if (steps_.empty() || steps_.front().objectName != form->objectName()) {
        unexpected_ << QStringLiteral("unexpected: ") + Describe(form) +
                           (steps_.empty() ? QString()
                                           : " instead of " + steps_.front().objectName);
        QPointer<QWidget> target = form;
        QTimer::singleShot(0, form, [target] {
            if (target) Dismiss(target);
        });
        return;
    }
    Action action = std::move(steps_.front().action);
    steps_.pop_front();
    // Acted on from a fresh turn of the event loop, so that a form the
    // action opens runs its own loop outside this timer's call.
    QPointer<QWidget> target = form;
    QTimer::singleShot(0, form, [action, target] {
        if (!target) return;
        action(target);
        // A check that failed inside the action left the form up: close it,
        // so the failure is reported instead of the test hanging.
        if (QTest::currentTestFailed() && target && target->isVisible()) Dismiss(target);
    });
}

bool ModalForms::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide) {
        // Shown again later, even with no turn of the loop between, it is a
        // new appearance.
        if (watched == last_) last_ = nullptr;
        handled_.removeAll(QPointer<QWidget>(qobject_cast<QWidget*>(watched)));
        watched->removeEventFilter(this);
    }
    return QObject::eventFilter(watched, event);
}

bool ModalForms::Click(QWidget* form, const QString& buttonName) {
    auto* button = form->findChild<QAbstractButton*>(buttonName);
    if (button == nullptr) return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

bool ModalForms::Type(QWidget* form, const QString& fieldName, const QString& text) {
    auto* field = form->findChild<QLineEdit*>(fieldName);
    if (field == nullptr) return false;
    field->setFocus();
    field->clear();
    QTest::keyClicks(field, text);
    return true;
}

void ModalForms::ClickWhenEventsRun(QAbstractButton* button) {
    QPointer<QAbstractButton> target = button;
    QTimer::singleShot(0, button, [target] {
        if (target) target->click();
    });
}

void ModalForms::When(QWidget* form, std::function<bool()> ready, std::function<void()> act,
                      int attemptsLeft) {
    if (ready()) {
        act();
        return;
    }
    if (attemptsLeft == 0) {
        platform::ReportFailure(
            "the form never reached the awaited state: " + Describe(form).toStdString(), __FILE__,
            __LINE__);
        Dismiss(form);
        return;
    }
    QPointer<QWidget> target = form;
    QTimer::singleShot(2, form, [=] {
        if (target) When(target, ready, act, attemptsLeft - 1);
    });
}

}  // namespace testsupport
