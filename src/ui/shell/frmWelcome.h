#pragma once

#include <QDialog>

class QPushButton;
class QToolButton;

namespace ui {

struct UiContext;

// Shown when no diary exists: "New" or "Convert" in WorkText; Cancel leaves
// WorkText as it was.
class frmWelcome : public QDialog {
    Q_OBJECT
  public:
    explicit frmWelcome(UiContext& ctx, QWidget* parent = nullptr);

    QPushButton* cmdNew;
    QPushButton* cmdConvert;
    QPushButton* cmdCancel;
    // The pictures beside the buttons, which do what their buttons do.
    QToolButton* imgNew;
    QToolButton* imgConvert;
    QToolButton* imgCancel;

  private:
    void Answer(const char* answer);

    UiContext& ctx_;
};

}  // namespace ui
