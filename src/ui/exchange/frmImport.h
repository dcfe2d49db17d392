#pragma once

#include <QDialog>
#include <array>
#include <memory>

#include "platform/messages.h"

class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace ui {

struct UiContext;
class ClickLabel;
class PanelProgress;

// Import Entries: merges an exported entries file into the open diary. The
// core measures, rebuilds and swaps the data file; the dialog asks for the
// password and shows the too-long list. Accepted when the diary changed.
class frmImport : public QDialog {
    Q_OBJECT
  public:
    explicit frmImport(UiContext& ctx, QWidget* parent = nullptr);
    ~frmImport() override;

    QLabel* lblImport;
    QLabel* lblImportFrom;
    QPushButton* cmdImportFrom;
    std::array<QCheckBox*, 2> chkImportOptions{};  // encrypted, merge duplicates
    ClickLabel* lblImportEncrypted;
    ClickLabel* lblMergeDup;
    QListWidget* lstTooLong;
    QPushButton* cmdImportOK;
    QToolButton* picImportOK;
    QPushButton* cmdImportCancel;
    QToolButton* picImportCancel;
    QFrame* pnlImporting;
    QLabel* lblImporting;
    QProgressBar* prgImporting;

    void Import();

  protected:
    void done(int result) override;

  private:
    void ChooseSource();
    void Busy(bool on);
    void Failed(const platform::Message& message, bool closes);

    UiContext& ctx_;
    std::unique_ptr<PanelProgress> progress_;
};

}  // namespace ui
