#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QDialog;
class QWidget;

namespace ui {

// Held while a dialog's own long operation runs (a search, an export, a
// printing) and lets events run after each step so that its panel's Cancel
// can be pressed: until it goes, the dialog cannot be closed (Escape, the
// close box) and none of its controls outside `panel` takes input, so that
// nothing ends the dialog under the operation or starts it a second time.
class BusyDialog final : public QObject {
  public:
    BusyDialog(QDialog* dialog, QWidget* panel);
    ~BusyDialog() override;
    BusyDialog(const BusyDialog&) = delete;
    BusyDialog& operator=(const BusyDialog&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QDialog> dialog_;
    QList<QPointer<QWidget>> disabled_;
};

}  // namespace ui
