/*
 * Keeps one free note for the open diary in its own window, from reading to storing. Open takes
 * the placement, font and colours from the diary header and loads the note; ShowPlaced puts the
 * window on the screen and relies on Open having returned true. Each edit passes through
 * TextChanged, which either takes it into accepted_ or puts accepted_ back in the box. Closing
 * runs Store, which writes the placement and accepted_ while the diary's slot is still open.
 */
#include "ui/windows/frmScratchpad.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>

#include "core/common/cp1252.h"
#include "core/prefs/preferences.h"
#include "core/storage/companion_files.h"
#include "core/storage/diary_ref.h"
#include "core/windows/messages.h"
#include "platform/qt/twips.h"
#include "platform/qtcore/qstring_convert.h"
#include "ui/common/dialog_support.h"
#include "ui/common/look.h"
#include "ui/common/main_window.h"
#include "ui/common/ui_context.h"

namespace ui {

namespace {

QRect ScreenArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

frmScratchpad::frmScratchpad(UiContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Window), ctx_(ctx) {
    setObjectName("frmScratchpad");
    // Qt deletes the window once a close is accepted, so no pointer to it may outlive closeEvent;
    // an ignored close leaves it alive.
    setAttribute(Qt::WA_DeleteOnClose);
    const std::string_view title = core::windows_text::kScratchpadTitle;
    setWindowTitle(QString::fromLatin1(title.data(), static_cast<qsizetype>(title.size())));
    if (parent != nullptr) setWindowIcon(parent->windowIcon());

    pnlPad = new QFrame(this);
    pnlPad->setObjectName("pnlPad");
    pnlPad->setFrameShape(QFrame::Panel);
    pnlPad->setFrameShadow(QFrame::Raised);
    txtPad = new QPlainTextEdit(pnlPad);
    txtPad->setObjectName("txtPad");
    txtPad->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* inner = new QVBoxLayout(pnlPad);
    inner->setContentsMargins(6, 6, 6, 6);
    inner->addWidget(txtPad);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlPad);

    setMinimumHeight(platform::TwipsToPixelsY(static_cast<int>(core::kPadMinHeight)));
    resize(platform::TwipsToPixelsX(static_cast<int>(core::kPadDesignWidth)),
           platform::TwipsToPixelsY(static_cast<int>(core::kPadDesignHeight)));
    connect(txtPad, &QPlainTextEdit::textChanged, this, &frmScratchpad::TextChanged);
}

frmScratchpad::~frmScratchpad() {
    // The comparison keeps this window from clearing the pointer of another scratchpad that has
    // taken its place.
    if (ctx_.scratchpad == this) ctx_.scratchpad = nullptr;
}

bool frmScratchpad::Open() {
    if (ctx_.state().OpenSlot <= 0) return false;
    core::Session& session = ctx_.session;
    core::DiaryHeader header(session.Open().header);
    const QRect area = ScreenArea();
    // The header's placement is judged against the screen in twips. When the opening asks for it,
    // the header is written back at once, and a failed write is only reported.
    const core::PadOpening opening = core::OpenPadPlacement(
        header, platform::PixelsToTwipsX(area.width()), platform::PixelsToTwipsY(area.height()));
    placement_ = opening.placement;
    if (opening.store) core::ShowIfAny(ctx_.platform.messages, core::WriteHeader(session));

    core::Result<std::string> note = core::ReadPadNote(session, true);
    if (!note.Ok() && note.status().code == core::PadCode::Damaged) {
        // What is left of the damaged file is kept aside, never overwritten.
        core::Result<platform::Message> aside = core::SetDamagedPadAside(session);
        ctx_.platform.messages.Show(aside.Ok() ? *aside : aside.status().message);
        if (!aside.Ok()) return false;
        note = core::ReadPadNote(session, true);
    }
    if (!note.Ok()) {
        ctx_.platform.messages.Show(note.status().message);
        return false;
    }

    const core::FontLook font = core::HeaderFontLook(header, core::FontItem::Entry);
    txtPad->setFont(ToQFont(font, txtPad->font()));
    const auto colours = core::HeaderColours(header, core::ColourItem::EntryPaper);
    QPalette p = txtPad->palette();
    p.setColor(QPalette::Base, FromWindowsColor(colours[0], p));
    p.setColor(QPalette::Text, FromWindowsColor(colours[1], p));
    txtPad->setPalette(p);

    // setPlainText emits textChanged at once, and the flag makes TextChanged pass over it: the
    // loaded note is the accepted text already.
    reverting_ = true;
    accepted_ = platform::ToQString(core::ToLf(*note));
    txtPad->setPlainText(accepted_);
    reverting_ = false;
    QTextCursor cursor = txtPad->textCursor();
    cursor.movePosition(QTextCursor::End);
    txtPad->setTextCursor(cursor);
    return true;
}

void frmScratchpad::ShowPlaced() {
    move(platform::TwipsToPixelsX(static_cast<int>(placement_.left)),
         platform::TwipsToPixelsY(static_cast<int>(placement_.top)));
    resize(platform::TwipsToPixelsX(static_cast<int>(placement_.width)),
           platform::TwipsToPixelsY(static_cast<int>(placement_.height)));
    // State 1, minimised, falls to the plain show, so the pad does not open minimised. The normal
    // size was set above, which gives a maximised window a size to return to.
    if (placement_.state == 2) {
        showMaximized();
    } else {
        show();
    }
    raise();
    activateWindow();
    txtPad->setFocus();
}

core::PadPlacement frmScratchpad::CurrentPlacement() const {
    core::PadPlacement p = placement_;
    // Minimised is tested first because Qt can report both states together. For states 1 and 2 the
    // geometry stays that of placement_, the last normal one.
    p.state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    if (p.state == 0) {
        p.left = platform::PixelsToTwipsX(pos().x());
        p.top = platform::PixelsToTwipsY(pos().y());
        p.height = platform::PixelsToTwipsY(height());
        p.width = platform::PixelsToTwipsX(width());
    }
    p.height = std::max(p.height, core::kPadMinHeight);
    return p;
}

void frmScratchpad::NoteNormalPlacement() {
    // Moves and sizes before the first show are skipped, so ShowPlaced can set them without
    // overwriting the values it is still reading from placement_.
    if (!isVisible() || isMinimized() || isMaximized()) return;
    placement_.left = platform::PixelsToTwipsX(pos().x());
    placement_.top = platform::PixelsToTwipsY(pos().y());
    placement_.height = platform::PixelsToTwipsY(height());
    placement_.width = platform::PixelsToTwipsX(width());
}

void frmScratchpad::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    NoteNormalPlacement();
}

void frmScratchpad::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    NoteNormalPlacement();
}

// Checks the whole text after each change. A refused change sets the caret back by the growth in
// length: with 10 accepted characters and 5 pasted at position 4, the box holds 15 with the caret
// at 9, and 9 - (15 - 10) gives 4. A deletion makes the difference negative and moves the caret
// forward; the clamp keeps it inside the accepted text.
void frmScratchpad::TextChanged() {
    if (reverting_) return;
    const QString now = txtPad->toPlainText();
    std::string text;
    bool keep = TypedText(ctx_, now, text);
    if (keep) {
        const std::string stored = core::ToCrLf(text);
        if (stored.size() > static_cast<std::size_t>(core::kScratchpadChars)) {
            // The box holds no more, as a text box with its length limit.
            keep = false;
        } else {
            const core::Status check = core::CheckPadNote(
                stored, core::DiaryRefOf(ctx_.session).key, ctx_.state().Seal != nullptr);
            if (!check.Ok()) {
                ctx_.platform.messages.Show(check.message);
                keep = false;
            }
        }
    }
    if (keep) {
        accepted_ = now;
        return;
    }
    // The change is refused: the text as it was, the caret where it was.
    const int position = std::clamp(
        txtPad->textCursor().position() - static_cast<int>(now.size() - accepted_.size()), 0,
        static_cast<int>(accepted_.size()));
    reverting_ = true;
    txtPad->setPlainText(accepted_);
    reverting_ = false;
    QTextCursor cursor = txtPad->textCursor();
    cursor.setPosition(position);
    txtPad->setTextCursor(cursor);
}

// With no diary open there is nothing to store, which counts as success. The header goes first and
// its failure is only shown; the result tells of the note alone, which is taken from accepted_ and
// not from the box.
bool frmScratchpad::Store() {
    core::Session& session = ctx_.session;
    if (session.state.OpenSlot <= 0) return true;
    core::DiaryHeader header(session.Open().header);
    core::StorePadPlacement(header, CurrentPlacement());
    core::ShowIfAny(ctx_.platform.messages, core::WriteHeader(session));

    std::string text;
    if (!TypedText(ctx_, accepted_, text)) return false;
    const core::Status written = core::WritePadNote(session, core::ToCrLf(text));
    if (!written.Ok()) {
        ctx_.platform.messages.Show(written.message);
        return false;
    }
    return true;
}

void frmScratchpad::closeEvent(QCloseEvent* event) {
    if (!stored_) {
        // A note that could not be stored keeps its window when the user
        // closes it, so the text can still be copied; a closing of the
        // diary goes on (the message has told why).
        if (!Store() && event->spontaneous()) {
            event->ignore();
            return;
        }
        // Set even after a failed Store when the close came from the program, so a second close
        // event does not write or complain again.
        stored_ = true;
    }
    if (ctx_.scratchpad == this) ctx_.scratchpad = nullptr;
    event->accept();
    if (ctx_.main != nullptr) ctx_.main->FocusReturn();
}

}  // namespace ui
