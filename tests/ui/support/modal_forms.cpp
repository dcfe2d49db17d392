#include "ui/support/modal_forms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

namespace testsupport {

ModalForms::ModalForms() {
    timer_.setInterval(2);
    connect(&timer_, &QTimer::timeout, this, &ModalForms::Poll);
    timer_.start();
}

void ModalForms::Expect(const QString& objectName, Action action) {
    steps_.push_back(Step{objectName, std::move(action)});
}

QStringList ModalForms::Problems() const {
    QStringList problems = unexpected_;
    for (const Step& step : steps_) problems << QStringLiteral("never shown: ") + step.objectName;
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
    // A form is acted on once each time it becomes the active one.
    if (form == last_) return;
    last_ = form;
    if (again_.contains(form->objectName()) && actedOn_.contains(QPointer<QWidget>(form))) return;
    seen_ << form->objectName();
    if (steps_.empty() || steps_.front().objectName != form->objectName()) {
        unexpected_ << QStringLiteral("unexpected: ") + form->objectName() +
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
    actedOn_ << QPointer<QWidget>(form);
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

}  // namespace testsupport
