#pragma once

#include <QWidget>

class QLabel;

namespace ui {

struct UiContext;
class mdiQMMain;

// The splash window: shows the picture while the main window loads, then
// closes and shows the main window.
class frmHello : public QWidget {
    Q_OBJECT
  public:
    frmHello(UiContext& ctx, mdiQMMain* mainWindow);

    QLabel* picHello;

    // Whether the main window loaded; false after the fatal start-up message.
    bool Loaded() const { return loaded_; }

  signals:
    // The main window's load failed: the program ends.
    void StartFailed();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void LoadMainWindow();

    UiContext& ctx_;
    mdiQMMain* main_;
    bool started_ = false;
    bool loaded_ = false;
};

}  // namespace ui
