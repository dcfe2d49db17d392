#pragma once

#include <QDialog>
#include <QLineEdit>
#include <array>
#include <memory>
#include <optional>
#include <string>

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
    // The shared calendar goes with the main window that owns it: the
    // context then no longer names it.
    ~frmCalendar() override;

    // Shows the calendar modally on the month of `start` ("mm-dd-yyyy";
    // empty or no date: the entry on show, else today) and repaints the bars.
    // The date picked with OK ("mm-dd-yyyy"); nothing after Cancel.
    std::optional<std::string> Pick(const std::string& start = {});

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
    // The month to start on and the answer, for the one use in hand.
    std::string start_;
    std::optional<std::string> picked_;
};

// The calendar a window picks a date with: the main window's shared one, or,
// where there is none (a window used on its own), one made once for the
// caller and kept in `own`.
frmCalendar& CalendarFor(UiContext& ctx, std::unique_ptr<frmCalendar>& own,
                         QWidget* parent = nullptr);

// A date box's calendar button: the calendar opens on the box's date when it
// holds a valid one, and the date picked goes into the box.
void PickDateInto(UiContext& ctx, std::unique_ptr<frmCalendar>& own, QLineEdit* box);

}  // namespace ui
