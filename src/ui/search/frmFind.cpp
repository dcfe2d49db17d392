/*
 * Searches the diary's text or keywords, or finds an entry by date or bookmark, from two tabs of
 * one modal dialog. Find checks the term and the dates, covers the dialog with the searching
 * panel, runs the search with that panel as its progress and shows the hits in a window of their
 * own. The ways to go to an entry meet in GotoDate, which puts the record in gotoRecord_ and
 * accepts, and Run returns it. A search leaves the dialog open and gotoRecord_ untouched.
 */
#include "ui/search/frmFind.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/common/date.h"
#include "core/common/text.h"
#include "core/search/messages.h"
#include "core/storage/diary_ref.h"
#include "core/storage/entry_access.h"
#include "platform/qt/twips.h"
#include "platform/qtcore/qstring_convert.h"
#include "ui/common/busy_dialog.h"
#include "ui/common/dialog_support.h"
#include "ui/common/ui_context.h"
#include "ui/search/frmMatchesFound.h"
#include "ui/windows/frmCalendar.h"

namespace ui {

namespace msg = core::search_messages;

namespace {

QString Q(std::string_view text) { return platform::ToQString(std::string(text)); }

bool IsEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// Text that cannot be converted reads as empty, as if nothing had been typed. The search term goes
// through TypedText in Find instead, which can refuse it.
std::string Typed(const QLineEdit* field) {
    return platform::FromQString(field->text()).value_or(std::string());
}

// Override pointers are stacked and one restore takes off only the topmost. The loop empties the
// stack, so it also works after nested calls, such as GotoDate within BookmarkChosen, and does
// nothing when none is set.
void NormalPointer() {
    while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
}

}  // namespace

// The searching panel as the search's progress; its Cancel sets the mark
// that the search reads after each record.
class frmFind::SearchPanel final : public platform::Progress {
  public:
    explicit SearchPanel(frmFind& f) : f_(f) {}
    void Start(int minimum, int maximum, int value) override {
        // A maximum below the minimum is raised to it, so Start(1, 0, 1) gives the range 1 to 1.
        f_.prgSearching->setRange(minimum, std::max(minimum, maximum));
        f_.prgSearching->setValue(value);
    }
    void Step(int value) override {
        f_.prgSearching->setValue(value);
        // Lets the panel's Cancel button be pressed.
        QCoreApplication::processEvents();
    }
    // The search runs on the same thread as the dialog, so the button's slot can set the mark only
    // while events are processed, as Step does. Without that call the mark would stay false to the
    // end.
    bool CancelRequested() const override { return f_.cancelMark_; }
    // Nothing to do here, since Find hides the panel itself once the search has returned.
    void Finish() override {}

  private:
    // The dialog owns this object through panel_, so the reference holds for as long as the object
    // lives.
    frmFind& f_;
};

// Builds the widgets, then the filters and connections, and fills in the contents last. The panel
// object receives *this before any widget exists, which works because its constructor only keeps
// the reference.
frmFind::frmFind(UiContext& ctx, const core::DetailLists& lists, QWidget* parent)
    : QDialog(parent), ctx_(ctx), lists_(lists), panel_(std::make_unique<SearchPanel>(*this)) {
    setObjectName("frmFind");
    setWindowTitle(Q(msg::kFindTitle));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    tabFindGotoTab = new QTabWidget(this);
    tabFindGotoTab->setObjectName("tabFindGotoTab");

    // The Find tab.
    auto* findPage = new QWidget;
    txtFind = new QLineEdit(findPage);
    txtFind->setObjectName("txtFind");
    txtFind->setMinimumWidth(platform::TwipsToPixelsX(3600));
    // Both options have findPage as parent, which is how Qt knows to keep just one of them
    // checked.
    optSearchDiary = new QRadioButton(Q(msg::kSearchDiaryCaption), findPage);
    optSearchDiary->setObjectName("optSearchDiary");
    optSearchDiary->setChecked(true);
    optSearchDates = new QRadioButton(Q(msg::kSearchDatesCaption), findPage);
    optSearchDates->setObjectName("optSearchDates");
    txtSearchFrom = new QLineEdit(findPage);
    txtSearchFrom->setObjectName("txtSearchFrom");
    txtSearchFrom->setMaxLength(10);
    cmdSearchFrom = new QPushButton("...", findPage);
    cmdSearchFrom->setObjectName("cmdSearchFrom");
    txtSearchTo = new QLineEdit(findPage);
    txtSearchTo->setObjectName("txtSearchTo");
    txtSearchTo->setMaxLength(10);
    cmdSearchTo = new QPushButton("...", findPage);
    cmdSearchTo->setObjectName("cmdSearchTo");
    // A push button would take a wider default size for so short a caption. If the dots are 12
    // pixels wide, the button becomes 28.
    for (QPushButton* b : {cmdSearchFrom, cmdSearchTo})
        b->setFixedWidth(b->fontMetrics().horizontalAdvance("...") + 16);
    chkMatchCase = new QCheckBox(Q(msg::kMatchCaseCaption), findPage);
    chkMatchCase->setObjectName("chkMatchCase");
    chkKeywordsONLY = new QCheckBox(Q(msg::kKeywordSearchCaption), findPage);
    chkKeywordsONLY->setObjectName("chkKeywordsONLY");
    cmdFind = new QPushButton(Q(msg::kFindCaption), findPage);
    cmdFind->setObjectName("cmdFind");
    picFind = MakePictureButton(findPage, "picFind", QStyle::SP_FileDialogContentsView);

    auto* findGrid = new QGridLayout(findPage);
    findGrid->addWidget(new QLabel(Q(msg::kFindLabel), findPage), 0, 0);
    findGrid->addWidget(txtFind, 0, 1, 1, 4);
    findGrid->addWidget(optSearchDiary, 1, 0, 1, 2);
    findGrid->addWidget(optSearchDates, 2, 0, 1, 2);
    findGrid->addWidget(new QLabel(Q(msg::kFromLabel), findPage), 3, 0);
    findGrid->addWidget(txtSearchFrom, 3, 1);
    findGrid->addWidget(cmdSearchFrom, 3, 2);
    findGrid->addWidget(new QLabel(Q(msg::kToLabel), findPage), 4, 0);
    findGrid->addWidget(txtSearchTo, 4, 1);
    findGrid->addWidget(cmdSearchTo, 4, 2);
    findGrid->addWidget(chkMatchCase, 1, 3, 1, 2);
    findGrid->addWidget(chkKeywordsONLY, 2, 3, 1, 2);
    auto* findRow = new QHBoxLayout;
    findRow->addStretch();
    findRow->addWidget(picFind);
    findRow->addWidget(cmdFind);
    findGrid->addLayout(findRow, 5, 0, 1, 5);
    tabFindGotoTab->addTab(findPage, Q(msg::kFindTab));

    // The Goto tab.
    auto* gotoPage = new QWidget;
    txtGotoDate = new QLineEdit(gotoPage);
    txtGotoDate->setObjectName("txtGotoDate");
    txtGotoDate->setMaxLength(10);
    cmdGotoDate = new QPushButton("...", gotoPage);
    cmdGotoDate->setObjectName("cmdGotoDate");
    cmdGotoDate->setFixedWidth(cmdGotoDate->fontMetrics().horizontalAdvance("...") + 16);
    lstGotoBookmark = new QListWidget(gotoPage);
    lstGotoBookmark->setObjectName("lstGotoBookmark");
    cmdGoto = new QPushButton(Q(msg::kGotoCaption), gotoPage);
    cmdGoto->setObjectName("cmdGoto");
    picGoto = MakePictureButton(gotoPage, "picGoto", QStyle::SP_ArrowForward);
    auto* gotoGrid = new QGridLayout(gotoPage);
    gotoGrid->addWidget(new QLabel(Q(msg::kDateLabel), gotoPage), 0, 0);
    gotoGrid->addWidget(txtGotoDate, 0, 1);
    gotoGrid->addWidget(cmdGotoDate, 0, 2);
    gotoGrid->addWidget(new QLabel(Q(msg::kBookmarksLabel), gotoPage), 1, 0, Qt::AlignTop);
    gotoGrid->addWidget(lstGotoBookmark, 1, 1, 1, 3);
    auto* gotoRow = new QHBoxLayout;
    gotoRow->addStretch();
    gotoRow->addWidget(picGoto);
    gotoRow->addWidget(cmdGoto);
    gotoGrid->addLayout(gotoRow, 2, 0, 1, 4);
    tabFindGotoTab->addTab(gotoPage, Q(msg::kGotoTab));

    cmdFindCancel = new QPushButton(Q(msg::kCancelCaption), this);
    cmdFindCancel->setObjectName("cmdFindCancel");
    picFindCancel = MakePictureButton(this, "picFindCancel", QStyle::SP_DialogCancelButton);
    // Hidden and in no layout; Find fills it with one line per hit and clears it again.
    lstHits = new QListWidget(this);
    lstHits->setObjectName("lstHits");
    lstHits->hide();

    // Enter presses the button that has the focus, and no other.
    for (QPushButton* b :
         {cmdSearchFrom, cmdSearchTo, cmdFind, cmdGotoDate, cmdGoto, cmdFindCancel}) {
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabFindGotoTab);
    auto* cancelRow = new QHBoxLayout;
    cancelRow->addStretch();
    cancelRow->addWidget(picFindCancel);
    cancelRow->addWidget(cmdFindCancel);
    layout->addLayout(cancelRow);

    // Over everything while a search runs.
    pnlSearching = new QFrame(this);
    pnlSearching->setObjectName("pnlSearching");
    pnlSearching->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // The panel lies over the other widgets, which would show through if its background were not
    // filled.
    pnlSearching->setAutoFillBackground(true);
    lblSearching = new QLabel(Q(msg::kSearchingCaption), pnlSearching);
    lblSearching->setObjectName("lblSearching");
    lblSearching->setAlignment(Qt::AlignCenter);
    lblSearching->setWordWrap(true);
    prgSearching = new QProgressBar(pnlSearching);
    prgSearching->setObjectName("prgSearching");
    // Not in the loop above, so it keeps Qt's auto-default behaviour, in which Enter presses it
    // while it has the focus.
    cmdFindingCancel = new QPushButton(Q(msg::kSearchingCancelCaption), pnlSearching);
    cmdFindingCancel->setObjectName("cmdFindingCancel");
    auto* panelLayout = new QVBoxLayout(pnlSearching);
    panelLayout->addStretch();
    panelLayout->addWidget(lblSearching);
    panelLayout->addWidget(prgSearching);
    auto* panelRow = new QHBoxLayout;
    panelRow->addStretch();
    panelRow->addWidget(cmdFindingCancel);
    panelRow->addStretch();
    panelLayout->addLayout(panelRow);
    panelLayout->addStretch();
    pnlSearching->hide();

    for (QLineEdit* e : {txtFind, txtSearchFrom, txtSearchTo, txtGotoDate})
        e->installEventFilter(this);
    lstGotoBookmark->installEventFilter(this);

    connect(cmdFind, &QPushButton::clicked, this, [this] { Find(); });
    connect(picFind, &QToolButton::clicked, this, [this] { Find(); });
    connect(cmdGoto, &QPushButton::clicked, this, [this] { Goto(); });
    connect(picGoto, &QToolButton::clicked, this, [this] { Goto(); });
    connect(cmdFindCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(picFindCancel, &QToolButton::clicked, this, &QDialog::reject);
    connect(cmdFindingCancel, &QPushButton::clicked, this, [this] { cancelMark_ = true; });
    // Uses clicked, which setChecked does not emit, so the initial choice made above moves no
    // focus.
    connect(optSearchDiary, &QRadioButton::clicked, this, [this] {
        RangeEnabling(false);
        cmdFind->setFocus();
    });
    connect(optSearchDates, &QRadioButton::clicked, this, [this] {
        RangeEnabling(true);
        txtSearchFrom->selectAll();
        txtSearchFrom->setFocus();
    });
    // Unchecking gives back all five, whichever option is selected; the
    // range counts only with "Search Dates:" all the same.
    connect(chkKeywordsONLY, &QCheckBox::toggled, this, [this](bool on) {
        optSearchDates->setEnabled(!on);
        RangeEnabling(!on);
    });
    connect(cmdSearchFrom, &QPushButton::clicked, this,
            [this] { PickInto(txtSearchFrom, txtSearchTo); });
    connect(cmdSearchTo, &QPushButton::clicked, this, [this] { PickInto(txtSearchTo, cmdFind); });
    connect(cmdGotoDate, &QPushButton::clicked, this, [this] { GotoCalendar(); });
    connect(lstGotoBookmark, &QListWidget::itemDoubleClicked, this, [this] { BookmarkChosen(); });
    // Connected after both pages are added, because adding the first one already changes the
    // current tab.
    connect(tabFindGotoTab, &QTabWidget::currentChanged, this,
            [this] { (GotoShowing() ? static_cast<QWidget*>(txtGotoDate) : txtFind)->setFocus(); });

    // Opening: every failure leaves its field empty.
    for (const std::string& item : lists_.bookmarks)
        lstGotoBookmark->addItem(platform::ToQString(core::BookmarkOfItem(item)));
    auto span = core::ReadDiarySpan(ctx_.platform.files, core::DiaryRefOf(ctx_.session));
    if (span.Ok()) {
        txtSearchFrom->setText(platform::ToQString(span->first));
        txtSearchTo->setText(platform::ToQString(span->last));
    }
    // Without keywords a keyword search could find nothing, so the box stays off as long as the
    // dialog lives.
    if (lists_.keywords.empty()) chkKeywordsONLY->setEnabled(false);
    // Matches the option checked at the start, which searches the whole diary.
    RangeEnabling(false);
    PrepareDialog(this, ctx_.state().ProgramDir);
}

// Defined here because deleting panel_ needs the complete SearchPanel class, which only this file
// has.
frmFind::~frmFind() = default;

frmCalendar& frmFind::Calendar() { return CalendarFor(ctx_, ownCalendar_); }

// The result of exec is not used: gotoRecord_ holds a value only after GotoDate found a record, so
// Cancel returns none.
std::optional<long> frmFind::Run() {
    txtFind->setFocus();
    exec();
    NormalPointer();
    HideAndRepaint(this, ctx_);
    return gotoRecord_;
}

// Index 1 is the Goto tab because it is added second; a change in the order of the addTab calls
// must be made here too.
bool frmFind::GotoShowing() const { return tabFindGotoTab->currentIndex() == 1; }

void frmFind::RangeEnabling(bool enabled) {
    // The list type is spelled out because the fields and buttons are pointers to different
    // classes, from which no common type would be deduced.
    for (QWidget* w :
         std::initializer_list<QWidget*>{txtSearchFrom, cmdSearchFrom, txtSearchTo, cmdSearchTo}) {
        w->setEnabled(enabled);
    }
}

// The panel is in no layout, so it must be given the new size here to go on covering the dialog.
void frmFind::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    pnlSearching->setGeometry(rect());
}

// Gives Enter its meaning in each watched widget and passes on everything else. The event type is
// tested first, so the cast is reached only for key events.
bool frmFind::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !IsEnter(static_cast<QKeyEvent*>(event)))
        return QDialog::eventFilter(watched, event);
    if (auto* button = qobject_cast<QPushButton*>(watched)) {
        button->click();
    } else if (watched == txtFind) {
        // A term of spaces alone trims to nothing and is stopped here with a message, before Find
        // is called.
        if (core::Trim(Typed(txtFind)).empty()) {
            ctx_.platform.messages.Show(msg::Box(msg::kEnterSomethingToFind));
            txtFind->setFocus();
        } else {
            Find();
        }
    } else if (watched == txtSearchFrom) {
        txtSearchTo->selectAll();
        txtSearchTo->setFocus();
    } else if (watched == txtSearchTo) {
        cmdFind->setFocus();
    } else if (watched == txtGotoDate) {
        Goto();
    } else if (watched == lstGotoBookmark) {
        BookmarkChosen();
    } else {
        return QDialog::eventFilter(watched, event);
    }
    return true;
}

// Each date field keeps its own pick, in its own text, so that a date typed
// over it afterwards wins and no other field's pick is ever taken for it.
void frmFind::PickInto(QLineEdit* field, QWidget* then) {
    const std::string typed = core::Trim(Typed(field));
    // The calendar gets the typed date only when it is valid, otherwise an empty string. When no
    // date is picked, the field and the focus stay as they were.
    const std::string picked =
        Calendar().Pick(core::Date::IsValid(typed) ? typed : std::string()).value_or("");
    update();
    if (picked.empty()) return;
    field->setText(platform::ToQString(picked));
    // The next widget is a field after the From date and a button after the To date; only a field
    // has text to select.
    if (auto* next = qobject_cast<QLineEdit*>(then)) next->selectAll();
    then->setFocus();
}

// Unlike PickInto, this does not write the picked date into the field but goes to it at once,
// which closes the dialog when the record is found.
void frmFind::GotoCalendar() {
    const std::string typed = core::Trim(Typed(txtGotoDate));
    const std::string picked =
        Calendar().Pick(core::Date::IsValid(typed) ? typed : std::string()).value_or("");
    if (picked.empty()) {
        update();
        txtGotoDate->setFocus();
        return;
    }
    GotoDate(picked);
}

void frmFind::BookmarkChosen() {
    QListWidgetItem* item = lstGotoBookmark->currentItem();
    // In a list widget an item can be current without being selected, for instance after the focus
    // has moved in. Only a selected one counts as chosen; otherwise the row is -1.
    const int row = item != nullptr && item->isSelected() ? lstGotoBookmark->currentRow() : -1;
    if (row < 0 || row >= static_cast<int>(lists_.bookmarks.size())) {
        // No bookmark chosen: the date typed, if any, is what the user means.
        Goto();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    txtGotoDate->clear();
    // Rows and lists_.bookmarks share their index, as the constructor adds one item per bookmark
    // in order. The ten characters taken from the stored item are its date, which GotoDate parses
    // like a typed one.
    GotoDate(core::Mid(lists_.bookmarks[static_cast<std::size_t>(row)], 1, 10));
    NormalPointer();
}

// Goto and Find hand over to each other by the tab on show, so either call does what the visible
// tab offers. Each hands over only when the other's tab is showing, so they cannot go round in a
// loop.
void frmFind::Goto() {
    if (!GotoShowing()) {
        Find();
        return;
    }
    GotoDate(Typed(txtGotoDate));
}

// On failure the dialog stays open, with the focus where another date can be chosen or typed; only
// a record found ends it.
void frmFind::GotoDate(const std::string& date) {
    const std::optional<core::Date> target = core::Date::Parse(core::Trim(date));
    if (!target) {
        // BookmarkChosen sets the wait pointer before it calls, so it has to be cleared before the
        // message appears.
        NormalPointer();
        ctx_.platform.messages.Show(msg::Box(msg::kGotoInvalid));
        cmdGotoDate->setFocus();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The record is looked up by the date's stored form, not by the text as typed.
    auto found = core::FindRecordByDate(ctx_.platform.files, core::DiaryRefOf(ctx_.session),
                                        target->ToStored());
    NormalPointer();
    if (!found.Ok()) {
        core::ShowIfAny(ctx_.platform.messages, found.status());
        txtGotoDate->setFocus();
        return;
    }
    // Must be set before accept, since Run reads it as soon as exec returns.
    gotoRecord_ = *found;
    accept();
}

// Checks the term first and then the dates. Bad input shows a message, puts the focus on the field
// concerned and returns before the pointer or the panel is touched, so those early returns have
// nothing to undo.
void frmFind::Find() {
    if (GotoShowing()) {
        Goto();
        return;
    }
    const bool matchCase = chkMatchCase->isChecked();
    const bool keyword = chkKeywordsONLY->isChecked();
    std::string typed;
    if (!TypedText(ctx_, txtFind->text(), typed)) {
        txtFind->setFocus();
        return;
    }
    // The search uses the term in the form returned here, while the window with the hits gets the
    // text as typed.
    auto term = core::SearchTerm(typed, matchCase);
    if (!term.Ok()) {
        ctx_.platform.messages.Show(term.status().message);
        txtFind->setFocus();
        return;
    }
    const core::DiaryRef diary = core::DiaryRefOf(ctx_.session);
    std::optional<core::DateRange> range;
    // The option may still be checked while the keyword box has it disabled, so both are tested.
    // Otherwise the range stays empty and SearchText gets no dates to keep to.
    if (optSearchDates->isChecked() && !keyword) {
        const std::string from = Typed(txtSearchFrom);
        const std::string to = Typed(txtSearchTo);
        auto span = core::ReadDiarySpan(ctx_.platform.files, diary);
        // When the diary's span cannot be read, the check still runs, with a default span in its
        // place.
        auto checked = core::CheckSearchRange(from, to, span.Ok() ? *span : core::DiarySpan{});
        if (!checked.Ok()) {
            ctx_.platform.messages.Show(checked.status().message);
            // Only InvalidTo points to the second date; any other refusal sends the user to the
            // first.
            QLineEdit* field =
                checked.status().code == core::FindRefusal::InvalidTo ? txtSearchTo : txtSearchFrom;
            field->selectAll();
            field->setFocus();
            return;
        }
        // The two texts change places so that the fields show the dates in the order the search
        // uses.
        if (checked->swapped) {
            const QString f = txtSearchFrom->text();
            txtSearchFrom->setText(txtSearchTo->text());
            txtSearchTo->setText(f);
        }
        range = *checked;
    }

    QApplication::setOverrideCursor(Qt::BusyCursor);
    lstHits->clear();
    // Cleared before each search, or a Cancel left from an earlier one would stop this one at its
    // first check.
    cancelMark_ = false;
    prgSearching->setRange(0, 100);
    prgSearching->setValue(0);
    pnlSearching->setGeometry(rect());
    pnlSearching->raise();
    pnlSearching->show();
    // Held in an optional so that reset() can end it as soon as the search returns, before any
    // message or the window with the hits opens, and not at the end of the method.
    std::optional<BusyDialog> busy(std::in_place, this, pnlSearching);
    cmdFindingCancel->setFocus();
    // Draws the panel at once; otherwise it would appear only when events are next processed,
    // which may be well into the search.
    repaint();

    // A keyword search goes through the lists already loaded and takes no range, while a text
    // search reads the diary through the platform's files.
    core::Result<core::SearchOutcome> found =
        keyword ? core::SearchKeywords(lists_.keywords, *term, matchCase,
                                       core::RecordOfDateIn(ctx_.session), *panel_)
                : core::SearchText(ctx_.platform.files, diary, *term, matchCase, range, *panel_);
    busy.reset();
    std::vector<core::SearchHit> hits;
    if (found.Ok()) {
        // A cancelled search also counts as Ok, so the hits it returned are listed and shown after
        // the message.
        hits = found->hits;
        for (const core::SearchHit& hit : hits)
            lstHits->addItem(platform::ToQString(core::HitItem(hit)));
        if (found->cancelled) {
            cancelMark_ = false;
            ctx_.platform.messages.Show(msg::Box(msg::kFindCanceled));
        }
    }
    NormalPointer();
    pnlSearching->hide();
    if (!found.Ok()) {
        ctx_.platform.messages.Show(found.status().message);
        txtFind->setFocus();
        return;
    }
    if (!hits.empty()) {
        repaint();
        // The window is modal and a child of this dialog, which stays open behind it and takes the
        // focus back in the search field for another term.
        frmMatchesFound viewer(ctx_, hits, typed, matchCase, keyword, this);
        viewer.exec();
        viewer.hide();
        if (ctx_.main != nullptr) HideAndRepaint(&viewer, ctx_);
        // Hits never carry over to the next search.
        lstHits->clear();
        update();
        txtFind->setFocus();
        return;
    }
    ctx_.platform.messages.Show(msg::Box(msg::kNoMatches));
    txtFind->setFocus();
}

}  // namespace ui
