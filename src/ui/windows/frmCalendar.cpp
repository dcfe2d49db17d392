/*
 * Lets the user pick a date from a month grid and hands it back as text. The month's state lives
 * in month_, and the widgets only mirror it: each change is followed by a repaint of the whole
 * grid. Pick sets the starting date and runs the dialog, showing it builds the month, and OK or
 * Cancel stores the answer before the modal loop ends. The dialog can be used again, so the
 * starting date and answer are reset around each use.
 */
#include "ui/windows/frmCalendar.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/common/text.h"
#include "platform/qt/dialog_background.h"
#include "platform/qt/twips.h"
#include "platform/qtcore/qstring_convert.h"
#include "ui/common/dialog_support.h"
#include "ui/common/main_window.h"
#include "ui/common/ui_context.h"
#include "ui/windows/frmTemplate.h"
#include "ui/windows/locale_names.h"

namespace ui {
namespace {

const QColor kLightGrey(0xC0, 0xC0, 0xC0);
// The quoted value runs blue, green, red from its high byte down, while QColor takes red, green,
// blue; that is why C0 comes last here.
const QColor kSelectedBack(0x00, 0x00, 0xC0);  // "&H00C00000&": blue C0
const char* const kHeadings[7] = {"Sun", "Mon", "Tues", "Wed", "Thur", "Fri", "Sat"};

// The background shows only on labels with autoFillBackground set, as the constructor does for
// each day cell.
void PaintCell(QLabel* cell, const QColor& back, const QColor& text) {
    QPalette p = cell->palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::WindowText, text);
    cell->setPalette(p);
}

}  // namespace

// Builds the widgets only; the day numbers and month title are filled in by showEvent, when the
// starting date is known.
frmCalendar::frmCalendar(UiContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), ctx_(ctx) {
    setObjectName("frmCalendar");
    setModal(true);
    // Sizes are in twips, 1440 to the inch: at 96 dots per inch this makes 257 by 178 pixels.
    setFixedSize(platform::TwipsToPixelsX(3855), platform::TwipsToPixelsY(2670));
    QPalette grey = palette();
    grey.setColor(QPalette::Window, kLightGrey);
    setPalette(grey);
    setAutoFillBackground(true);

    QFont bold = font();
    bold.setBold(true);

    auto* top = new QHBoxLayout;
    cmdPrev = new QPushButton("<<", this);
    cmdPrev->setObjectName("cmdPrev");
    cmdPrev->setFont(bold);
    cmdNext = new QPushButton(">>", this);
    cmdNext->setObjectName("cmdNext");
    cmdNext->setFont(bold);
    lblMonth = new QLabel(this);
    lblMonth->setObjectName("lblMonth");
    lblMonth->setFont(bold);
    lblMonth->setAlignment(Qt::AlignCenter);
    lblMonth->setStyleSheet(
        "QLabel#lblMonth { color: white; background: #808080; border-radius: 6px; }");
    // The paging buttons keep to their captions so the month and year
    // between them are shown whole.
    for (QPushButton* b : {cmdPrev, cmdNext}) {
        b->setFixedWidth(std::max(platform::TwipsToPixelsX(495),
                                  b->fontMetrics().horizontalAdvance(b->text()) + 14));
    }
    top->addWidget(cmdPrev);
    top->addWidget(lblMonth, 1);
    top->addWidget(cmdNext);

    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    for (int c = 0; c < 7; ++c) {
        auto* heading = new QLabel(kHeadings[c], this);
        heading->setAlignment(Qt::AlignCenter);
        grid->addWidget(heading, 0, c);
    }
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    grid->addWidget(line, 1, 0, 1, 7);
    for (int i = 0; i < core::CalendarMonth::kCells; ++i) {
        auto* cell = new QLabel(this);
        cell->setObjectName(QString("lblDay(%1)").arg(i));
        cell->setAlignment(Qt::AlignCenter);
        cell->setFont(bold);
        cell->setAutoFillBackground(true);
        PaintCell(cell, kLightGrey, Qt::black);
        // A QLabel has no clicked signal, so the dialog watches each cell's mouse events in
        // eventFilter.
        cell->installEventFilter(this);
        // Rows 0 and 1 hold the headings and the line. Cell 10, for example, goes to row 2 + 1 =
        // 3, column 3, under "Wed".
        grid->addWidget(cell, 2 + i / 7, i % 7);
        lblDay[static_cast<std::size_t>(i)] = cell;
    }

    auto* buttons = new QHBoxLayout;
    cmdCalOK = new QPushButton("&OK", this);
    cmdCalOK->setObjectName("cmdCalOK");
    cmdCalCancel = new QPushButton("Cance&l", this);
    cmdCalCancel->setObjectName("cmdCalCancel");
    buttons->addWidget(cmdCalOK);
    buttons->addWidget(cmdCalCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);

    connect(cmdPrev, &QPushButton::clicked, this, [this] {
        month_.Previous(StartDate());
        PaintCells();
    });
    connect(cmdNext, &QPushButton::clicked, this, [this] {
        month_.Next(StartDate());
        PaintCells();
    });
    connect(cmdCalOK, &QPushButton::clicked, this, &frmCalendar::Ok);
    connect(cmdCalCancel, &QPushButton::clicked, this, &frmCalendar::reject);

    platform::CentreOnScreen(this);
}

// A calendar kept privately by a window must not clear the context's pointer to the shared one,
// hence the comparison.
frmCalendar::~frmCalendar() {
    if (ctx_.calendar == this) ctx_.calendar = nullptr;
}

// A start_ that does not parse is passed over, not reported. The entry's date counts only with an
// entry window, an open slot and a record on show; otherwise the clock's date is used.
core::Date frmCalendar::StartDate() const {
    const core::SessionState& s = ctx_.session.state;
    if (!start_.empty()) {
        if (auto d = core::Date::Parse(start_)) return *d;
    }
    if (ctx_.entry != nullptr && s.OpenSlot > 0 && s.Shown.ShownRecord > 0) {
        if (auto d = core::Date::Parse(s.Shown.EntryDate)) return *d;
    }
    return core::Date(ctx_.platform.clock.Today());
}

void frmCalendar::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Asked before BuildMonth, which can change the answer. Focus goes to OK only when a use
    // begins, not when the same use is shown again.
    const bool starting = !month_.Started();
    BuildMonth();
    if (starting) cmdCalOK->setFocus();
}

void frmCalendar::BuildMonth() {
    month_.Build(StartDate());
    PaintCells();
}

// Has to follow every change to month_, as nothing else updates the grid. A day of zero or less
// marks a cell outside the month, which is left blank.
void frmCalendar::PaintCells() {
    lblMonth->setText(platform::ToQString(month_.Title(LocaleDateNames())));
    for (int i = 0; i < core::CalendarMonth::kCells; ++i) {
        QLabel* cell = lblDay[static_cast<std::size_t>(i)];
        int day = month_.DayIn(i);
        cell->setText(day > 0 ? QString::number(day) : QString());
        if (i == month_.Highlighted()) {
            PaintCell(cell, kSelectedBack, Qt::white);
        } else {
            PaintCell(cell, kLightGrey, palette().color(QPalette::ButtonText));
        }
    }
    update();
}

void frmCalendar::ClickDay(int cell) {
    if (month_.Click(cell)) PaintCells();
}

// Qt sends a press before a double-click, so the first click has already selected the day and the
// second takes it. Events on a cell are consumed even when it is blank; a double-click there does
// nothing.
bool frmCalendar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < core::CalendarMonth::kCells; ++i) {
            if (watched != lblDay[static_cast<std::size_t>(i)]) continue;
            if (event->type() == QEvent::MouseButtonPress) {
                ClickDay(i);
            } else if (month_.HoldsDay(i)) {
                month_.Click(i);
                Ok();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Finish hides the dialog, which already tells exec's loop to stop, but exec returns only after
// this handler, by which time accept has set the result.
void frmCalendar::Ok() {
    picked_ = month_.Ok();
    start_.clear();
    Finish();
    accept();
}

void frmCalendar::reject() {
    month_.Cancel();
    picked_.reset();
    start_.clear();
    Finish();
    QDialog::reject();
}

void frmCalendar::Finish() {
    // Hidden first, so the bars and entry are repainted with the calendar out of the way.
    hide();
    if (ctx_.main != nullptr) ctx_.main->RepaintBars();
    if (ctx_.entry != nullptr && ctx_.session.state.OpenSlot > 0) ctx_.entry->update();
}

std::optional<std::string> frmCalendar::Pick(const std::string& start) {
    picked_.reset();
    // Set before exec, because showing the dialog calls StartDate, which reads it.
    start_ = start;
    // A use that ended without OK or Cancel (the window hidden from outside)
    // does not carry its month into this one.
    if (month_.Started()) month_.Cancel();
    const bool ok = exec() == QDialog::Accepted;
    // Needed for a use hidden from outside, where neither Ok nor reject has cleared it. Such a use
    // counts as not accepted and returns nothing.
    start_.clear();
    if (!ok) return std::nullopt;
    return picked_;
}

// The parent matters only when a new calendar is made. A reference to one made here is good only
// as long as `own` keeps it.
frmCalendar& CalendarFor(UiContext& ctx, std::unique_ptr<frmCalendar>& own, QWidget* parent) {
    if (ctx.calendar != nullptr) return *ctx.calendar;
    if (!own) own = std::make_unique<frmCalendar>(ctx, parent);
    return *own;
}

// Text that is no valid date leaves start empty, so the calendar chooses its own month. After
// Cancel the box keeps what was typed.
void PickDateInto(UiContext& ctx, std::unique_ptr<frmCalendar>& own, QLineEdit* box) {
    std::string typed;
    std::string start;
    if (TypedText(ctx, box->text(), typed) && core::Date::IsValid(core::Trim(typed)))
        start = core::Trim(typed);
    const std::optional<std::string> picked = CalendarFor(ctx, own).Pick(start);
    if (picked && core::Date::IsValid(*picked)) box->setText(platform::ToQString(*picked));
}

}  // namespace ui
