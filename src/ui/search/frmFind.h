#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "core/search/details.h"
#include "core/search/find.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace ui {

struct UiContext;
class frmCalendar;

// Finding entries of the open diary by text, keyword and date range, and
// going straight to a date or a bookmark. The searches are the core's
// (core/search/find.h); the dialog keeps the focus, the enabling and the
// searching panel.
class frmFind : public QDialog {
    Q_OBJECT
  public:
    frmFind(UiContext& ctx, const core::DetailLists& lists, QWidget* parent = nullptr);
    ~frmFind() override;

    // Shows the dialog modally. The record to go to after a Goto, nothing
    // after Cancel.
    std::optional<long> Run();

    QTabWidget* tabFindGotoTab;
    QLineEdit* txtFind;
    QRadioButton* optSearchDiary;
    QRadioButton* optSearchDates;
    QLineEdit* txtSearchFrom;
    QPushButton* cmdSearchFrom;
    QLineEdit* txtSearchTo;
    QPushButton* cmdSearchTo;
    QCheckBox* chkMatchCase;
    QCheckBox* chkKeywordsONLY;
    QPushButton* cmdFind;
    QToolButton* picFind;
    QLineEdit* txtGotoDate;
    QPushButton* cmdGotoDate;
    QListWidget* lstGotoBookmark;
    QPushButton* cmdGoto;
    QToolButton* picGoto;
    QPushButton* cmdFindCancel;
    QToolButton* picFindCancel;
    QListWidget* lstHits;
    QFrame* pnlSearching;
    QLabel* lblSearching;
    QProgressBar* prgSearching;
    QPushButton* cmdFindingCancel;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    class SearchPanel;

    bool GotoShowing() const;
    void Find();
    void Goto();
    // The two range fields and their "..." buttons.
    void RangeEnabling(bool enabled);
    void PickInto(QLineEdit* field, QWidget* then);
    void GotoCalendar();
    void BookmarkChosen();
    // Goes to `date` (as typed, picked or a bookmark's); an invalid date or
    // a failed search is shown and the dialog stays.
    void GotoDate(const std::string& date);
    frmCalendar& Calendar();

    UiContext& ctx_;
    const core::DetailLists& lists_;
    std::unique_ptr<SearchPanel> panel_;
    std::unique_ptr<frmCalendar> ownCalendar_;
    std::optional<long> gotoRecord_;
    bool cancelMark_ = false;
};

}  // namespace ui
