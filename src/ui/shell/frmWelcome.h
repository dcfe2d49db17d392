#pragma once

#include <QDialog>

class QPushButton;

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

  private:
    void Answer(const char* answer);

    UiContext& ctx_;
};

}  // namespace ui
