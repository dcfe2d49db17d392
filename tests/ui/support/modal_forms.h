#pragma once

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>

// Gets a flow past the program's own modal forms. The test lists, in order,
// the forms it expects (by objectName) and what to do with each; while the
// flow runs, each form that becomes the active modal widget is checked
// against the next step and acted on. A form that was not expected, or not
// the one expected, is recorded and closed so the flow cannot hang; what
// went wrong fails the test when the helper goes, if the test did not look
// at Problems() itself. While no helper lives, a modal window that waits
// for an answer fails the test and is closed by the watch every window test
// binary runs (harness.cpp).
// Message boxes never come here: they go through FakeMessageBoxes.
namespace testsupport {

class ModalForms : public QObject {
  public:
    using Action = std::function<void(QWidget* form)>;

    ModalForms();
    ~ModalForms() override;
    ModalForms(const ModalForms&) = delete;
    ModalForms& operator=(const ModalForms&) = delete;

    // How many helpers live now: a modal window met while one does is its
    // business.
    static int Living();

    void Expect(const QString& objectName, Action action);

    // Steps never reached and forms that came unexpected; empty when the
    // flow went as listed. Once looked at, they are the test's to judge.
    QStringList Problems() const;
    // The objectNames of the forms met, in order.
    const QStringList& Seen() const { return seen_; }

    // Helpers for actions.
    template <class T>
    static T* Child(QWidget* form, const QString& name) {
        return form->findChild<T*>(name);
    }
    // Clicks the named button (a QAbstractButton); false when there is none.
    static bool Click(QWidget* form, const QString& buttonName);
    // Replaces the text of the named line edit as if typed.
    static bool Type(QWidget* form, const QString& fieldName, const QString& text);

    // The user's click on `button` as soon as the program lets events run:
    // the Cancel of a panel while a long operation works.
    static void ClickWhenEventsRun(QAbstractButton* button);
    // Runs `act` once `ready` holds, checking again each time the form lets
    // events run (a form busy with work of its own, such as a check in
    // progress); fails the test when it never holds.
    static void When(QWidget* form, std::function<bool()> ready, std::function<void()> act,
                     int attemptsLeft = 2000);

    // The class, objectName and title of a window, for failure messages.
    static QString Describe(const QWidget* window);
    // Closes a form as its Cancel or close box would.
    static void Dismiss(QWidget* form);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Poll();

    struct Step {
        QString objectName;
        Action action;
    };
    std::deque<Step> steps_;
    QStringList seen_;
    QStringList unexpected_;
    // What Problems() last gave the test.
    mutable QStringList shownToTest_;
    QPointer<QWidget> last_;
    // Forms acted on and not hidden since: a form that becomes the active one
    // again after a form it opened closes is the same appearance, not a new one.
    QList<QPointer<QWidget>> handled_;
    QElapsedTimer lingering_;
    QTimer timer_;
};

}  // namespace testsupport
