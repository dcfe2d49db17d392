#pragma once

#include <QDialog>
#include <array>

#include "core/common/date.h"
#include "core/windows/calendar_month.h"

class QLabel;
class QPushButton;

namespace ui {

struct UiContext;

// The program's date picker: a borderless month grid, built once and shown
// modally by whoever needs a date.
class frmCalendar : public QDialog {
    Q_OBJECT
  public:
    explicit frmCalendar(UiContext& ctx, QWidget* parent = nullptr);

    // Shows the calendar modally on CalendarStartDate (empty: the entry on
    // show, else today). Sets PickedDate ("mm-dd-yyyy", empty on Cancel),
    // empties CalendarStartDate, repaints the bars. Returns 1 for OK.
    int Pick();

    QPushButton* cmdPrev;
    QPushButton* cmdNext;
    QLabel* lblMonth;
    std::array<QLabel*, core::CalendarMonth::kCells> lblDay{};
    QPushButton* cmdCalOK;
    QPushButton* cmdCalCancel;

    const core::CalendarMonth& Month() const { return month_; }

    // Cancel, the Escape key included.
    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    core::Date StartDate() const;
    void BuildMonth();
    void PaintCells();
    void ClickDay(int cell);
    void Ok();
    void Finish();

    UiContext& ctx_;
    core::CalendarMonth month_;
};

}  // namespace ui
