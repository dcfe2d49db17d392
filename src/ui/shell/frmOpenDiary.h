#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace ui {

struct UiContext;
class frmPassword;

// The list of diaries to open. Returns the chosen slot's number in WorkText,
// or "Cancel".
class frmOpenDiary : public QDialog {
    Q_OBJECT
  public:
    explicit frmOpenDiary(UiContext& ctx, QWidget* parent = nullptr);
    ~frmOpenDiary() override;

    QLabel* lblOpenDiary;
    QListWidget* lstOpenDiary;
    QPushButton* cmdOpen;
    QPushButton* cmdCancel;
    QToolButton* imgOpen;
    QToolButton* imgCancel;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

  private:
    void Open();
    void Cancel();
    void BackToList();

    UiContext& ctx_;
    frmPassword* password_;
};

}  // namespace ui
