#pragma once

#include <QDialog>
#include <array>
#include <memory>

#include "platform/messages.h"

class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace ui {

struct UiContext;
class PanelProgress;

// Convert...: a diary of version 1.0 (".qmu" with "GenInfo.qmr") becomes a
// new diary of the catalogue. Accepted when a diary was added; the caller
// then starts the open flow.
class frmConvert : public QDialog {
    Q_OBJECT
  public:
    explicit frmConvert(UiContext& ctx, QWidget* parent = nullptr);
    ~frmConvert() override;

    // "File to convert:", "Select convertion type:", "Click to select  v".
    std::array<QLabel*, 3> lblConvert{};
    QLabel* lblConvertFile;
    QPushButton* cmdConvertFile;
    QComboBox* cboConvertFormat;
    QPushButton* cmdConvertOK;
    QPushButton* cmdConvertCancel;
    QFrame* pnlConvert;
    QLabel* lblConverting;
    QProgressBar* prgConverting;

    void Convert();

  protected:
    void done(int result) override;

  private:
    void ChooseFile();
    void Enable(bool on);

    UiContext& ctx_;
    std::unique_ptr<PanelProgress> progress_;
};

}  // namespace ui
