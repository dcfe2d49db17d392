#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ui {

struct UiContext;

// Creating a diary: name and optional password. On success OpenSlot is the
// new diary's slot; on cancel it is 0.
class frmCreateNewDiary : public QDialog {
    Q_OBJECT
  public:
    explicit frmCreateNewDiary(UiContext& ctx, QWidget* parent = nullptr);

    QLabel* lblName;
    QLabel* lblPassword;
    QLabel* lblPasswordAgain;
    QLineEdit* txtName;
    QLineEdit* txtPassword[2];
    QPushButton* cmdCreateNew;
    QPushButton* cmdCreateCancel;
    QToolButton* imgCreateNew;
    QToolButton* imgCreateCancel;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateNew();
    void Cancel();

    UiContext& ctx_;
    bool nameLeftOnce_ = false;
};

}  // namespace ui
