// The main window's appearance: the toolbar with its drawn pictures, the
// status bar, the no-diary look and the window's placement on the screen.

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <array>

#include "core/shell/shell_rules.h"
#include "platform/qt/twips.h"
#include "ui/common/shell_texts.h"
#include "ui/common/ui_context.h"
#include "ui/shell/mdiQMMain.h"
#include "ui/windows/frmTemplate.h"

namespace ui {

namespace {

// Builds the main window's toolbar and status bar, puts both into their no-diary look, and turns
// the window's place on the screen into a placement and back. The constructor has to run the two
// builders first, since ShowNoDiary and RepaintBars use the widgets without testing them. Sizes
// and placements are kept in twips and become pixels only where a widget is touched. A place set
// while the window is maximised waits in pendingNormal_: SetPlacement puts it there,
// CurrentPlacement reports it and changeEvent applies it.
constexpr int kStatusHeightTwips = 465;
constexpr int kDateWidthTwips = 3405;
constexpr int kScrollWidthTwips = 2160;
constexpr int kBookmarkWidthTwips = 1575;

struct ButtonSpec {
    ToolbarKey button;
    const char* key;
    const char* tooltip;
};

// The row order is a contract: BuildToolbar reads row position - 1, ButtonPicture switches on the
// same position, and SetToolbarButtonEnabled is called with bare position numbers. Find, for
// example, is row 3 counted from 0, position 4, ToolbarKey value 4 and case 4 of the pictures. A
// new or moved row means changing all of these together, with the loop limits.
constexpr std::array<ButtonSpec, 11> kButtons{{
    {ToolbarKey::New, "New", "Create A New Diary"},
    {ToolbarKey::Open, "Open", "Open A Diary"},
    {ToolbarKey::Print, "Print", "Print Entries"},
    {ToolbarKey::Find, "Find", "Search Entries"},
    {ToolbarKey::Detail, "Detail", "Entry Details"},
    {ToolbarKey::Export, "Export", "Export Entries"},
    {ToolbarKey::Import, "Import", "Import Entries"},
    {ToolbarKey::Pad, "Pad", "Scratchpad"},
    {ToolbarKey::Prefs, "Prefs", "Preferences"},
    {ToolbarKey::Spelling, "Spelling", "Check Spelling"},
    {ToolbarKey::Exit, "Exit", "Exit Quillmark"},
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
    // Leaves the brush set to paper and draws the outline with whatever pen is current, so a case
    // that wants an accent pen sets it after the page, and one that wants another fill sets its
    // brush again.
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
            // Both arrows share the shaft from x 10 to 22 and differ in the end that has the head.
            // For Export the tip is 22 and the barbs go back to 18, so it points right, off the
            // page; for Import the tip is 10 and the barbs go to 14, so it points left, into it.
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

// Makes one action for each row of kButtons, from left to right, and files it in buttons_ under
// its 1-based position, so buttons_[0] stays null. The enabling methods index that array, which is
// why the toolbar is built before any of them runs.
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
        const ToolbarKey which = def.button;
        connect(button, &QAction::triggered, this, [this, which] { ToolbarClick(which); });
        buttons_[static_cast<std::size_t>(position)] = button;
    }
}

void mdiQMMain::BuildStatusBar() {
    pnlStatus = new QStatusBar(this);
    pnlStatus->setObjectName("pnlStatus");
    pnlStatus->setSizeGripEnabled(false);
    // A twip is 1/1440 inch, so 465 twips come to 31 pixels on a 96 dpi screen.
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
    // The bar's value is a record number: an arrow moves by one entry and a click beside the thumb
    // by 15.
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

    // Kept out of the bar's layout so that ScrollDragged can lay it over the scroll bar. Both have
    // pnlStatus as parent, so the scroll bar's geometry can be used for it unchanged.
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

// Puts the date label back to a plain font and grey ground, undoing what ApplyStatusLook took from
// a diary's header, and switches off what needs an open diary. OpenFlow and RunNewDiaryFlow end
// here when no diary was opened.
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
    setWindowTitle(texts::kAppCaption);
    lblBookmark->hide();
    // Positions 3 to 10 run from Print to Spelling. New and Exit are left alone, and Open depends
    // on the number of diaries in the catalogue.
    for (int position = 3; position <= 10; ++position) SetToolbarButtonEnabled(position, false);
    const bool any = core::NoDiaryState(ctx_.session.catalog.count).openEnabled;
    mnuMDIOpen->setEnabled(any);
    SetToolbarButtonEnabled(2, any);
    scrEntries->setEnabled(false);
    if (ctx_.entry == nullptr) ShowMainMenus();
}

void mdiQMMain::RepaintBars() {
    tlbToolbar->repaint();
    pnlStatus->repaint();
}

void mdiQMMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (isMinimized() || ctx_.entry == nullptr) return;
    if (!ctx_.entry->isMinimized()) ctx_.entry->LayoutEntryWindow();
}

// Gives the position of the frame's corner but the size without the frame, which is the pair that
// move() and resize() take in SetPlacement.
core::Placement mdiQMMain::CurrentPlacement() const {
    core::Placement placement;
    const bool normal = !isMaximized() && !isMinimized();
    // Positions are those of the frame, as move() takes them; a maximised
    // or minimised window reports where it stands when normal.
    QRect frame(pos(), size());
    if (!normal) {
        // normalGeometry() leaves the frame out, so the frame's present thickness is taken off its
        // corner. With pos() at (100, 100) and geometry() starting at (108, 131) the margin is (8,
        // 31), and a normal corner of (208, 231) becomes (200, 200).
        const QPoint margin = geometry().topLeft() - pos();
        frame = QRect(normalGeometry().topLeft() - margin, normalGeometry().size());
    }
    placement.top = platform::PixelsToTwipsY(frame.y());
    placement.left = platform::PixelsToTwipsX(frame.x());
    placement.height = platform::PixelsToTwipsY(frame.height());
    placement.width = platform::PixelsToTwipsX(frame.width());
    // 0 is normal, 1 minimised, 2 maximised; a window with both flags set counts as minimised
    // unless a pending place takes over below.
    placement.state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    // normalGeometry() still gives the old place while a new one is pending, so the pending one is
    // reported; otherwise the placement stored at exit would lose it.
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

// Takes a placement in twips with state 0, 1 or 2, as CurrentPlacement gives it. Each call
// replaces or drops a place still pending, so the last one asked for wins.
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

}  // namespace ui
