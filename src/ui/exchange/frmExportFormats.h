#pragma once

#include <QDialog>
#include <memory>

#include "platform/messages.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace ui {

struct UiContext;
class PanelProgress;
class frmCalendar;

// Export to Other Formats: every entry or a range of dates of the open
// diary, written as Markdown, JSON, a web page, plain text or a RedNotebook
// data folder. The core's ExportOpenDiary does the work; the dialog holds
// the choices, the focus and the messages.
class frmExportFormats : public QDialog {
    Q_OBJECT
  public:
    explicit frmExportFormats(UiContext& ctx, QWidget* parent = nullptr);
    ~frmExportFormats() override;

    QLabel* lblExportFormat;
    QComboBox* cboExportFormat;
    QLabel* lblExportEntries;
    QRadioButton* optExportAll;
    QRadioButton* optExportRange;
    QLabel* lblExportFrom;
    QLineEdit* txtExportFrom;
    QPushButton* cmdExportFrom;
    QLabel* lblExportUntil;
    QLineEdit* txtExportUntil;
    QPushButton* cmdExportUntil;
    QLabel* lblExportTargetCaption;
    QLabel* lblExportTarget;
    QPushButton* cmdExportTarget;
    QPushButton* cmdExportFormatsOK;
    QPushButton* cmdExportFormatsCancel;
    QFrame* pnlExportingFormats;
    QLabel* lblExportingFormats;
    QProgressBar* prgExportingFormats;
    QPushButton* cmdExportingFormatsCancel;

    // OK: the whole export with its questions and messages.
    void Export();

  protected:
    void done(int result) override;

  private:
    void FormatChanged();
    void RangeChanged();
    void ChooseTarget();
    void PickDate(QLineEdit* box);
    void Show(const platform::Message& message);

    UiContext& ctx_;
    std::unique_ptr<PanelProgress> progress_;
    std::unique_ptr<frmCalendar> ownCalendar_;
};

}  // namespace ui
