#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ui {

struct UiContext;

// Asks for the open diary's password and a last confirmation before it is
// removed for good. Accepted (Confirmed()) when both were given; the caller
// closes the diary and deletes it.
class frmRemoveDiary : public QDialog {
    Q_OBJECT
  public:
    explicit frmRemoveDiary(UiContext& ctx, QWidget* parent = nullptr);

    bool Confirmed() const { return confirmed_; }

    QFrame* pnlWarning;
    QLabel* lblWarning;
    QLabel* lblRemove;
    QLineEdit* txtRemovePassword;
    QPushButton* cmdRemoveOK;
    QPushButton* cmdRemoveCancel;
    QToolButton* imgRemoveOK;
    QToolButton* imgRemoveCancel;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Remove();
    void Cancel();

    UiContext& ctx_;
    bool confirmed_ = false;
};

}  // namespace ui
