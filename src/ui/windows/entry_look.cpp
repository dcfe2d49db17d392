// The entry window's appearance: the diary's fonts, colours and caption, the
// margin graphic, the date and bookmark in the status bar, and the layout of
// the text beside the graphic.

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>

#include "core/common/cp1252.h"
#include "core/common/date.h"
#include "core/prefs/preferences.h"
#include "core/windows/messages.h"
#include "platform/qt/twips.h"
#include "platform/qtcore/qstring_convert.h"
#include "ui/common/look.h"
#include "ui/common/main_window.h"
#include "ui/common/ui_context.h"
#include "ui/windows/frmTemplate.h"
#include "ui/windows/header_look.h"
#include "ui/windows/locale_names.h"

namespace ui {

namespace text = core::windows_text;

// Falls back to the date text exactly as stored in three cases: it does not parse, no slot is
// open, or the diary's format is blank. OpenSlot is tested before the catalogue is asked for a
// slot, so a number of zero or less never reaches Slot.
QString frmTemplate::DateCaption() const {
    const core::SessionState& s = ctx_.session.state;
    auto date = core::Date::Parse(s.Shown.EntryDate);
    if (!date || s.OpenSlot <= 0) return platform::ToQString(s.Shown.EntryDate);
    core::DiaryHeader header(ctx_.session.catalog.Slot(s.OpenSlot).header);
    const std::string pattern = header.Trimmed(core::field::DateFormat);
    if (pattern.empty()) return platform::ToQString(s.Shown.EntryDate);
    return platform::ToQString(date->Format(pattern, LocaleDateNames()));
}

// Clears and hides the label before looking anything up, so moving to an entry without a bookmark
// leaves no text from the entry before. The bookmark is found by the shown entry's date.
void frmTemplate::ShowBookmarkLabel() {
    if (ctx_.main == nullptr) return;
    QLabel* label = ctx_.main->lblBookmark;
    label->clear();
    label->hide();
    const std::string bookmark = core::DetailsOf(details, State().Shown.EntryDate).bookmark;
    if (bookmark.empty()) return;
    label->setText(platform::ToQString(bookmark));
    label->show();
}

// Background and text are chosen by the same flag, so both come from the past pair or both from
// the current one. It reads the open diary's header without checking that there is one;
// ApplyAppearance makes that check before calling it.
void frmTemplate::SetEntryColours(bool past) {
    core::DiaryHeader header(ctx_.session.Open().header);
    using core::field::EntryBackColor, core::field::EntryTextColor, core::field::PastEntryBackColor,
        core::field::PastEntryTextColor;
    const QPalette& p = txtEntry->palette();
    SetColours(
        txtEntry, QPalette::Base,
        FromWindowsColor(core::HeaderColour(header, past ? PastEntryBackColor : EntryBackColor), p),
        QPalette::Text,
        FromWindowsColor(core::HeaderColour(header, past ? PastEntryTextColor : EntryTextColor),
                         p));
}

// True means there is nothing to complain about: either no graphic is named or the named one
// loaded. Only a named picture that gives a null pixmap returns false. The old pixmap is dropped
// first, so a previous diary's picture cannot linger on either path.
bool frmTemplate::LoadGraphic() {
    graphic_ = QPixmap();
    core::DiaryHeader header(ctx_.session.Open().header);
    const std::string name = header.Trimmed(core::field::EntryGraphic);
    if (name.empty()) return true;
    graphic_ = LoadProgramPicture(ctx_.platform.files, State().ProgramDir, name);
    return !graphic_.isNull();
}

void frmTemplate::ShowCaption(const core::DiaryHeader& header) {
    // Set first because both titles below are read back from windowTitle(). The two-argument arg()
    // further down fills both places in one pass, so a "%1" inside a diary's caption stays as
    // plain text.
    setWindowTitle(platform::ToQString(core::EntryWindowCaption(header)));
    if (parentWidget() != nullptr) parentWidget()->setWindowTitle(windowTitle());
    // The child window is maximised without a frame: its caption shows in
    // the main window's title, as a maximised child's always has.
    if (ctx_.main != nullptr)
        ctx_.main->setWindowTitle(
            QString::fromLatin1(text::kMainCaptionWithDiary)
                .arg(QString::fromLatin1(text::kAppCaptionText), windowTitle()));
}

// Does nothing without an open diary, so callers need not check. The main window is placed before
// the layout at the end, because LayoutEntryWindow measures that window's frame.
void frmTemplate::ApplyAppearance(bool placeMainWindow) {
    if (!DiaryOpen()) return;
    core::SessionState& s = State();
    core::DiaryHeader header(ctx_.session.Open().header);
    namespace f = core::field;
    if (placeMainWindow && ctx_.main != nullptr) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // The fixed 1024 by 768 area stands in when Qt reports no primary screen, so the placement
        // is still worked out against a real size.
        const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        ctx_.main->SetPlacement(core::PlacementAtOpen(
            core::PlacementFromHeader(header), ctx_.main->CurrentPlacement(),
            platform::PixelsToTwipsX(area.width()), platform::PixelsToTwipsY(area.height())));
    }
    txtEntry->setFont(HeaderFont(header, f::EntryFontName, f::EntryFontSize, f::EntryFontBold,
                                 f::EntryFontItalic, txtEntry->font()));
    SetEntryColours(core::AppearanceUsesPastColours(header.Flag(f::ChangeableEntries),
                                                    s.Shown.EntryDate, s.NewestEntryDate));
    if (ctx_.main != nullptr) {
        QLabel* date = ctx_.main->lblDate;
        QLabel* mark = ctx_.main->lblBookmark;
        SetColours(date, QPalette::Window,
                   FromWindowsColor(core::HeaderColour(header, f::DateBackColor), date->palette()),
                   QPalette::WindowText,
                   FromWindowsColor(core::HeaderColour(header, f::DateTextColor), date->palette()));
        SetColours(
            mark, QPalette::Window,
            FromWindowsColor(core::HeaderColour(header, f::BookmarkBackColor), mark->palette()),
            QPalette::WindowText,
            FromWindowsColor(core::HeaderColour(header, f::BookmarkTextColor), mark->palette()));
        date->setFont(HeaderFont(header, f::DateFontName, f::DateFontSize, f::DateFontBold,
                                 f::DateFontItalic, date->font()));
        mark->setFont(HeaderFont(header, f::BookmarkFontName, f::BookmarkFontSize,
                                 f::BookmarkFontBold, f::BookmarkFontItalic, mark->font()));
        date->setText(DateCaption());
    }
    ShowCaption(header);

    // The result is kept until the layout and bookmark are done, so the window behind the message
    // is already complete. A failed load leaves graphic_ null, which LayoutEntryWindow treats as
    // no graphic.
    const bool graphicOk = LoadGraphic();
    LayoutEntryWindow();
    ShowBookmarkLabel();
    if (!graphicOk) {
        ctx_.platform.messages.Show(text::GraphicMissing(s.ProgramDir));
        // A name of twelve blanks trims to nothing, which LoadGraphic counts as no graphic rather
        // than a missing one. A failure to write the header is shown as a further message.
        header.Set(f::EntryGraphic, std::string(12, ' '));
        core::ShowIfAny(ctx_.platform.messages, core::WriteHeader(ctx_.session));
        graphic_ = QPixmap();
        LayoutEntryWindow();
        ShowBookmarkLabel();
    }
}

// Works in twips and converts to pixels only when placing the widgets. It can be called by a
// resize with no diary open; the text is then laid out as if there were no graphic.
void frmTemplate::LayoutEntryWindow() {
    bool graphicSet = false;
    if (DiaryOpen()) {
        core::DiaryHeader header(ctx_.session.Open().header);
        graphicSet = !header.Trimmed(core::field::EntryGraphic).empty() && !graphic_.isNull();
    }
    // The main window's whole frame is the measure, title bar and borders included; this widget's
    // own size serves only where there is no main window.
    const QSize outer = ctx_.main != nullptr ? ctx_.main->frameGeometry().size() : size();
    const core::EntryLayout l = core::LayoutEntry(
        graphicSet, graphicSet ? platform::PixelsToTwipsX(graphic_.width()) : 0,
        platform::PixelsToTwipsY(outer.height()), platform::PixelsToTwipsX(outer.width()));
    if (l.imageWidth > 0) {
        // With a margin of 200 pixels, a 300 by 225 picture is shown at 200 by 150, while one 150
        // pixels wide keeps its size: pictures are shrunk but not enlarged.
        const int widthPx = platform::TwipsToPixelsX(static_cast<int>(l.imageWidth));
        // A wider picture is scaled into the margin, keeping its proportions.
        QPixmap shown = graphic_.width() > widthPx
                            ? graphic_.scaledToWidth(widthPx, Qt::SmoothTransformation)
                            : graphic_;
        imgEntry->setPixmap(shown);
        imgEntry->setGeometry(0, 0, shown.width(), shown.height());
        imgEntry->show();
    } else {
        imgEntry->clear();
        imgEntry->hide();
    }
    const int x = platform::TwipsToPixelsX(static_cast<int>(l.textLeft));
    const int y = platform::TwipsToPixelsY(static_cast<int>(l.textTop));
    // The frame around the workspace differs from the classic one: never let
    // the text box run past the window's own edge.
    const int w = std::min(platform::TwipsToPixelsX(static_cast<int>(l.textWidth)), width() - x);
    const int h = std::min(platform::TwipsToPixelsY(static_cast<int>(l.textHeight)), height() - y);
    // Either size can be negative in a very small window: with x at 200 and a width of 150, w
    // becomes -50 and is raised to 0.
    txtEntry->setGeometry(x, y, std::max(w, 0), std::max(h, 0));
}

// The layout moves only the child widgets and leaves this window's size alone, so it does not set
// off another resize of it.
void frmTemplate::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutEntryWindow();
}

}  // namespace ui
