/*
 * Runs the diary's entry window from the opening to the closing: text in and out, moves between
 * entries, saving and the tools. The entry on show lives in the session's state, not here; core
 * routines read it, and ShowEntry and UpdateNavigation then bring the window into line.
 * SaveIfChanged goes before a move to another entry, because changed text exists only in txtEntry
 * until then. An opening calls PrepareFromEntry, then ShowForOpen. A closing runs once through
 * CloseDiary, which hands the core a Closing object to call back on and then resets the session.
 */
#include "ui/windows/frmTemplate.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <vector>

#include "core/common/cp1252.h"
#include "core/common/date.h"
#include "core/common/text.h"
#include "core/prefs/preferences.h"
#include "core/shell/close_diary.h"
#include "core/shell/entry_controller.h"
#include "core/shell/open_diary.h"
#include "core/storage/diary_file.h"
#include "core/storage/diary_ref.h"
#include "core/storage/entry_access.h"
#include "core/storage/save_entry.h"
#include "core/windows/messages.h"
#include "core/windows/paste_rule.h"
#include "platform/qt/twips.h"
#include "platform/qtcore/qstring_convert.h"
#include "ui/common/commands.h"
#include "ui/common/dialog_support.h"
#include "ui/common/main_window.h"
#include "ui/common/ui_context.h"
#include "ui/windows/frmCalendar.h"
#include "ui/windows/header_look.h"
#include "ui/windows/locale_names.h"

namespace ui {

namespace text = core::windows_text;

namespace {

// Override cursors stack in Qt, so one restore would only uncover the one beneath; the loop
// empties the stack.
void NormalPointer() {
    while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
}

}  // namespace

// The "Adjusting Your Diary... Please Wait." panel as the growth's progress.
class frmTemplate::AdjustPanel final : public platform::Progress {
  public:
    explicit AdjustPanel(frmTemplate& w) : w_(w) {}
    void Start(int minimum, int maximum, int value) override {
        // A maximum below the minimum is raised to it: 5 and 3 give the range 5 to 5.
        w_.prgAdjust->setRange(minimum, std::max(minimum, maximum));
        w_.prgAdjust->setValue(value);
        w_.pnlAdjust->raise();
        w_.pnlAdjust->show();
        // The rebuild holds up the event loop, so the panel is painted only if events are handled
        // here. Keys and clicks have to wait, or a command could start in the middle of the
        // rebuild.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void Step(int value) override {
        w_.prgAdjust->setValue(value);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    bool CancelRequested() const override { return false; }
    void Finish() override { w_.pnlAdjust->hide(); }

  private:
    frmTemplate& w_;
};

frmTemplate::frmTemplate(UiContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), adjust_(std::make_unique<AdjustPanel>(*this)) {
    setObjectName("frmTemplate");

    imgEntry = new QLabel(this);
    imgEntry->setObjectName("imgEntry");
    imgEntry->hide();

    txtEntry = new QPlainTextEdit(this);
    txtEntry->setObjectName("txtEntry");
    txtEntry->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtEntry->setTabChangesFocus(true);
    txtEntry->setContextMenuPolicy(Qt::NoContextMenu);
    txtEntry->setAcceptDrops(false);
    SetColours(txtEntry, QPalette::Base, Qt::white, QPalette::Text, Qt::black);
    // The filter sits on both: keys reach the edit itself, while mouse events go to its viewport.
    txtEntry->installEventFilter(this);
    txtEntry->viewport()->installEventFilter(this);
    txtEntry->hide();
    connect(txtEntry, &QPlainTextEdit::textChanged, this, &frmTemplate::EntryChanged);

    lstBookmarks = new QListWidget(this);
    lstBookmarks->setObjectName("lstBookmarks");
    lstBookmarks->hide();
    lstKeywords = new QListWidget(this);
    lstKeywords->setObjectName("lstKeywords");
    lstKeywords->hide();

    pnlAdjust = new QFrame(this);
    pnlAdjust->setObjectName("pnlAdjust");
    pnlAdjust->setFrameShape(QFrame::Panel);
    pnlAdjust->setFrameShadow(QFrame::Raised);
    pnlAdjust->setAutoFillBackground(true);
    auto* adjustLayout = new QVBoxLayout(pnlAdjust);
    lblAdjust = new QLabel(platform::ToQString(std::string(text::kAdjustCaption)), pnlAdjust);
    lblAdjust->setObjectName("lblAdjust");
    lblAdjust->setAlignment(Qt::AlignCenter);
    prgAdjust = new QProgressBar(pnlAdjust);
    prgAdjust->setObjectName("prgAdjust");
    adjustLayout->addWidget(lblAdjust);
    adjustLayout->addWidget(prgAdjust);
    pnlAdjust->setGeometry(platform::TwipsToPixelsX(600), platform::TwipsToPixelsY(600),
                           platform::TwipsToPixelsX(4500), platform::TwipsToPixelsY(1000));
    pnlAdjust->hide();

    BuildMenus();
}

frmTemplate::~frmTemplate() {
    if (ctx_.entry == this) ctx_.entry = nullptr;
}

QList<QMenu*> frmTemplate::Menus() const { return {mnuFile, mnuEdit, mnuMove, mnuTools, mnuHelp}; }

platform::Progress& frmTemplate::AdjustProgress() { return *adjust_; }

core::SessionState& frmTemplate::State() { return ctx_.session.state; }

bool frmTemplate::DiaryOpen() const { return ctx_.session.state.OpenSlot > 0; }

bool frmTemplate::Permanent() { return DiaryOpen() && !core::IsEditableEntry(ctx_.session); }

// ---- showing the entry

void frmTemplate::ShowEntry() {
    const core::SessionState& s = State();
    if (DiaryOpen()) {
        core::DiaryHeader header(ctx_.session.Open().header);
        SetEntryColours(core::ShowsPastColours(header.Flag(core::field::ChangeableEntries),
                                               s.Shown.EntryDate, s.NewestEntryDate));
    }
    SetEntryText(s.Shown.LoadedText);
    if (ctx_.main != nullptr) ctx_.main->ShowEntryDate(DateCaption());
    ShowBookmarkLabel();
}

void frmTemplate::UpdateNavigation() {
    core::SessionState& s = State();
    const long lastRecord = core::DiaryRefOf(ctx_.session).lastRecord;
    const core::NavigationState nav = core::NavigationEnabling(s.Shown.ShownRecord, lastRecord);
    if (ctx_.main != nullptr) {
        // The bar follows the entry on show; only the user's own scrolling
        // moves to another entry.
        ctx_.main->FollowEntry(s.Shown.ShownRecord, lastRecord);
        // The same positions that BeforeClosingFiles switches off, so the two loops must change
        // together.
        for (int position = 3; position <= 10; ++position) {
            ctx_.main->SetToolbarButtonEnabled(position, true);
        }
    }
    mnuBack15->setEnabled(nav.back);
    mnuBack1->setEnabled(nav.back);
    mnuFirstEntry->setEnabled(nav.back);
    mnuAhead1->setEnabled(nav.ahead);
    mnuAhead15->setEnabled(nav.ahead);
    mnuLastEntry->setEnabled(nav.ahead);
    mnuCalendar->setEnabled(nav.calendar);
}

// ---- commands

frmTemplate::Command::Command(frmTemplate* window) : window_(window) {
    if (window_ != nullptr) ++window_->commands_;
}

frmTemplate::Command::~Command() {
    // QPointer turns null when the window is deleted, so a command that closed the diary ends here
    // without touching it.
    if (window_ == nullptr) return;
    // Only the outermost end clears the mark: with one command nested in another the count goes 1,
    // 2, 1, 0, and the inner end at 1 leaves it.
    if (--window_->commands_ == 0) window_->saveAsked_ = false;
}

// ---- saving

void frmTemplate::SaveText(const std::string& value) {
    // A failed save has shown its message and leaves the text counted as
    // changed, so the closing tries it again.
    (void)core::SaveShownEntry(ctx_.session, value, AdjustProgress());
}

// The core compares the box with the loaded text and picks one of four outcomes. The mark is
// cleared first, so an answer from an earlier save check in the same command does not cover text
// changed since. A permanent entry is left unsaved here without a message.
void frmTemplate::SaveIfChanged() {
    core::SessionState& s = State();
    saveAsked_ = false;
    if (!DiaryOpen()) return;
    core::DiaryHeader header(ctx_.session.Open().header);
    const std::string now = EntryText();
    switch (core::CheckSaveIfChanged(now, s.Shown.LoadedText, Permanent(),
                                     header.Flag(core::field::PromptBeforeSave))) {
        case core::SaveCheck::Unchanged:
            return;
        case core::SaveCheck::Permanent:
            NormalPointer();
            return;
        case core::SaveCheck::Ask:
            NormalPointer();
            // Outside a command nothing would ever clear the mark.
            saveAsked_ = commands_ > 0;
            // No puts the loaded text back, so a later check finds nothing changed; any other
            // answer saves.
            if (ctx_.platform.messages.Show(text::SaveQuestion()) == platform::Answer::No) {
                SetEntryText(s.Shown.LoadedText);
                return;
            }
            SaveText(now);
            return;
        case core::SaveCheck::Save:
            NormalPointer();
            SaveText(now);
            return;
    }
}

// ---- moving

void frmTemplate::CaretToStart() {
    QTextCursor c = txtEntry->textCursor();
    c.movePosition(QTextCursor::Start);
    txtEntry->setTextCursor(c);
    txtEntry->setFocus();
}

void frmTemplate::CaretToEnd() {
    QTextCursor c = txtEntry->textCursor();
    c.movePosition(QTextCursor::End);
    txtEntry->setTextCursor(c);
}

// The save comes first because GoToRecord replaces the state the text is compared with. `move`
// works out the target from the record on show and the last record, both read after the save.
// UpdateNavigation runs after a failed read too, which brings the scroll bar back to the entry
// still on show.
void frmTemplate::Move(long (*move)(long shown, long lastRecord)) {
    SaveIfChanged();
    const core::SessionState& s = State();
    // A failed read leaves the entry on show the one that was read last.
    const core::EntryRead entry = core::GoToRecord(
        ctx_.session, move(s.Shown.ShownRecord, core::DiaryRefOf(ctx_.session).lastRecord));
    core::Tell(ctx_.platform.messages, entry);
    if (entry.Ok()) ShowEntry();
    UpdateNavigation();
    if (entry.Ok()) CaretToStart();
}

// Does not save: a caller must run SaveIfChanged first, as GotoCalendar does, or typed text is
// lost.
bool frmTemplate::ShowRecord(long record) {
    const core::EntryRead entry = core::GoToRecord(ctx_.session, record);
    core::Tell(ctx_.platform.messages, entry);
    if (!entry.Ok()) {
        UpdateNavigation();
        return false;
    }
    ShowEntry();
    UpdateNavigation();
    return true;
}

void frmTemplate::GotoCalendar() {
    SaveIfChanged();
    const std::optional<std::string> picked = CalendarFor(ctx_, ownCalendar_).Pick();
    update();
    if (!picked || picked->empty()) return;
    auto found =
        core::FindRecordByDate(ctx_.platform.files, core::DiaryRefOf(ctx_.session), *picked);
    if (!found.Ok()) return;
    (void)ShowRecord(*found);
}

// ---- tools

void frmTemplate::SpellingHandOver() {
    platform::Clipboard& clipboard = ctx_.platform.clipboard;
    clipboard.Clear();
    const std::string text = EntryText();
    // The text travels on the clipboard as it always has, so the clipboard
    // is left empty afterwards; the dialog itself takes and returns values.
    clipboard.SetText(text);
    const std::optional<std::string> checked = ShowSpellingDialog(ctx_, text);
    // The checked text goes in without SetEntryText, so it lacks the mark of the program's own
    // change; where it differs from LoadedText, the next save check sees it.
    if (checked) txtEntry->setPlainText(platform::ToQString(*checked));
    clipboard.Clear();
}

// Both refusals are judged after the save check, which may have put the loaded text back after a
// No.
bool frmTemplate::SpellCheck(bool saveCheckFirst) {
    if (saveCheckFirst) SaveIfChanged();
    switch (core::CheckSpellCheck(Permanent(), EntryText())) {
        case core::SpellGate::Permanent:
            ctx_.platform.messages.Show(text::PermanentEntryChanged());
            return false;
        case core::SpellGate::TooShort:
            ctx_.platform.messages.Show(text::SpellCheckTooShort());
            return false;
        case core::SpellGate::Go:
            SpellingHandOver();
            return true;
    }
    return false;
}

void frmTemplate::ChangePassword() {
    SaveIfChanged();
    // The dialog stores the name and password and seals or unseals; a
    // failed step may still have changed the name.
    (void)ShowNameAndPasswordDialog(ctx_, true);
    // Without an open diary there is no header to read; otherwise the caption is set again from
    // it, whatever the dialog's result.
    if (!DiaryOpen()) return;
    core::DiaryHeader header(ctx_.session.Open().header);
    ShowCaption(header);
}

void frmTemplate::Find() {
    SaveIfChanged();
    if (const core::Status allowed = core::FindAllowed(core::DiaryRefOf(ctx_.session).lastRecord);
        !allowed.Ok()) {
        core::ShowIfAny(ctx_.platform.messages, allowed);
        return;
    }
    ShowFindDialog(ctx_);
}

// ---- opening

void frmTemplate::PrepareFromEntry() {
    // While the flag is set CloseDiary skips the core's closing sequence, which matters because
    // the damage message below can let other events in.
    preparing_ = true;
    core::SessionState& s = State();
    SetEntryText(s.Shown.LoadedText);
    CaretToEnd();

    // A damaged bookmark or keyword file does not keep the diary shut: it is
    // named to the user, kept as it is, and the entries read as ever.
    details = core::ReadOpenDiaryDetails(ctx_.session);
    ShowDetailLists();
    if (details.damage) ctx_.platform.messages.Show(*details.damage);
    preparing_ = false;
}

void frmTemplate::ShowDetailLists() {
    lstBookmarks->clear();
    for (const auto& item : details.bookmarks) lstBookmarks->addItem(platform::ToQString(item));
    lstKeywords->clear();
    for (const auto& item : details.keywords) lstKeywords->addItem(platform::ToQString(item));
}

// The window is put in the workspace and maximised before the graphic and text are shown and laid
// out, since that gives it the size the layout has to work with.
void frmTemplate::ShowForOpen() {
    ApplyAppearance(true);
    UpdateNavigation();
    if (ctx_.main != nullptr) {
        // A window already in the workspace has its subwindow as parent and is not added a second
        // time.
        QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (sub == nullptr) {
            sub =
                ctx_.main->Workspace()->addSubWindow(this, Qt::SubWindow | Qt::FramelessWindowHint);
        }
        sub->setWindowTitle(windowTitle());
        sub->showMaximized();
        ctx_.main->ShowMenus(Menus());
    } else {
        show();
    }
    imgEntry->setVisible(!graphic_.isNull());
    txtEntry->show();
    LayoutEntryWindow();
    core::DiaryHeader header(ctx_.session.Open().header);
    if (!header.Flag(core::field::ShowNotesAtStart)) {
        CaretToEnd();
        txtEntry->setFocus();
    } else {
        // The scratchpad takes the focus when it is placed, so the entry claims it back
        // afterwards.
        ShowScratchpad(ctx_);
        txtEntry->setFocus();
    }
}

// ---- closing

// What the core's closing sequence needs of this window.
class frmTemplate::Closing final : public core::ClosingWindow {
  public:
    explicit Closing(frmTemplate& w) : w_(w) {}
    std::string Text() override { return w_.EntryText(); }
    void CheckSpelling() override { w_.SpellingHandOver(); }
    void BeforeClosingFiles() override {
        MainWindow* main = w_.ctx_.main;
        if (main != nullptr) {
            for (int position = 3; position <= 10; ++position)
                main->SetToolbarButtonEnabled(position, false);
        }
        // The pad stores its note and placement only while a slot is open, so it must close before
        // the files do; its messages also come before the hourglass.
        CloseScratchpad(w_.ctx_);
        // The hourglass covers the header writes and the backup copy.
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    std::optional<core::Placement> MainWindowPlacement() override {
        if (w_.ctx_.main == nullptr) return std::nullopt;
        return w_.ctx_.main->CurrentPlacement();
    }

  private:
    frmTemplate& w_;
};

// closing_ stays set, so the sequence runs once even if closing the window leads back here.
// saveAsked_ tells the core that the save question was already put in this command. A window still
// in preparation skips only the core's part: the session is reset and the window removed all the
// same.
void frmTemplate::CloseDiary() {
    if (closing_) return;
    closing_ = true;
    UiContext& ctx = ctx_;
    core::SessionState& s = State();
    // A window still being prepared for the open flow has nothing to close.
    if (!preparing_ && DiaryOpen()) {
        Closing window(*this);
        core::CloseEntry(ctx.session, window, saveAsked_, AdjustProgress());
        saveAsked_ = false;
    }
    s.OpenSlot = 0;
    s.Seal.reset();  // the keys go with the diary, wiped
    s.Shown = {};
    // Unhooked before the main window goes to its no-diary state, so nothing there finds a window
    // on its way out.
    if (ctx.entry == this) ctx.entry = nullptr;
    if (ctx.main != nullptr) ctx.main->ShowNoDiary();
    NormalPointer();
    hide();
    // The frame goes out of sight now, not when the deletion comes round: a
    // dialog that follows at once (Open, New) runs a loop of its own, which
    // would leave the empty frame standing over the workspace until it ends.
    QWidget* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    // Deleting the subwindow deletes this window with it, as its child. The deletion waits for the
    // event loop because the caller may still be running inside this object.
    if (sub != nullptr) sub->hide();
    (sub != nullptr ? sub : this)->deleteLater();
}

void frmTemplate::closeEvent(QCloseEvent* event) {
    // A close that did not start in CloseDiary runs the full sequence first; during one that did,
    // the event is only accepted.
    if (!closing_) CloseDiary();
    event->accept();
}

}  // namespace ui
