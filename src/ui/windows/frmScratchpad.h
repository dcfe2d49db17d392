#pragma once

#include <QString>
#include <QWidget>

#include "core/windows/scratchpad.h"

class QFrame;
class QPlainTextEdit;

namespace ui {

struct UiContext;

// The open diary's free note: a sizeable window beside the main window.
// It reads the note when it opens and stores the note and its placement
// when it closes, however it is closed.
class frmScratchpad : public QWidget {
    Q_OBJECT
  public:
    explicit frmScratchpad(UiContext& ctx, QWidget* parent = nullptr);
    ~frmScratchpad() override;

    QFrame* pnlPad;
    QPlainTextEdit* txtPad;

    // Reads the note and places the window; false (with the message shown)
    // when the note cannot be read, and the window is not to be shown.
    bool Open();
    // Shows the window in the state the opening chose.
    void ShowPlaced();

    // The placement as the closing stores it, in twips.
    core::PadPlacement CurrentPlacement() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void TextChanged();
    bool Store();
    // Keeps where the window stands while normal, the placement a
    // maximised or minimised window is stored with.
    void NoteNormalPlacement();

    UiContext& ctx_;
    core::PadPlacement placement_;  // the normal placement
    QString accepted_;
    bool reverting_ = false;
    bool stored_ = false;
};

}  // namespace ui
