#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ui {

struct UiContext;

// The password prompt: returns the typed password in WorkText, lower case
// and trimmed, or "Cancel". AuxText says whose diary (a slot) or that an
// exported file asks.
class frmPassword : public QDialog {
    Q_OBJECT
  public:
    explicit frmPassword(UiContext& ctx, QWidget* parent = nullptr);

    QLabel* lblPassword;
    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QToolButton* imgOK;
    QToolButton* imgCancel;

    // Sets the caption from AuxText and empties WorkText; run as it is shown.
    void PrepareToShow();

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

  private:
    void Ok();
    void Cancel();

    UiContext& ctx_;
};

}  // namespace ui
