/*
 * Drives the calendar dialog through its own buttons and day cells and checks the date that Pick
 * hands back as month-day-year text, or the empty result after a cancel. Each test builds a
 * harness, and PickWith lines up the clicks before it calls Pick, so they run while the dialog is
 * up. Cells count from 0 at the Sunday of the top row, so day d sits d - 1 cells after day 1.
 */
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "ui/support/fake_session.h"
#include "ui/support/modal_forms.h"
#include "ui/windows/frmCalendar.h"

namespace {

// The calendar on its own: no main window, no diary open.
struct CalendarHarness : testsupport::FakeSession {
    // One calendar serves all PickWith calls on a harness, so a test that picks twice also sees
    // whether anything from the first use carries over into the second.
    ui::frmCalendar calendar{ctx};

    // Runs Pick(start) with `act` working on the shown calendar; returns
    // Pick's answer. A calendar that never shows fails the test.
    std::optional<std::string> PickWith(const std::string& start,
                                        const std::function<void(ui::frmCalendar&)>& act) {
        testsupport::ModalForms forms;
        // Set up ahead of Pick, because `act` has to work on the form while Pick is still waiting
        // for its answer.
        forms.Expect("frmCalendar", [&](QWidget* form) {
            QCOMPARE(form, static_cast<QWidget*>(&calendar));
            act(calendar);
        });
        return calendar.Pick(start);
    }
};

// `i` must be a real cell index: the cast would turn a negative number into a huge one.
QString Cell(ui::frmCalendar& c, int i) { return c.lblDay[static_cast<std::size_t>(i)]->text(); }

// Takes the colour from the label's palette, not from painted pixels.
QColor Back(ui::frmCalendar& c, int i) {
    return c.lblDay[static_cast<std::size_t>(i)]->palette().color(QPalette::Window);
}

}  // namespace

class frmCalendarTest : public QObject {
    Q_OBJECT
  private slots:
    void opensOnStartDate_data();
    void opensOnStartDate();
    void pagingAndOkWithoutClick();
    void clicksOnEmptyCellsChangeNothing();
    void cancelAndEscapeLeaveNoDate();
    void doubleClickPicksTheDay();
    void everyPartIsReadable_data();
    void everyPartIsReadable();
};

// For 03-05-1996 day 1 is in cell 5, so the 5th is in 5 + 4 = 9 and the 31st in 5 + 30 = 35. A new
// row needs a month whose first day is not a Sunday, since the test also reads the cell before
// firstCell.
void frmCalendarTest::opensOnStartDate_data() {
    QTest::addColumn<QString>("start");
    // The title is compared exactly, with two spaces between month and year.
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("firstCell");
    QTest::addColumn<int>("lastCell");
    QTest::addColumn<int>("lastDay");
    QTest::addColumn<int>("chosenCell");
    QTest::newRow("given date") << "03-05-1996"
                                << "March  1996" << 5 << 35 << 31 << 9;
    QTest::newRow("saturday start, six rows") << "08-20-2026"
                                              << "August  2026" << 6 << 36 << 31 << 25;
    QTest::newRow("leap february 2000") << "02-29-2000"
                                        << "February  2000" << 2 << 30 << 29 << 30;
    // 1900 divides by 100 but not by 400, so it is no leap year and February ends with the 28th in
    // cell 4 + 27 = 31.
    QTest::newRow("february 1900") << "02-01-1900"
                                   << "February  1900" << 4 << 31 << 28 << 4;
    // The expected values are fixed, so this row depends on the session's today being 12-16-2026,
    // which falls in cell 2 + 15 = 17.
    QTest::newRow("today when empty") << ""
                                      << "December  2026" << 2 << 32 << 31 << 17;
}

void frmCalendarTest::opensOnStartDate() {
    QFETCH(QString, start);
    QFETCH(QString, title);
    QFETCH(int, firstCell);
    QFETCH(int, lastCell);
    QFETCH(int, lastDay);
    QFETCH(int, chosenCell);
    CalendarHarness h;
    // Kept for a check after PickWith: a comparison that fails inside the lambda leaves only the
    // lambda, not the test.
    QString shownTitle;
    const std::optional<std::string> picked =
        h.PickWith(start.toStdString(), [&](ui::frmCalendar& c) {
            shownTitle = c.lblMonth->text();
            QCOMPARE(Cell(c, firstCell), QString("1"));
            QCOMPARE(Cell(c, lastCell), QString::number(lastDay));
            QCOMPARE(Cell(c, firstCell - 1), QString());
            QCOMPARE(Cell(c, lastCell + 1), QString());
            QCOMPARE(Back(c, chosenCell), QColor(0, 0, 0xC0));
            // Cell 0 stands for the cells that are not chosen, with cell 1 as the substitute
            // should cell 0 be the chosen one.
            QCOMPARE(Back(c, chosenCell == 0 ? 1 : 0), QColor(0xC0, 0xC0, 0xC0));
            c.cmdCalOK->click();
        });
    QVERIFY(picked.has_value());
    QCOMPARE(shownTitle, title);
    const QString expected = start.isEmpty() ? QString("12-16-2026") : start;
    QCOMPARE(QString::fromStdString(*picked), expected);
}

void frmCalendarTest::pagingAndOkWithoutClick() {
    CalendarHarness h;
    QStringList titles;
    // The start day outlives a month too short for it: 31 goes through February and is still 31
    // back in January, so OK without a click gives 01-31-2026.
    std::optional<std::string> picked = h.PickWith("12-31-2025", [&](ui::frmCalendar& c) {
        c.cmdNext->click();
        titles << c.lblMonth->text();
        c.cmdNext->click();  // February: no 31st
        titles << c.lblMonth->text();
        c.cmdPrev->click();
        titles << c.lblMonth->text();
        // Nothing is highlighted away from the start month.
        for (int i = 0; i < 42; ++i) QCOMPARE(Back(c, i), QColor(0xC0, 0xC0, 0xC0));
        c.cmdCalOK->click();
    });
    QCOMPARE(titles, QStringList({"January  2026", "February  2026", "January  2026"}));
    QCOMPARE(picked, std::optional<std::string>("01-31-2026"));

    // The next use starts on its own start date again.
    QString title;
    // Six steps back from June 2024 cross the year end to December 2023, and the 15th is kept.
    picked = h.PickWith("06-15-2024", [&](ui::frmCalendar& c) {
        title = c.lblMonth->text();
        c.cmdPrev->click();
        c.cmdPrev->click();
        c.cmdPrev->click();
        c.cmdPrev->click();
        c.cmdPrev->click();
        c.cmdPrev->click();
        title += "|" + c.lblMonth->text();
        c.cmdCalOK->click();
    });
    QCOMPARE(title, QString("June  2024|December  2023"));
    QCOMPARE(picked, std::optional<std::string>("12-15-2023"));
}

void frmCalendarTest::clicksOnEmptyCellsChangeNothing() {
    CalendarHarness h;
    // August 2026: day 1 in cell 6.
    const std::optional<std::string> picked = h.PickWith("08-10-2026", [&](ui::frmCalendar& c) {
        // Cells 5 and 37 are the empty neighbours of the 1st in cell 6 and the 31st in cell 36.
        QTest::mouseClick(c.lblDay[5], Qt::LeftButton);
        QTest::mouseClick(c.lblDay[37], Qt::LeftButton);
        QCOMPARE(Back(c, 15), QColor(0, 0, 0xC0));  // the 10th stays chosen
        QTest::mouseClick(c.lblDay[36], Qt::LeftButton);
        QCOMPARE(Back(c, 15), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(Back(c, 36), QColor(0, 0, 0xC0));
        c.cmdCalOK->click();
    });
    QCOMPARE(picked, std::optional<std::string>("08-31-2026"));
}

void frmCalendarTest::cancelAndEscapeLeaveNoDate() {
    CalendarHarness h;
    QCOMPARE(h.PickWith("08-10-2026", [](ui::frmCalendar& c) { c.cmdCalCancel->click(); }),
             std::optional<std::string>());
    // A picked date of an earlier use is not given again.
    QCOMPARE(h.PickWith("08-10-2026", [](ui::frmCalendar& c) { c.cmdCalOK->click(); }),
             std::optional<std::string>("08-10-2026"));
    QCOMPARE(
        h.PickWith("08-10-2026", [](ui::frmCalendar& c) { QTest::keyClick(&c, Qt::Key_Escape); }),
        std::optional<std::string>());
}

void frmCalendarTest::doubleClickPicksTheDay() {
    CalendarHarness h;
    // February 2015 starts on Sunday.
    const std::optional<std::string> picked = h.PickWith(
        "02-10-2015", [](ui::frmCalendar& c) { QTest::mouseDClick(c.lblDay[27], Qt::LeftButton); });
    // With day 1 in cell 0, cell 27 is the 28th. No button is pressed, so the double click has to
    // choose the day and accept it.
    QCOMPARE(picked, std::optional<std::string>("02-28-2015"));
}

void frmCalendarTest::everyPartIsReadable_data() {
    QTest::addColumn<QString>("start");
    QTest::newRow("longest month name") << "09-30-2026";
    QTest::newRow("four-digit year far ahead") << "11-01-9999";
    QTest::newRow("short name") << "05-01-1996";
}

// The month and year between << and >>, the weekday headings and the
// buttons are shown whole within the calendar's fixed size.
void frmCalendarTest::everyPartIsReadable() {
    QFETCH(QString, start);
    CalendarHarness h;
    (void)h.PickWith(start.toStdString(), [&](ui::frmCalendar& c) {
        QLabel* month = c.lblMonth;
        // Measured in the label's own font, so the check follows whatever font the platform
        // supplies.
        const int needed = month->fontMetrics().horizontalAdvance(month->text());
        QVERIFY2(needed <= month->contentsRect().width(),
                 qPrintable(QString("%1 needs %2, has %3")
                                .arg(month->text())
                                .arg(needed)
                                .arg(month->contentsRect().width())));
        QVERIFY(month->geometry().left() >= c.cmdPrev->geometry().right());
        QVERIFY(month->geometry().right() <= c.cmdNext->geometry().left());
        for (QPushButton* b : {c.cmdPrev, c.cmdNext, c.cmdCalOK, c.cmdCalCancel}) {
            QVERIFY(c.rect().contains(b->geometry()));
            // The & only marks the shortcut letter and takes no room of its own, so it is left out
            // of the measured text.
            QVERIFY(b->width() >= b->fontMetrics().horizontalAdvance(b->text().remove('&')));
        }
        for (QLabel* cell : c.lblDay) QVERIFY(c.rect().contains(cell->geometry()));
        c.cmdCalCancel->click();
    });
}

QTEST_MAIN(frmCalendarTest)
#include "frmCalendarTest.moc"
