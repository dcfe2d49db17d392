#pragma once

#include <QDialog>
#include <array>
#include <memory>

#include "platform/messages.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace ui {

struct UiContext;
class ClickLabel;
class PanelProgress;
class frmCalendar;

// Export Entries: a date range of the open diary into an exported entries
// file (enciphered or plain, optionally protected) or a plain text file.
// Everything that touches files is the core's RunExport; the dialog holds
// the switches, the focus and the messages.
class frmExport : public QDialog {
    Q_OBJECT
  public:
    explicit frmExport(UiContext& ctx, QWidget* parent = nullptr);
    ~frmExport() override;

    std::array<QLabel*, 4> lblExport{};  // "Entries:", "Export To:", "From:", "To:"
    QLabel* lblExportTo;
    QPushButton* cmdExportTo;
    QLineEdit* txtExportDateFrom;
    QPushButton* cmdExportDateFrom;
    QLineEdit* txtExportDateTo;
    QPushButton* cmdExportDateTo;
    QCheckBox* chkExportAsEncrypted;
    ClickLabel* lblExportEncrypted;
    QCheckBox* chkExportPassword;
    ClickLabel* lblExportPassword;
    QCheckBox* chkExportAsText;
    ClickLabel* lblExportAsText;
    QPushButton* cmdExportOK;
    QToolButton* picExportOK;
    QPushButton* cmdExportCancel;
    QToolButton* picExportCancel;
    QFrame* pnlExporting;
    QLabel* lblExporting;
    QProgressBar* prgExporting;
    QPushButton* cmdExportingCancel;

    // Export (cmdExportOK): the whole export with its messages.
    void Export();

  protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ChooseTarget();
    void PickDate(QLineEdit* box);
    void AsTextToggled(bool on);
    bool DiaryHasPassword() const;
    void Show(const platform::Message& message);

    UiContext& ctx_;
    std::unique_ptr<PanelProgress> progress_;
    std::unique_ptr<frmCalendar> ownCalendar_;
};

}  // namespace ui
