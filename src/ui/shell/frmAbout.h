#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

namespace ui {

struct UiContext;

// The About box; "&Info" leads to the diary list.
class frmAbout : public QDialog {
    Q_OBJECT
  public:
    explicit frmAbout(UiContext& ctx, QWidget* parent = nullptr);

    QLabel* pnlAbout;
    QPushButton* cmdInfo;
    QPushButton* cmdOK;

  private:
    UiContext& ctx_;
};

}  // namespace ui
