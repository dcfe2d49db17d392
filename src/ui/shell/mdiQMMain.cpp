/*
 * Runs the main window from start to close: the start-up, the opening of a diary, the toolbar and
 * scroll bar commands and the closing. The constructor builds the bars and menus, Load prepares
 * the session, and the first showEvent posts FirstActivation, which leads to the welcome dialog or
 * to OpenFlow. OpenFlow creates the entry window and stores it in ctx_.entry, which the handlers
 * test for null before use. IgnoreScrollChange tells the program's own moves of the scroll bar
 * from the user's.
 */
#include "ui/shell/mdiQMMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

#include "core/admin/start_up.h"
#include "core/common/text.h"
#include "core/prefs/preferences.h"
#include "core/shell/catalogue.h"
#include "core/shell/entry_controller.h"
#include "core/shell/messages.h"
#include "core/shell/open_diary.h"
#include "core/shell/shell_rules.h"
#include "core/storage/diary_file.h"
#include "core/storage/diary_ref.h"
#include "core/storage/entry_access.h"
#include "core/storage/seal_store.h"
#include "core/windows/entry_rules.h"
#include "core/windows/set_date.h"
#include "platform/os/directories.h"
#include "platform/qt/twips.h"
#include "platform/qtcore/qstring_convert.h"
#include "ui/common/commands.h"
#include "ui/common/shell_texts.h"
#include "ui/common/ui_context.h"
#include "ui/shell/frmCreateNewDiary.h"
#include "ui/shell/frmOpenDiary.h"
#include "ui/shell/frmWelcome.h"
#include "ui/windows/frmCalendar.h"
#include "ui/windows/frmTemplate.h"
#include "ui/windows/header_look.h"

namespace ui {

namespace {

constexpr int kMinWidthTwips = 7380;
constexpr int kMinHeightTwips = 4830;

}  // namespace

// Keeps a reference to ctx, which must outlive the window. The bars and menus are made here and
// not in Load, since ShowNoDiary and SetNewDiaryEnabled, which Load calls, use their widgets and
// actions untested.
mdiQMMain::mdiQMMain(UiContext& ctx, QWidget* parent) : MainWindow(parent), ctx_(ctx) {
    setObjectName("mdiQMMain");
    ctx_.main = this;
    workspace_ = new QMdiArea(this);
    workspace_->setObjectName("Workspace");
    workspace_->setBackground(QApplication::palette().brush(QPalette::Dark));
    setCentralWidget(workspace_);
    setMinimumSize(platform::TwipsToPixelsX(kMinWidthTwips),
                   platform::TwipsToPixelsY(kMinHeightTwips));
    BuildToolbar();
    BuildStatusBar();
    BuildMenus();
}

mdiQMMain::~mdiQMMain() {
    // Cleared only if it still names this window, so that another one registered since is not
    // lost.
    if (ctx_.main == this) ctx_.main = nullptr;
}

// Runs core::StartUp and brings the window into line with its result. Each override cursor set has
// to be matched by one restore, on the failure path too, and both paths restore it before a
// message appears.
bool mdiQMMain::Load() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The program directory is never the current directory: main() finds it
    // beside the executable; a storage directory given on the command line
    // is already in place.
    QScreen* screen = QApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    core::StartUpPlace place;
    place.screenWidth = platform::PixelsToTwipsX(area.width());
    place.screenHeight = platform::PixelsToTwipsY(area.height());
    place.userDataDir = platform::UserDataDirectory();
    place.makePrivateDir = platform::MakePrivateDirectory;
    core::Result<core::StartUpDone> started = core::StartUp(ctx_.session, place);
    if (!started.Ok()) {
        QApplication::restoreOverrideCursor();
        core::ShowIfAny(ctx_.platform.messages, started.status());
        return false;
    }

    core::Placement placement = started->placement;
    startState_ = placement.state;
    // The window is first placed as normal, so that it has a normal place to return to; maximising
    // waits until the bars are set up. A stored state of 1 is not applied, so the window then
    // opens normal.
    placement.state = 0;
    SetPlacement(placement);

    lstFiles->clear();
    for (const std::string& name : started->graphics) lstFiles->addItem(platform::ToQString(name));
    if (!started->buttons.openEnabled) {
        for (int position = 2; position <= 10; ++position) SetToolbarButtonEnabled(position, false);
        mnuMDIOpen->setEnabled(false);
    }
    SetNewDiaryEnabled(started->buttons.newEnabled);

    // The caption, the state with no diary in use, the calendar built once.
    setWindowTitle(texts::kAppCaption);
    ShowNoDiary();
    if (ctx_.calendar == nullptr) {
        ctx_.calendar = new frmCalendar(ctx_, this);
        ctx_.calendar->hide();
    }
    if (startState_ == 2) setWindowState(Qt::WindowMaximized);
    QApplication::restoreOverrideCursor();
    if (started->storageNote) ctx_.platform.messages.Show(*started->storageNote);
    return true;
}

void mdiQMMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A show event can come again later, so the flag lets only the first one start the work.
    if (!firstShown_) {
        firstShown_ = true;
        // After the splash has gone and the window is up.
        QTimer::singleShot(0, this, &mdiQMMain::FirstActivation);
    }
}

void mdiQMMain::FirstActivation() {
    if (firstActivationDone_) return;
    firstActivationDone_ = true;
    if (ctx_.session.catalog.count == 0) {
        WelcomeChoice choice = WelcomeChoice::Cancel;
        {
            frmWelcome welcome(ctx_, this);
            welcome.exec();
            choice = welcome.Choice();
        }
        if (choice == WelcomeChoice::New) {
            RunNewDiaryFlow();
        } else if (choice == WelcomeChoice::Convert) {
            ShowConvertDialog(ctx_);
        }
        return;
    }
    ShowNoDiary();
    int startSlot = 0;
    std::shared_ptr<const core::seal::SealKeys> startKeys;
    if (!startupDiary_.empty()) {
        const int slot = core::FindDiary(ctx_.session.catalog, startupDiary_);
        // A sealed diary's key takes about a second to derive.
        const bool sealed =
            slot > 0 && core::IsSealedHeader(ctx_.session.catalog.Slot(slot).header);
        if (sealed) QApplication::setOverrideCursor(Qt::BusyCursor);
        // A name that is not in the catalogue is turned into a Cancel status, so an unknown diary
        // and a failed unlocking end alike: startSlot stays 0, no message is shown here, and
        // OpenFlow asks with its list.
        auto unlocked =
            slot > 0
                ? core::UnlockDiary(ctx_.session, slot, startupPassword_)
                : core::Result<std::shared_ptr<const core::seal::SealKeys>>(core::Status::Cancel());
        if (sealed) QApplication::restoreOverrideCursor();
        // Used once; not kept for the rest of the run.
        startupPassword_.assign(startupPassword_.size(), '\0');
        startupPassword_.clear();
        if (unlocked.Ok()) {
            startSlot = slot;
            startKeys = *unlocked;
        }
    }
    // Without a diary named at start (or one it could not open), the list asks.
    OpenFlow(startSlot, std::move(startKeys));
    emit StartupDone();
}

void mdiQMMain::SetStartupDiary(const std::string& diary, const std::string& password) {
    startupDiary_ = diary;
    startupPassword_ = password;
}

void mdiQMMain::ShowEntryDate(const QString& caption) { lblDate->setText(caption); }

void mdiQMMain::ShowBookmark(const QString& bookmark) {
    lblBookmark->setText(bookmark);
    lblBookmark->setVisible(!bookmark.isEmpty());
}

void mdiQMMain::ApplyStatusLook(const std::string& headerText) {
    std::string text = headerText;
    const core::DiaryHeader header(text);
    namespace f = core::field;
    SetColours(lblDate, QPalette::Window,
               FromWindowsColor(core::HeaderColour(header, f::DateBackColor), lblDate->palette()),
               QPalette::WindowText,
               FromWindowsColor(core::HeaderColour(header, f::DateTextColor), lblDate->palette()));
    SetColours(
        lblBookmark, QPalette::Window,
        FromWindowsColor(core::HeaderColour(header, f::BookmarkBackColor), lblBookmark->palette()),
        QPalette::WindowText,
        FromWindowsColor(core::HeaderColour(header, f::BookmarkTextColor), lblBookmark->palette()));
    lblDate->setFont(HeaderFont(header, f::DateFontName, f::DateFontSize, f::DateFontBold,
                                f::DateFontItalic, lblDate->font()));
    lblBookmark->setFont(HeaderFont(header, f::BookmarkFontName, f::BookmarkFontSize,
                                    f::BookmarkFontBold, f::BookmarkFontItalic,
                                    lblBookmark->font()));
}

// Moves the bar to the record on show without loading it again. The range begins at 2, and max()
// keeps its end from falling below that: with lastRecord 1 it is 2 to 2.
void mdiQMMain::FollowEntry(long shown, long lastRecord) {
    scrEntries->setEnabled(true);
    // The flag covers setRange as well, since a narrower range changes the value by itself. With
    // the value at 40 and a last record of 12, Qt sets the value to 12 and emits valueChanged, and
    // ScrollChanged would load record 12.
    IgnoreScrollChange = true;
    scrEntries->setRange(2, static_cast<int>(std::max(2L, lastRecord)));
    scrEntries->setValue(static_cast<int>(shown));
    IgnoreScrollChange = false;
}

// A name that cannot be converted back is left out, so the result can be shorter than the list.
std::vector<std::string> mdiQMMain::GraphicNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < lstFiles->count(); ++i) {
        if (auto stored = platform::FromQString(lstFiles->item(i)->text()))
            names.push_back(*stored);
    }
    return names;
}

// Takes positions 1 to 11 and ignores others, so buttons_[0], which is null, is never reached.
void mdiQMMain::SetToolbarButtonEnabled(int position, bool enabled) {
    if (position >= 1 && position <= 11)
        buttons_[static_cast<std::size_t>(position)]->setEnabled(enabled);
}

bool mdiQMMain::ToolbarButtonEnabled(int position) const {
    if (position < 1 || position > 11) return false;
    return buttons_[static_cast<std::size_t>(position)]->isEnabled();
}

QAction* mdiQMMain::ToolbarButton(int position) const {
    if (position < 1 || position > 11) return nullptr;
    return buttons_[static_cast<std::size_t>(position)];
}

void mdiQMMain::SetNewDiaryEnabled(bool enabled) {
    SetToolbarButtonEnabled(1, enabled);
    mnuMDINew->setEnabled(enabled);
    if (ctx_.entry != nullptr) ctx_.entry->SetNewDiaryEnabled(enabled);
}

QMdiArea* mdiQMMain::Workspace() { return workspace_; }

// clear() only takes the menus off the bar. They are not owned by it, so the same menu objects can
// be put back later, as ShowMainMenus does.
void mdiQMMain::ShowMenus(const QList<QMenu*>& menus) {
    menuBar()->clear();
    for (QMenu* menu : menus) menuBar()->addMenu(menu);
}

void mdiQMMain::ShowMainMenus() { ShowMenus({mnuMDIFile, mnuMDIHelp}); }

void mdiQMMain::RunOpenFlow() { OpenFlow(0, nullptr); }

void mdiQMMain::ReopenDiary(int slot, std::shared_ptr<const core::seal::SealKeys> keys) {
    OpenFlow(slot, std::move(keys));
}

// Opens the diary in slot, or asks for one when slot is 0 or less; the keys passed in are then
// replaced by those the dialog obtained. It ends either with a new entry window in ctx_.entry or
// in ShowNoDiary. An earlier entry window has to be closed beforehand, since the pointer is simply
// overwritten.
void mdiQMMain::OpenFlow(int slot, std::shared_ptr<const core::seal::SealKeys> keys) {
    // Choose the diary.
    if (slot <= 0) {
        std::optional<int> chosen;
        {
            frmOpenDiary dialog(ctx_, this);
            dialog.exec();
            chosen = dialog.ChosenSlot();
            keys = dialog.Keys();
        }
        slot = chosen.value_or(0);
        // A dialog without a choice gives 0, which fails the range test like any other slot
        // outside 1 to count. OpenSlot is then set to 0 because ToolbarClick and the scroll
        // handlers go by it.
        if (slot < 1 || slot > ctx_.session.catalog.count) {
            ctx_.state().OpenSlot = 0;
            ctx_.state().Seal.reset();
            ShowNoDiary();
            return;
        }
        std::string header = ctx_.session.catalog.Slot(slot).header;
        // Only a diary picked from the list gets here, so one named at start or reopened does not
        // ask for the date. No pick, or one that does not parse, leaves the clock alone.
        if (core::DiaryHeader(header).Flag(core::field::VerifyDateAtStart) &&
            ctx_.calendar != nullptr) {
            const std::optional<std::string> picked =
                ctx_.calendar->Pick(core::Date(ctx_.platform.clock.Today()).ToStored());
            // Set without asking; a date the system keeps is told, as the
            // date commands tell it, and the diary opens on the date there is.
            if (auto date = picked ? core::Date::Parse(*picked) : std::nullopt) {
                const platform::DateSetting set = ctx_.platform.clock.SetToday(date->Ymd());
                if (set != platform::DateSetting::Done)
                    ctx_.platform.messages.Show(core::DateRefusalMessage(set));
            }
        }
    }
    // The files: key, today's entry, the newest entry.
    for (int position = 2; position <= 10; ++position) SetToolbarButtonEnabled(position, true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const core::OpenedDiary opened = core::OpenDiary(ctx_.session, slot, std::move(keys));
    core::Tell(ctx_.platform.messages, opened);
    if (!opened.Ok()) {
        QApplication::restoreOverrideCursor();
        ShowNoDiary();
        return;
    }
    // The newest record becomes the bar's value and upper end: with lastRecord 30 the range is 2
    // to 30 and the thumb stands at 30. With 1 or less the bar is not touched.
    if (const long lastRecord = core::DiaryRefOf(ctx_.session).lastRecord; lastRecord > 1) {
        IgnoreScrollChange = true;
        scrEntries->setRange(2, static_cast<int>(lastRecord));
        scrEntries->setValue(static_cast<int>(lastRecord));
        IgnoreScrollChange = false;
    }

    // The entry window, prepared while a closing would do no work.
    auto* entry = new frmTemplate(ctx_);
    // Set before the window is prepared and shown, because this class finds the entry window only
    // through this pointer, for instance when a resize arrives meanwhile.
    ctx_.entry = entry;
    entry->PrepareFromEntry();
    entry->ShowForOpen();

    // Done: the pointer back, and New off when the catalogue is full.
    QApplication::restoreOverrideCursor();
    if (ctx_.session.catalog.count > core::kMaxDiaries - 1 && ctx_.entry != nullptr)
        ctx_.entry->SetNewDiaryEnabled(false);
}

// The dialog reports through the session: a non-zero OpenSlot after it is the diary to open, 0
// means there is none. state is a reference, so the value read is the one the dialog left.
void mdiQMMain::RunNewDiaryFlow() {
    core::SessionState& state = ctx_.state();
    {
        frmCreateNewDiary dialog(ctx_, this);
        dialog.exec();
    }
    if (state.OpenSlot != 0) {
        ReopenDiary(state.OpenSlot, nullptr);
        return;
    }
    ShowNoDiary();
}

void mdiQMMain::CloseMainWindow() { close(); }

void mdiQMMain::closeEvent(QCloseEvent* event) {
    // A second close event after the work is done is only accepted, so the diary is not closed and
    // the placement not stored twice.
    if (closed_) {
        event->accept();
        return;
    }
    // The entry window goes first, with its closing work.
    if (ctx_.entry != nullptr) ctx_.entry->CloseDiary();
    if (ctx_.calendar != nullptr) ctx_.calendar->hide();
    core::StorePlacementOnExit(ctx_.platform.settings, CurrentPlacement());
    closed_ = true;
    event->accept();
}

// Lets the shown entry be saved, then runs the button's work. Cases that break go on to
// FocusReturn; those that return leave the focus alone, as for Open, New, Exit, the scratchpad and
// a refused search or spell check.
void mdiQMMain::ToolbarClick(ToolbarKey button) {
    core::SessionState& state = ctx_.state();
    // A save question asked here holds for this button's work only.
    const frmTemplate::Command command(ctx_.entry);
    if (state.OpenSlot > 0 && ctx_.entry != nullptr) ctx_.entry->SaveIfChanged();

    switch (button) {
        case ToolbarKey::Open:
        case ToolbarKey::New:
            if (ctx_.entry != nullptr) ctx_.entry->CloseDiary();
            if (button == ToolbarKey::Open)
                RunOpenFlow();
            else
                RunNewDiaryFlow();
            return;
        case ToolbarKey::Exit:
            CloseMainWindow();
            return;
        case ToolbarKey::Pad:
            ShowScratchpad(ctx_);
            return;
        case ToolbarKey::Find:
            if (const core::Status allowed =
                    core::FindAllowed(core::DiaryRefOf(ctx_.session).lastRecord);
                !allowed.Ok()) {
                core::ShowIfAny(ctx_.platform.messages, allowed);
                return;
            }
            ShowFindDialog(ctx_);
            break;
        case ToolbarKey::Prefs:
            QApplication::setOverrideCursor(Qt::WaitCursor);
            ShowPreferencesDialog(ctx_);
            // The dialog gives the pointer back when it shows; until it exists
            // nothing else does.
            QApplication::restoreOverrideCursor();
            if (ctx_.entry != nullptr) ctx_.entry->ApplyAppearance();
            break;
        case ToolbarKey::Detail:
            ShowDetailsDialog(ctx_);
            if (ctx_.entry != nullptr) ctx_.entry->ApplyAppearance();
            break;
        case ToolbarKey::Export:
            ShowExportDialog(ctx_);
            break;
        case ToolbarKey::Import:
            ShowImportDialog(ctx_);
            break;
        case ToolbarKey::Print:
            ShowPrintDialog(ctx_);
            break;
        case ToolbarKey::Spelling:
            // The save check above stands for Spell Check's own. After one of
            // its two refusals the focus stays where it was.
            if (ctx_.entry == nullptr || !ctx_.entry->SpellCheck(false)) return;
            break;
    }
    FocusReturn();
}

void mdiQMMain::FocusReturn() {
    if (ctx_.entry != nullptr) ctx_.entry->txtEntry->setFocus();
    scrEntries->setFocus();
}

// value is a record number, and its date is read anew for each move of the thumb. If the read
// fails the label stays as it was.
void mdiQMMain::ScrollDragged(int value) {
    core::SessionState& state = ctx_.state();
    if (state.OpenSlot <= 0) return;
    // Only the date under the thumb is shown; nothing of the session moves.
    auto date = core::ReadEntryDate(ctx_.platform.files, core::DiaryRefOf(ctx_.session), value);
    if (!date.Ok()) return;
    pnlScroll->setText(platform::ToQString(*date));
    pnlScroll->setGeometry(scrEntries->geometry());
    pnlScroll->raise();
    pnlScroll->show();
}

// Goes to the record the user has chosen. The order matters: the shown entry is saved before
// GoToRecord moves the session on, and the entry window is refreshed only after the read has
// succeeded.
void mdiQMMain::ScrollChanged(int value) {
    if (IgnoreScrollChange) return;
    core::SessionState& state = ctx_.state();
    if (state.OpenSlot <= 0) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    pnlScroll->hide();
    // Painted at once, because the saving and reading that follow keep the event loop from doing
    // it.
    RepaintBars();
    const frmTemplate::Command command(ctx_.entry);
    if (ctx_.entry != nullptr) ctx_.entry->SaveIfChanged();
    const core::EntryRead entry = core::GoToRecord(ctx_.session, value);
    core::Tell(ctx_.platform.messages, entry);
    if (!entry.Ok()) {
        // The read failed (its message is told): the entry on show stays the
        // one it was, and so do the record it names and the scroll bar, so
        // that nothing is ever saved into another record.
        IgnoreScrollChange = true;
        // With record 7 on show and the thumb let go at 20, a failed read puts the bar back to 7.
        // Without the flag this setValue would call ScrollChanged again.
        scrEntries->setValue(static_cast<int>(state.Shown.ShownRecord));
        IgnoreScrollChange = false;
        QApplication::restoreOverrideCursor();
        return;
    }
    if (ctx_.entry != nullptr) {
        ctx_.entry->UpdateNavigation();
        ctx_.entry->ShowEntry();
        QPlainTextEdit* text = ctx_.entry->txtEntry;
        // The new entry is shown from its beginning; a hidden editor gets neither the cursor move
        // nor the focus.
        if (text->isVisible()) {
            QTextCursor cursor = text->textCursor();
            cursor.movePosition(QTextCursor::Start);
            text->setTextCursor(cursor);
            text->setFocus();
        }
    }
    QApplication::restoreOverrideCursor();
}

}  // namespace ui
