#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace ui {

struct UiContext;

// Every catalogued diary with its file, number of entries and owner.
class frmInfo : public QDialog {
    Q_OBJECT
  public:
    explicit frmInfo(UiContext& ctx, QWidget* parent = nullptr);

    QListWidget* lstUsers;
    QLabel* lblDirectory;
    QPushButton* cmdOK;

  private:
    UiContext& ctx_;
};

}  // namespace ui
