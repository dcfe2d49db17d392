#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "core/shell/shell_rules.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ui {

struct UiContext;

// The password prompt for a diary or an exported entries file: its answer is
// the typed password, lower case and trimmed, or nothing after Cancel or an
// empty answer.
class frmPassword : public QDialog {
    Q_OBJECT
  public:
    explicit frmPassword(UiContext& ctx, QWidget* parent = nullptr);

    QLabel* lblPassword;
    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QToolButton* imgOK;
    QToolButton* imgCancel;

    // Whose password is asked for (`slot` names the diary); before it is shown.
    void AskFor(core::PasswordFor subject, int slot = 0);
    const std::optional<std::string>& Answer() const { return answer_; }

    // Sets the caption and empties the answer and the box; run as it is shown.
    void PrepareToShow();

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

  private:
    void Ok();
    void Cancel();

    UiContext& ctx_;
    core::PasswordFor subject_ = core::PasswordFor::Diary;
    int slot_ = 0;
    std::optional<std::string> answer_;
};

}  // namespace ui
