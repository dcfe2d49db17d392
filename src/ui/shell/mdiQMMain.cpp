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
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "core/admin/storage_dir.h"
#include "core/common/text.h"
#include "core/shell/catalogue.h"
#include "core/shell/diary_ref.h"
#include "core/shell/entry_controller.h"
#include "core/shell/messages.h"
#include "core/shell/open_diary.h"
#include "core/storage/diary_file.h"
#include "core/storage/entry_access.h"
#include "core/windows/messages.h"
#include "platform/os/directories.h"
#include "platform/qt/twips.h"
#include "platform/qtcore/qstring_convert.h"
#include "ui/shell/commands.h"
#include "ui/shell/frmCreateNewDiary.h"
#include "ui/shell/frmOpenDiary.h"
#include "ui/shell/frmWelcome.h"
#include "ui/shell/shell_rules.h"
#include "ui/shell/shell_texts.h"
#include "ui/shell/ui_context.h"
#include "ui/windows/frmCalendar.h"
#include "ui/windows/frmTemplate.h"

namespace ui {

namespace {

constexpr int kMinWidthTwips = 7380;
constexpr int kMinHeightTwips = 4830;
constexpr int kStatusHeightTwips = 465;
constexpr int kDateWidthTwips = 3405;
constexpr int kScrollWidthTwips = 2160;
constexpr int kBookmarkWidthTwips = 1575;

struct ButtonSpec {
    const char* key;
    const char* tooltip;
};

constexpr std::array<ButtonSpec, 11> kButtons{{
    {"New", "Create A New Diary"},
    {"Open", "Open A Diary"},
    {"Print", "Print Entries"},
    {"Find", "Search Entries"},
    {"Detail", "Entry Details"},
    {"Export", "Export Entries"},
    {"Import", "Import Entries"},
    {"Pad", "Scratchpad"},
    {"Prefs", "Preferences"},
    {"Spelling", "Check Spelling"},
    {"Exit", "Exit Quillmark"},
}};

// The pictures of the toolbar buttons, drawn rather than shipped.
QIcon ButtonPicture(int position) {
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x30, 0x30, 0x60);
    const QColor paper(0xFF, 0xFF, 0xF0);
    const QColor accent(0x80, 0x00, 0x80);
    p.setPen(QPen(ink, 1.5));
    auto page = [&](QRectF r) {
        p.setBrush(paper);
        p.drawRect(r);
    };
    switch (position) {
        case 1:  // New: a blank page with a star
            page({5, 3, 13, 18});
            p.setPen(QPen(accent, 2));
            p.drawLine(QPointF(17, 2), QPointF(17, 8));
            p.drawLine(QPointF(14, 5), QPointF(20, 5));
            break;
        case 2:  // Open: a book opened
            p.setBrush(paper);
            p.drawRect(QRectF(2, 6, 10, 14));
            p.drawRect(QRectF(12, 6, 10, 14));
            break;
        case 3:  // Print: a printer
            page({7, 2, 10, 8});
            p.setBrush(QColor(0xC0, 0xC0, 0xC0));
            p.drawRoundedRect(QRectF(2, 10, 20, 9), 2, 2);
            page({7, 15, 10, 7});
            break;
        case 4:  // Find: a magnifying glass
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(3, 3, 12, 12));
            p.setPen(QPen(ink, 3));
            p.drawLine(QPointF(13, 13), QPointF(21, 21));
            break;
        case 5:  // Details: a bookmark ribbon on a page
            page({4, 2, 16, 20});
            p.setBrush(accent);
            p.drawPolygon(QPolygonF({QPointF(13, 2), QPointF(18, 2), QPointF(18, 12),
                                     QPointF(15.5, 9), QPointF(13, 12)}));
            break;
        case 6:  // Export: a page with an arrow out
        case 7:  // Import: a page with an arrow in
        {
            page({2, 4, 12, 16});
            p.setPen(QPen(accent, 2));
            const bool out = position == 6;
            p.drawLine(QPointF(10, 12), QPointF(22, 12));
            const double tip = out ? 22 : 10;
            const double back = out ? 18 : 14;
            p.drawLine(QPointF(tip, 12), QPointF(back, 8));
            p.drawLine(QPointF(tip, 12), QPointF(back, 16));
            break;
        }
        case 8:  // Scratchpad: a note with lines
            p.setBrush(QColor(0xFF, 0xFF, 0x90));
            p.drawRect(QRectF(3, 3, 18, 18));
            for (int y = 8; y <= 17; y += 4) p.drawLine(QPointF(6, y), QPointF(18, y));
            break;
        case 9:  // Preferences: a palette
            p.setBrush(QColor(0xE0, 0xC0, 0x90));
            p.drawEllipse(QRectF(2, 4, 20, 16));
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::red);
            p.drawEllipse(QRectF(6, 8, 4, 4));
            p.setBrush(Qt::blue);
            p.drawEllipse(QRectF(12, 7, 4, 4));
            p.setBrush(Qt::darkGreen);
            p.drawEllipse(QRectF(14, 13, 4, 4));
            break;
        case 10:  // Spelling: "abc" with a tick
        {
            QFont f = p.font();
            f.setPixelSize(9);
            f.setBold(true);
            p.setFont(f);
            p.drawText(QRectF(0, 1, 24, 10), Qt::AlignCenter, "abc");
            p.setPen(QPen(Qt::darkGreen, 2.5));
            p.drawPolyline(QPolygonF({QPointF(5, 15), QPointF(10, 20), QPointF(20, 11)}));
            break;
        }
        default:  // Exit: a door
            p.setBrush(QColor(0x90, 0x60, 0x30));
            p.drawRect(QRectF(6, 2, 12, 20));
            p.setBrush(Qt::yellow);
            p.drawEllipse(QRectF(14, 11, 2.5, 2.5));
            break;
    }
    return QIcon(pixmap);
}

}  // namespace

mdiQMMain::mdiQMMain(UiContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx) {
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
    if (ctx_.main == this) ctx_.main = nullptr;
}

void mdiQMMain::BuildToolbar() {
    tlbToolbar = new QToolBar(this);
    tlbToolbar->setObjectName("tlbToolbar");
    tlbToolbar->setMovable(false);
    tlbToolbar->setFloatable(false);
    tlbToolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addToolBar(Qt::TopToolBarArea, tlbToolbar);
    for (int position = 1; position <= 11; ++position) {
        const ButtonSpec& def = kButtons[static_cast<std::size_t>(position - 1)];
        QAction* button = tlbToolbar->addAction(ButtonPicture(position), def.tooltip);
        button->setObjectName(def.key);
        button->setData(QString::fromLatin1(def.key));
        button->setToolTip(def.tooltip);
        const QString key = QString::fromLatin1(def.key);
        connect(button, &QAction::triggered, this, [this, key] { ToolbarClick(key); });
        buttons_[static_cast<std::size_t>(position)] = button;
    }
}

void mdiQMMain::BuildStatusBar() {
    pnlStatus = new QStatusBar(this);
    pnlStatus->setObjectName("pnlStatus");
    pnlStatus->setSizeGripEnabled(false);
    pnlStatus->setFixedHeight(platform::TwipsToPixelsY(kStatusHeightTwips));
    setStatusBar(pnlStatus);

    lblDate = new QLabel(pnlStatus);
    lblDate->setObjectName("lblDate");
    lblDate->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblDate->setAutoFillBackground(true);
    lblDate->setFixedWidth(platform::TwipsToPixelsX(kDateWidthTwips));

    scrEntries = new QScrollBar(Qt::Horizontal, pnlStatus);
    scrEntries->setObjectName("scrEntries");
    scrEntries->setFixedWidth(platform::TwipsToPixelsX(kScrollWidthTwips));
    scrEntries->setSingleStep(1);
    scrEntries->setPageStep(15);
    // The value changes when the thumb is let go; while it is dragged only
    // the date under it is shown.
    scrEntries->setTracking(false);
    connect(scrEntries, &QScrollBar::sliderMoved, this, &mdiQMMain::ScrollDragged);
    connect(scrEntries, &QScrollBar::valueChanged, this, &mdiQMMain::ScrollChanged);

    lblBookmark = new QLabel(pnlStatus);
    lblBookmark->setObjectName("lblBookmark");
    lblBookmark->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblBookmark->setAlignment(Qt::AlignCenter);
    lblBookmark->setAutoFillBackground(true);
    lblBookmark->setFixedWidth(platform::TwipsToPixelsX(kBookmarkWidthTwips));

    pnlStatus->addWidget(lblDate);
    pnlStatus->addWidget(scrEntries);
    pnlStatus->addWidget(lblBookmark);
    lblBookmark->hide();

    pnlScroll = new QLabel(pnlStatus);
    pnlScroll->setObjectName("pnlScroll");
    pnlScroll->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlScroll->setAlignment(Qt::AlignCenter);
    pnlScroll->setAutoFillBackground(true);
    pnlScroll->hide();

    lstFiles = new QListWidget(pnlStatus);
    lstFiles->setObjectName("lstFiles");
    lstFiles->hide();
}

void mdiQMMain::BuildMenus() {
    mnuMDIFile = new QMenu("&File", this);
    mnuMDIFile->setObjectName("mnuMDIFile");
    auto add = [this](QMenu* menu, const char* name, const char* caption, QKeySequence keys = {}) {
        QAction* item = menu->addAction(caption);
        item->setObjectName(name);
        if (!keys.isEmpty()) item->setShortcut(keys);
        return item;
    };
    mnuMDINew = add(mnuMDIFile, "mnuMDINew", "&New diary");
    mnuMDIOpen = add(mnuMDIFile, "mnuMDIOpen", "&Open Diary", QKeySequence("Ctrl+O"));
    mnuMDIFile->addSeparator();
    mnuMDIConvert = add(mnuMDIFile, "mnuMDIConvert", "Convert...");
    mnuMDIFile->addSeparator();
    mnuMDIDate = add(mnuMDIFile, "mnuMDIDate", "&Set Computer's Date");
    mnuMDIDirectories = add(mnuMDIFile, "mnuMDIDirectories", "&Directory...");
    mnuMDIFile->addSeparator();
    mnuMDIExit = add(mnuMDIFile, "mnuMDIExit", "E&xit", QKeySequence("Ctrl+Q"));

    mnuMDIHelp = new QMenu("&Help", this);
    mnuMDIHelp->setObjectName("mnuMDIHelp");
    mnuMDIContents = add(mnuMDIHelp, "mnuMDIContents", "&Contents", QKeySequence(Qt::Key_F1));
    mnuMDISearch = add(mnuMDIHelp, "mnuMDISearch", "&Search For Help On...");
    mnuMDIHelpHelp = add(mnuMDIHelp, "mnuMDIHelpHelp", "&Help On Using Help");
    mnuMDIHelp->addSeparator();
    mnuMDIAbout = add(mnuMDIHelp, "mnuMDIAbout", "&About Quillmark");

    connect(mnuMDINew, &QAction::triggered, this, [this] {
        if (ctx_.entry != nullptr) ctx_.entry->CloseDiary();
        RunNewDiaryFlow();
    });
    connect(mnuMDIOpen, &QAction::triggered, this, [this] {
        if (ctx_.entry != nullptr) ctx_.entry->CloseDiary();
        RunOpenFlow();
    });
    connect(mnuMDIConvert, &QAction::triggered, this, [this] { ShowConvertDialog(ctx_); });
    connect(mnuMDIDate, &QAction::triggered, this, [this] { ShowSetDateCommand(ctx_); });
    connect(mnuMDIDirectories, &QAction::triggered, this, [this] { ShowDirectoryDialog(ctx_); });
    connect(mnuMDIExit, &QAction::triggered, this, &mdiQMMain::CloseMainWindow);
    connect(mnuMDIContents, &QAction::triggered, this,
            [this] { ctx_.platform.help.ShowContents(HelpFile()); });
    connect(mnuMDISearch, &QAction::triggered, this,
            [this] { ctx_.platform.help.Search(HelpFile(), ""); });
    connect(mnuMDIHelpHelp, &QAction::triggered, this, [this] { ctx_.platform.help.HelpOnHelp(); });
    connect(mnuMDIAbout, &QAction::triggered, this, [this] { ShowAboutDialog(ctx_); });
    ShowMainMenus();
}

std::string mdiQMMain::HelpFile() const {
    return ctx_.state().ProgramDir + std::string(core::windows_text::kHelpFile);
}

bool mdiQMMain::Load() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    core::SessionState& state = ctx_.state();
    platform::Platform& platform = ctx_.platform;

    // Placement.
    QScreen* screen = QApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const StartPlacement start =
        ReadStartPlacement(platform.settings, platform::PixelsToTwipsX(area.width()),
                           platform::PixelsToTwipsY(area.height()));
    core::Placement placement = start.placement;
    startState_ = placement.state;
    placement.state = 0;
    SetPlacement(placement);

    // The directories; a directory given on the command line is
    // already in place and wins for this run.
    // The program directory is never the current directory: main() finds it
    // beside the executable. A stored directory that is not there (removed,
    // or on a drive not mounted) is kept for a later run; this run uses the
    // user's data directory, made owner-only when it is new.
    std::optional<platform::Message> storageNote;
    if (state.StorageDir.empty()) {
        const std::string userData = platform::UserDataDirectory();
        core::StartDirectory start =
            core::StorageDirAtStart(platform.settings, platform.files, userData);
        state.StorageDir = start.dir;
        storageNote = start.note;
        if (state.StorageDir == userData) (void)platform::MakePrivateDirectory(userData);
    }
    if (state.ProgramDir.empty() || state.StorageDir.empty() ||
        !platform.files.IsDirectory(state.StorageDir)) {
        FatalStart();
        return false;
    }

    // Repairs and the scan.
    if (!core::ScanDiaries(ctx_.session)) {
        FatalStart();
        return false;
    }
    state.OpenSlot = 0;

    // The margin graphics. Listing the directory once gives every name
    // once, so the old renaming trick is not needed.
    lstFiles->clear();
    for (const std::string& name : ListGraphics(platform.files, state.ProgramDir))
        lstFiles->addItem(platform::ToQString(name));

    // The bars for the number of diaries.
    const NoDiaryButtons buttons = NoDiaryState(ctx_.session.catalog.count);
    if (!buttons.openEnabled) {
        for (int position = 2; position <= 10; ++position) SetToolbarButtonEnabled(position, false);
        mnuMDIOpen->setEnabled(false);
    }
    SetNewDiaryEnabled(buttons.newEnabled);

    // The caption, the state with no diary in use, the calendar built once.
    setWindowTitle(texts::kAppCaption);
    ShowNoDiary();
    if (ctx_.calendar == nullptr) {
        ctx_.calendar = new frmCalendar(ctx_, this);
        ctx_.calendar->hide();
    }
    if (startState_ == 2) setWindowState(Qt::WindowMaximized);
    QApplication::restoreOverrideCursor();
    if (storageNote) platform.messages.Show(*storageNote);
    return true;
}

void mdiQMMain::FatalStart() {
    QApplication::restoreOverrideCursor();
    ctx_.platform.messages.Show(core::shellmsg::Box(core::shellmsg::kFatalStartUp));
}

bool mdiQMMain::event(QEvent* event) {
    // Every activation forgets a slot that was to be opened again.
    if (event->type() == QEvent::WindowActivate) ctx_.state().ReopenSlot = 0;
    return QMainWindow::event(event);
}

void mdiQMMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!firstShown_) {
        firstShown_ = true;
        // After the splash has gone and the window is up.
        QTimer::singleShot(0, this, &mdiQMMain::FirstActivation);
    }
}

void mdiQMMain::FirstActivation() {
    if (firstActivationDone_) return;
    firstActivationDone_ = true;
    core::SessionState& state = ctx_.state();
    state.ReopenSlot = 0;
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
    if (!startupDiary_.empty()) {
        const int slot = core::FindDiary(ctx_.session.catalog, startupDiary_);
        if (slot > 0 && core::PasswordOpens(
                            core::DiaryHeader(ctx_.session.catalog.Slot(slot).header).Password(),
                            startupPassword_)) {
            state.ReopenRequested = true;
            state.ReopenSlot = slot;
        }
        // Used once; not kept for the rest of the run.
        startupPassword_.assign(startupPassword_.size(), '\0');
        startupPassword_.clear();
    }
    RunOpenFlow();
    if (reportReady_) ReportReadyAndQuit();
}

void mdiQMMain::SetStartupDiary(const std::string& diary, const std::string& password,
                                bool reportReady, long long startedMs) {
    startupDiary_ = diary;
    startupPassword_ = password;
    reportReady_ = reportReady;
    startedMs_ = startedMs;
}

void mdiQMMain::ReportReadyAndQuit() {
    QApplication::processEvents();
    const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count();
    long rssKb = 0;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) rssKb = std::atol(line.c_str() + 6);
    }
    std::printf("ready_ms=%lld rss_kb=%ld shown_record=%ld\n", now - startedMs_, rssKb,
                ctx_.state().ShownRecord);
    std::fflush(stdout);
    // Measured, not used: end here, without the closing work.
    std::_Exit(ctx_.entry != nullptr ? 0 : 1);
}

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

void mdiQMMain::ShowNoDiary() {
    QFont font("Arial");
    font.setPointSize(8);
    font.setBold(false);
    font.setItalic(false);
    lblDate->setFont(font);
    QPalette palette = lblDate->palette();
    palette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
    lblDate->setPalette(palette);
    lblDate->setText(texts::kNoDiaryInUse);
    lblBookmark->hide();
    for (int position = 3; position <= 10; ++position) SetToolbarButtonEnabled(position, false);
    const bool any = NoDiaryState(ctx_.session.catalog.count).openEnabled;
    mnuMDIOpen->setEnabled(any);
    SetToolbarButtonEnabled(2, any);
    scrEntries->setEnabled(false);
    if (ctx_.entry == nullptr) ShowMainMenus();
}

void mdiQMMain::RepaintBars() {
    tlbToolbar->repaint();
    pnlStatus->repaint();
}

QMdiArea* mdiQMMain::Workspace() { return workspace_; }

void mdiQMMain::ShowMenus(const QList<QMenu*>& menus) {
    menuBar()->clear();
    for (QMenu* menu : menus) menuBar()->addMenu(menu);
}

void mdiQMMain::ShowMainMenus() { ShowMenus({mnuMDIFile, mnuMDIHelp}); }

void mdiQMMain::RunOpenFlow() {
    core::SessionState& state = ctx_.state();
    // Choose the diary.
    if (state.ReopenRequested) {
        state.ReopenRequested = false;
        if (state.ReopenSlot > 0) state.OpenSlot = state.ReopenSlot;
    } else {
        std::optional<int> chosen;
        {
            frmOpenDiary dialog(ctx_, this);
            dialog.exec();
            chosen = dialog.ChosenSlot();
        }
        state.OpenSlot = chosen.value_or(0);
        if (state.OpenSlot == 0) {
            ShowNoDiary();
            return;
        }
        std::string header = ctx_.session.Open().header;
        if (core::DiaryHeader(header).Flag(core::field::VerifyDateAtStart) &&
            ctx_.calendar != nullptr) {
            const std::optional<std::string> picked =
                ctx_.calendar->Pick(core::Date(ctx_.platform.clock.Today()).ToStored());
            if (auto date = picked ? core::Date::Parse(*picked) : std::nullopt)
                (void)ctx_.platform.clock.SetToday(date->Ymd());
        }
    }
    if (state.OpenSlot < 1 || state.OpenSlot > ctx_.session.catalog.count) {
        state.OpenSlot = 0;
        ShowNoDiary();
        return;
    }

    // The files: key, today's entry, the newest entry.
    for (int position = 2; position <= 10; ++position) SetToolbarButtonEnabled(position, true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<core::EntryRecord> opened = core::OpenDiaryFiles(ctx_.session);
    if (!opened) {
        QApplication::restoreOverrideCursor();
        state.OpenSlot = 0;
        ShowNoDiary();
        return;
    }
    if (state.LastRecord > 1) {
        IgnoreScrollChange = true;
        scrEntries->setRange(2, static_cast<int>(state.LastRecord));
        scrEntries->setValue(static_cast<int>(state.LastRecord));
        IgnoreScrollChange = false;
    }

    // The entry window, prepared while a closing would do no work.
    state.SkipSaveOnClose = true;
    auto* entry = new frmTemplate(ctx_);
    ctx_.entry = entry;
    entry->PrepareFromEntry(*opened);
    state.SkipSaveOnClose = false;
    entry->ShowForOpen();

    // Done: the pointer back, and New off when the catalogue is full.
    QApplication::restoreOverrideCursor();
    state.ReopenSlot = 0;
    if (ctx_.session.catalog.count > core::kMaxDiaries - 1 && ctx_.entry != nullptr)
        ctx_.entry->SetNewDiaryEnabled(false);
}

void mdiQMMain::RunNewDiaryFlow() {
    core::SessionState& state = ctx_.state();
    {
        frmCreateNewDiary dialog(ctx_, this);
        dialog.exec();
    }
    if (state.OpenSlot != 0) {
        state.ReopenRequested = true;
        RunOpenFlow();
        return;
    }
    ShowNoDiary();
}

void mdiQMMain::CloseMainWindow() { close(); }

void mdiQMMain::closeEvent(QCloseEvent* event) {
    if (closed_) {
        event->accept();
        return;
    }
    // The entry window goes first, with its closing work.
    if (ctx_.entry != nullptr) ctx_.entry->CloseDiary();
    if (ctx_.calendar != nullptr) ctx_.calendar->hide();
    StorePlacementOnExit(ctx_.platform.settings, CurrentPlacement());
    closed_ = true;
    event->accept();
}

void mdiQMMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (isMinimized() || ctx_.entry == nullptr) return;
    if (!ctx_.entry->isMinimized()) ctx_.entry->LayoutEntryWindow();
}

core::Placement mdiQMMain::CurrentPlacement() const {
    core::Placement placement;
    const bool normal = !isMaximized() && !isMinimized();
    // Positions are those of the frame, as move() takes them; a maximised
    // or minimised window reports where it stands when normal.
    QRect frame(pos(), size());
    if (!normal) {
        const QPoint margin = geometry().topLeft() - pos();
        frame = QRect(normalGeometry().topLeft() - margin, normalGeometry().size());
    }
    placement.top = platform::PixelsToTwipsY(frame.y());
    placement.left = platform::PixelsToTwipsX(frame.x());
    placement.height = platform::PixelsToTwipsY(frame.height());
    placement.width = platform::PixelsToTwipsX(frame.width());
    placement.state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    if (isMaximized() && pendingNormal_) {
        placement = *pendingNormal_;
        placement.state = 2;
    }
    return placement;
}

void mdiQMMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // A normal place set while maximised is taken when the window leaves
    // that state.
    if (event->type() == QEvent::WindowStateChange && !isMaximized() && pendingNormal_) {
        const core::Placement normal = *pendingNormal_;
        pendingNormal_.reset();
        if (!isMinimized()) {
            move(platform::TwipsToPixelsX(static_cast<int>(normal.left)),
                 platform::TwipsToPixelsY(static_cast<int>(normal.top)));
            resize(platform::TwipsToPixelsX(static_cast<int>(normal.width)),
                   platform::TwipsToPixelsY(static_cast<int>(normal.height)));
        }
    }
}

void mdiQMMain::SetPlacement(const core::Placement& placement) {
    // Qt's way: the normal state's geometry first, then the state. A window
    // that is maximised and stays so is left alone: taking it out of that
    // state and back in one go leaves a window manager drawing a stale frame.
    if (placement.state == 2 && isMaximized()) {
        pendingNormal_ = placement;
        return;
    }
    pendingNormal_.reset();
    if (windowState() != Qt::WindowNoState) setWindowState(Qt::WindowNoState);
    move(platform::TwipsToPixelsX(static_cast<int>(placement.left)),
         platform::TwipsToPixelsY(static_cast<int>(placement.top)));
    resize(platform::TwipsToPixelsX(static_cast<int>(placement.width)),
           platform::TwipsToPixelsY(static_cast<int>(placement.height)));
    if (placement.state == 2) setWindowState(Qt::WindowMaximized);
    if (placement.state == 1) setWindowState(Qt::WindowMinimized);
}

void mdiQMMain::ToolbarClick(const QString& key) {
    core::SessionState& state = ctx_.state();
    if (state.OpenSlot > 0 && ctx_.entry != nullptr) ctx_.entry->SaveIfChanged();

    if (key == "Open" || key == "New") {
        if (ctx_.entry != nullptr) ctx_.entry->CloseDiary();
        if (key == "Open")
            RunOpenFlow();
        else
            RunNewDiaryFlow();
        return;
    }
    if (key == "Exit") {
        CloseMainWindow();
        return;
    }
    if (key == "Pad") {
        ShowScratchpad(ctx_);
        return;
    }
    if (key == "Find") {
        if (state.LastRecord < 3) {
            ctx_.platform.messages.Show({std::string(core::windows_text::kFindNeedsTwo),
                                         std::string(core::windows_text::kFindNeedsTwoTitle),
                                         platform::Icon::Information, platform::Buttons::Ok});
            return;
        }
        ShowFindDialog(ctx_);
    } else if (key == "Prefs") {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ShowPreferencesDialog(ctx_);
        // The dialog gives the pointer back when it shows; until it exists
        // nothing else does.
        QApplication::restoreOverrideCursor();
        if (ctx_.entry != nullptr) ctx_.entry->ApplyAppearance();
    } else if (key == "Detail") {
        ShowDetailsDialog(ctx_);
        if (ctx_.entry != nullptr) ctx_.entry->ApplyAppearance();
    } else if (key == "Export") {
        ShowExportDialog(ctx_);
    } else if (key == "Import") {
        ShowImportDialog(ctx_);
    } else if (key == "Print") {
        ShowPrintDialog(ctx_);
    } else if (key == "Spelling") {
        // The save check above stands for Spell Check's own. After one of its
        // two refusals the focus stays where it was.
        if (ctx_.entry == nullptr || !ctx_.entry->SpellCheck(false)) return;
    }
    FocusReturn();
}

void mdiQMMain::FocusReturn() {
    if (ctx_.entry != nullptr) ctx_.entry->txtEntry->setFocus();
    scrEntries->setFocus();
}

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

void mdiQMMain::ScrollChanged(int value) {
    if (IgnoreScrollChange) return;
    core::SessionState& state = ctx_.state();
    if (state.OpenSlot <= 0) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    pnlScroll->hide();
    RepaintBars();
    if (ctx_.entry != nullptr) ctx_.entry->SaveIfChanged();
    const std::optional<core::EntryRecord> entry = core::GoToRecord(ctx_.session, value);
    if (!entry) {
        // The read failed (its message is shown): the entry on show stays the
        // one it was, and so do the record it names and the scroll bar, so
        // that nothing is ever saved into another record.
        IgnoreScrollChange = true;
        scrEntries->setValue(static_cast<int>(state.ShownRecord));
        IgnoreScrollChange = false;
        QApplication::restoreOverrideCursor();
        return;
    }
    if (ctx_.entry != nullptr) {
        ctx_.entry->UpdateNavigation();
        ctx_.entry->ShowEntry(*entry);
        QPlainTextEdit* text = ctx_.entry->txtEntry;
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
