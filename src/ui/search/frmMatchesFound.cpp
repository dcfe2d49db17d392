/*
 * Browses the hits of a search one entry at a time. The constructor builds the widgets, takes
 * colours and fonts from the open diary's header and shows hit 0; from then on the scroll bar
 * drives the dialog, its value being an index into hits_. ShowHit reads that entry from the diary
 * file, fills the text box and selects what was found, while dragging the thumb only brings up the
 * date of the hit under it. shownText_ keeps the text last loaded so that TextChanged can put it
 * back after an edit, and loading_ tells the program's own changes from the user's.
 */
#include "ui/search/frmMatchesFound.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextCursor>

#include "core/common/date.h"
#include "core/common/text.h"
#include "core/search/messages.h"
#include "core/storage/diary_file.h"
#include "core/storage/diary_ref.h"
#include "core/storage/open_diary.h"
#include "platform/qt/twips.h"
#include "platform/qtcore/qstring_convert.h"
#include "ui/common/commands.h"
#include "ui/common/dialog_support.h"
#include "ui/common/main_window.h"
#include "ui/common/ui_context.h"
#include "ui/windows/header_look.h"
#include "ui/windows/locale_names.h"

namespace ui {

namespace msg = core::search_messages;

namespace {

// These sizes are in twips and go through TwipsToPixelsX or TwipsToPixelsY before use.
// kLargeChange is the exception: it counts hits, as the page step of the scroll bar.
constexpr int kMinHeightTwips = 3840;
constexpr int kMinWidthTwips = 7050;
constexpr int kTextBelowTwips = 915;
constexpr int kTextBesideTwips = 125;
constexpr int kDateAboveBottomTwips = 890;
constexpr int kLargeChange = 15;

QString Q(std::string_view text) { return platform::ToQString(std::string(text)); }

}  // namespace

// hits and typed are moved into the members, so the body has to read hits_ and typed_; the
// parameters no longer hold their contents by then.
frmMatchesFound::frmMatchesFound(UiContext& ctx, std::vector<core::SearchHit> hits,
                                 std::string typed, bool matchCase, bool keywordSearch,
                                 QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      hits_(std::move(hits)),
      typed_(std::move(typed)),
      matchCase_(matchCase),
      keywordSearch_(keywordSearch) {
    setObjectName("frmMatchesFound");
    setModal(true);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView));
    setWindowTitle(platform::ToQString(msg::MatchesTitle(hits_.size(), keywordSearch_, typed_)));
    setMinimumSize(platform::TwipsToPixelsX(kMinWidthTwips),
                   platform::TwipsToPixelsY(kMinHeightTwips));

    txtFoundEntry = new QPlainTextEdit(this);
    txtFoundEntry->setObjectName("txtFoundEntry");
    txtFoundEntry->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The box is not set read-only: an edit does go through, and TextChanged undoes it. The
    // context menu and drops are turned off, and Tab moves the focus instead of being typed into
    // the entry.
    txtFoundEntry->setContextMenuPolicy(Qt::NoContextMenu);
    txtFoundEntry->setAcceptDrops(false);
    txtFoundEntry->setTabChangesFocus(true);

    pnlFoundControls = new QFrame(this);
    pnlFoundControls->setObjectName("pnlFoundControls");
    pnlFoundControls->setFrameStyle(QFrame::Panel | QFrame::Raised);
    lblFoundDate = new QLabel(pnlFoundControls);
    lblFoundDate->setObjectName("lblFoundDate");
    lblFoundDate->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblFoundDate->setMinimumWidth(platform::TwipsToPixelsX(2800));
    lblFoundDate->setAlignment(Qt::AlignCenter);
    scrDates = new QScrollBar(Qt::Horizontal, pnlFoundControls);
    scrDates->setObjectName("scrDates");
    // One position for each hit: 12 hits give 0 to 11. With no hits the maximum would come out as
    // -1, so it is held at 0.
    scrDates->setRange(0, std::max(0, static_cast<int>(hits_.size()) - 1));
    scrDates->setSingleStep(1);
    scrDates->setPageStep(kLargeChange);
    // The entry changes when the thumb is let go, not while it moves.
    scrDates->setTracking(false);
    cmdSearchPrint = new QPushButton(Q(msg::kPrintCaption), pnlFoundControls);
    cmdSearchPrint->setObjectName("cmdSearchPrint");
    cmdDone = new QPushButton(Q(msg::kDoneCaption), pnlFoundControls);
    cmdDone->setObjectName("cmdDone");
    cmdDone->setAutoDefault(false);
    auto* row = new QHBoxLayout(pnlFoundControls);
    row->addWidget(lblFoundDate);
    row->addWidget(scrDates, 1);
    row->addWidget(cmdSearchPrint);
    row->addWidget(cmdDone);

    // This panel belongs to no layout. ThumbDragged sizes and places it over the other widgets,
    // and ShowHit hides it again.
    pnlDate = new QFrame(this);
    pnlDate->setObjectName("pnlDate");
    pnlDate->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlDate->setAutoFillBackground(true);
    lblDragDate = new QLabel(pnlDate);
    lblDragDate->setObjectName("lblDragDate");
    auto* dateLayout = new QHBoxLayout(pnlDate);
    dateLayout->setContentsMargins(6, 2, 6, 2);
    dateLayout->addWidget(lblDragDate);
    pnlDate->hide();

    // With tracking off, a drag sends sliderMoved for the moves and valueChanged on release. Both
    // carry an index into hits_.
    connect(scrDates, &QScrollBar::valueChanged, this, [this](int v) { ShowHit(v); });
    connect(scrDates, &QScrollBar::sliderMoved, this, [this](int v) { ThumbDragged(v); });
    connect(txtFoundEntry, &QPlainTextEdit::textChanged, this, [this] { TextChanged(); });
    connect(cmdDone, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSearchPrint, &QPushButton::clicked, this, [this] {
        std::vector<long> records;
        records.reserve(hits_.size());
        // The whole list of hits goes to the printing, not just the one on show, and as record
        // numbers only.
        for (const core::SearchHit& hit : hits_) records.push_back(hit.record);
        PrintSearchResults(ctx_, records);
    });

    ApplyLook();
    if (ctx_.main != nullptr)
        setGeometry(ctx_.main->geometry());
    else
        resize(platform::TwipsToPixelsX(9000), platform::TwipsToPixelsY(6000));
    // Layout works from the window's size, so it has to follow the choice of geometry above.
    Layout();
    // Called directly because the scroll bar already stands at 0 and would send no valueChanged
    // for the first hit.
    ShowHit(0);
}

// The geometry copied in the constructor gives only place and size, so the maximized state of the
// main window is taken over here.
void frmMatchesFound::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (ctx_.main != nullptr && ctx_.main->isMaximized()) setWindowState(Qt::WindowMaximized);
    txtFoundEntry->setFocus();
}

// Without an open diary there is no header to read, and the box and the date label keep their
// default look.
void frmMatchesFound::ApplyLook() {
    if (ctx_.state().OpenSlot <= 0) return;
    core::DiaryHeader header(ctx_.session.Open().header);
    namespace f = core::field;
    SetColours(lblFoundDate, QPalette::Window,
               FromWindowsColor(header.Color(f::DateBackColor), lblFoundDate->palette()),
               QPalette::WindowText,
               FromWindowsColor(header.Color(f::DateTextColor), lblFoundDate->palette()));
    lblFoundDate->setFont(HeaderFont(header, f::DateFontName, f::DateFontSize, f::DateFontBold,
                                     f::DateFontItalic, lblFoundDate->font()));
    SetColours(txtFoundEntry, QPalette::Base,
               FromWindowsColor(header.Color(f::PastEntryBackColor), txtFoundEntry->palette()),
               QPalette::Text,
               FromWindowsColor(header.Color(f::PastEntryTextColor), txtFoundEntry->palette()));
    txtFoundEntry->setFont(HeaderFont(header, f::EntryFontName, f::EntryFontSize, f::EntryFontBold,
                                      f::EntryFontItalic, txtFoundEntry->font()));
}

// setPlainText emits textChanged before it returns, so loading_ is up for exactly that call.
// Without it each hit loaded would bring up the "cannot change" message, and TextChanged, which
// restores the text through this method, would set itself off again.
void frmMatchesFound::SetText(const QString& text) {
    loading_ = true;
    txtFoundEntry->setPlainText(text);
    loading_ = false;
}

// An index outside hits_ is ignored. That also covers an empty list: the constructor's ShowHit(0)
// then returns at once and shown_ stays at -1.
void frmMatchesFound::ShowHit(int index) {
    if (index < 0 || index >= static_cast<int>(hits_.size())) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    pnlDate->hide();
    shown_ = index;
    const core::SearchHit& hit = hits_[static_cast<std::size_t>(index)];
    auto entry = core::ReadEntryAt(ctx_.platform.files, core::DiaryRefOf(ctx_.session), hit.record);
    if (entry.Ok()) {
        const std::optional<core::Date> date = core::Date::Parse(entry->head.date);
        std::string pattern;
        if (ctx_.state().OpenSlot > 0) {
            pattern =
                core::DiaryHeader(ctx_.session.Open().header).Trimmed(core::field::DateFormat);
        }
        // The diary's own date format is used when the stored date parses and the header names a
        // format; otherwise the date appears as it is stored.
        lblFoundDate->setText(platform::ToQString(date && !pattern.empty()
                                                      ? date->Format(pattern, LocaleDateNames())
                                                      : entry->head.date));
        shownText_ = platform::ToQString(entry->text);
        SetText(shownText_);
    }
    QTextCursor cursor = txtFoundEntry->textCursor();
    if (keywordSearch_) {
        // A keyword hit has no place in the text to select, so only the caret is set.
        cursor.movePosition(QTextCursor::End);
    } else {
        // The place is found with the trimmed term, the length below comes from the untrimmed one.
        // If " cat" is typed and "cat" stands at 10, the selection runs from 10 to 14, as four
        // characters were typed.
        const QString term = platform::ToQString(core::Trim(typed_));
        const qsizetype at =
            shownText_.indexOf(term, 0, matchCase_ ? Qt::CaseSensitive : Qt::CaseInsensitive);
        cursor.movePosition(QTextCursor::Start);
        if (at >= 0 && !term.isEmpty()) {
            // As many characters as the find text holds, as typed.
            const int length = static_cast<int>(platform::ToQString(typed_).size());
            // The first call sets anchor and caret together, the second moves the caret alone,
            // which makes the selection. Its end is held to the length of the text, since Qt does
            // not accept a position beyond it.
            cursor.setPosition(static_cast<int>(at));
            cursor.setPosition(
                std::min(static_cast<int>(at) + length, static_cast<int>(shownText_.size())),
                QTextCursor::KeepAnchor);
        }
    }
    txtFoundEntry->setTextCursor(cursor);
    txtFoundEntry->ensureCursorVisible();
    txtFoundEntry->setFocus();
    QApplication::restoreOverrideCursor();
    // A failed read has its message after the pointer is normal again.
    if (!entry.Ok()) ctx_.platform.messages.Show(entry.status().message);
}

// Runs again and again during a drag, so it uses the date kept in the hit and reads no file.
void frmMatchesFound::ThumbDragged(int index) {
    if (index < 0 || index >= static_cast<int>(hits_.size())) return;
    lblDragDate->setText(platform::ToQString(hits_[static_cast<std::size_t>(index)].date));
    pnlDate->adjustSize();
    // The scroll bar sits inside pnlFoundControls, so its left edge is first translated into the
    // dialog's coordinates.
    pnlDate->move(scrDates->mapTo(this, QPoint(0, 0)).x(),
                  height() - platform::TwipsToPixelsY(kDateAboveBottomTwips));
    pnlDate->raise();
    pnlDate->show();
}

// Undoes an edit by the user. The caret is read before SetText, which resets it, and is then held
// to the restored length: 20 characters pasted at the end of a 100-character entry leave it at
// 120, and it comes back at 100.
void frmMatchesFound::TextChanged() {
    if (loading_) return;
    ctx_.platform.messages.Show(msg::Box(msg::kCannotChange));
    txtFoundEntry->setFocus();
    const int position = txtFoundEntry->textCursor().position();
    SetText(shownText_);
    QTextCursor cursor = txtFoundEntry->textCursor();
    cursor.setPosition(std::min(position, static_cast<int>(shownText_.size())));
    txtFoundEntry->setTextCursor(cursor);
}

// The text box gets the height above a bottom strip, and the controls fill that strip or take
// their size hint if it is larger. With a height of 600 and a strip of 61 pixels the text ends at
// 539; controls that need 70 start at 530 and cover the last 9 pixels of the text box.
void frmMatchesFound::Layout() {
    const int w = width();
    const int h = height();
    const int textHeight = std::max(0, h - platform::TwipsToPixelsY(kTextBelowTwips));
    txtFoundEntry->setGeometry(0, 0, std::max(0, w - platform::TwipsToPixelsX(kTextBesideTwips)),
                               textHeight);
    const int panelHeight = std::max(pnlFoundControls->sizeHint().height(), h - textHeight);
    pnlFoundControls->setGeometry(0, h - panelHeight, w, panelHeight);
}

// No QLayout manages the text box and the control panel, so they have to be placed again after a
// resize.
void frmMatchesFound::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Layout();
}

}  // namespace ui
