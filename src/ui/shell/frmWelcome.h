#pragma once

#include <QDialog>

class QPushButton;
class QToolButton;

namespace ui {

struct UiContext;

enum class WelcomeChoice { Cancel, New, Convert };

// Shown when no diary exists: its answer is New, Convert or Cancel.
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

    WelcomeChoice Choice() const { return choice_; }

  private:
    void Answer(WelcomeChoice choice);

    UiContext& ctx_;
    WelcomeChoice choice_ = WelcomeChoice::Cancel;
};

}  // namespace ui
