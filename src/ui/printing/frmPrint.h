#pragma once

#include <QDialog>
#include <array>
#include <optional>
#include <vector>

#include "platform/progress.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace platform {
class Printer;
}

namespace ui {

struct UiContext;

// "Print Entires": prints all entries, the entry on show or a date range of
// the open diary on the current printer, or, given a hit list, the entries a
// search found (then it starts printing by itself and asks nothing).
class frmPrint : public QDialog, private platform::Progress {
    Q_OBJECT
  public:
    // `searchHits`: the record numbers of the hits, in hit order, for the
    // search-results mode; nothing for the ordinary dialog.
    frmPrint(UiContext& ctx, platform::Printer& printer,
             std::optional<std::vector<long>> searchHits = std::nullopt, QWidget* parent = nullptr);

    std::array<QRadioButton*, 3> optPrintEntries{};
    QLabel* lblPrintAll;
    QLabel* lblPrintCurrent;
    QLabel* lblPrintFromTo;
    std::array<QLabel*, 2> lblPrintEntries{};
    QLineEdit* txtPrintFrom;
    QPushButton* cmdPrintFrom;
    QLineEdit* txtPrintTo;
    QPushButton* cmdPrintTo;
    QCheckBox* chkPrintColor;
    QLabel* lblPrintColors;
    QPushButton* cmdSetup;
    QPushButton* cmdPrintOK;
    QToolButton* picPrintOK;
    QPushButton* cmdPrintCancel;
    QToolButton* picPrintCancel;
    QFrame* pnlPrintingWait;
    QLabel* lblPrintingWait;
    QPushButton* cmdPrintingCancel;

    bool SearchResultsMode() const { return searchHits_.has_value(); }
    bool Printing() const { return printing_; }

    // Escape: Cancel while choosing; nothing while printing.
    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // platform::Progress: the printing panel's Cancel button, once per entry.
    void Start(int, int, int) override {}
    void Step(int value) override;
    bool CancelRequested() const override { return cancelRequested_; }
    void Finish() override {}

    void ChooseOption(int index);
    void PickDate(QLineEdit* box);
    void Print();
    void Close();

    UiContext& ctx_;
    platform::Printer& printer_;
    std::optional<std::vector<long>> searchHits_;
    bool cancelRequested_ = false;
    bool printing_ = false;
    bool started_ = false;
};

}  // namespace ui
