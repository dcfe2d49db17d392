#pragma once

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace ui {

struct UiContext;
class PanelProgress;

// Import from Other Formats: our JSON, dated Markdown or text, a RedNotebook
// data folder, or the JSON of jrnl or Day One, merged into the open diary
// by the core's ImportIntoOpenDiary (the merge rule of the exchange import,
// one rewrite of the data file), enciphered or plain as the user chooses.
// Accepted when the diary changed.
class frmImportFormats : public QDialog {
    Q_OBJECT
  public:
    explicit frmImportFormats(UiContext& ctx, QWidget* parent = nullptr);
    ~frmImportFormats() override;

    QLabel* lblImportFormat;
    QComboBox* cboImportFormat;
    QLabel* lblImportSourceCaption;
    QLabel* lblImportSource;
    QPushButton* cmdImportSource;
    QCheckBox* chkImportEncrypted;
    QCheckBox* chkImportMerge;
    QPushButton* cmdImportFormatsOK;
    QPushButton* cmdImportFormatsCancel;
    QFrame* pnlImportingFormats;
    QLabel* lblImportingFormats;
    QProgressBar* prgImportingFormats;

    void Import();

  protected:
    void done(int result) override;

  private:
    void FormatChanged(int index);
    void ChooseSource();

    UiContext& ctx_;
    std::unique_ptr<PanelProgress> progress_;
    int lastFormat_ = 0;
};

}  // namespace ui
