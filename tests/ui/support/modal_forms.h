#pragma once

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
// the one expected, is recorded and closed so the flow cannot hang.
// Message boxes never come here: they go through FakeMessageBoxes.
namespace testsupport {

class ModalForms : public QObject {
  public:
    using Action = std::function<void(QWidget* form)>;

    ModalForms();

    void Expect(const QString& objectName, Action action);

    // Steps never reached and forms that came unexpected; empty when the
    // flow went as listed.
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

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Poll();
    static void Dismiss(QWidget* form);

    struct Step {
        QString objectName;
        Action action;
    };
    std::deque<Step> steps_;
    QStringList seen_;
    QStringList unexpected_;
    QPointer<QWidget> last_;
    // Forms acted on and not hidden since: a form that becomes the active one
    // again after a form it opened closes is the same appearance, not a new one.
    QList<QPointer<QWidget>> handled_;
    QElapsedTimer lingering_;
    QTimer timer_;
};

}  // namespace testsupport
