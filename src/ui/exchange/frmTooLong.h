#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace ui {

struct UiContext;

// Too Long: the dates whose merged entry would be too long. Continue
// imports without them (accepted), Cancel imports nothing (rejected).
class frmTooLong : public QDialog {
    Q_OBJECT
  public:
    // `dates` as stored ("mm-dd-yyyy"); each is shown in the diary's date
    // format.
    frmTooLong(UiContext& ctx, const std::vector<std::string>& dates, QWidget* parent = nullptr);

    QLabel* lblTooLong;
    QLabel* lblCantImprt;
    QListWidget* lstTooLong2;
    QPushButton* cmdTooLongOK;
    QPushButton* cmdTooLongCancel;

  protected:
    void done(int result) override;

  private:
    UiContext& ctx_;
};

}  // namespace ui
